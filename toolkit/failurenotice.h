#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class QMessageBox;

namespace toolkit {

// Tells the user of a failure that changes what they see or keep: a warning box over the
// window that does not block it, and a line in the program's log. A cause is shown once, or,
// for a failure of something the user asked for, each time it happens; the log has every
// occurrence.
class FailureNotice {
public:
    enum class Repeat {
        Once,     // a failure the user did not ask for, such as a damaged file at start
        EachTime, // the answer to the user's own action, which they would otherwise wait for
    };

    explicit FailureNotice(QWidget *window);

    // `what` failed because of `why` (both for a person to read). Shown again each time, a
    // cause's earlier box still open gives way to the new one.
    void report(const QString &what, const QString &why, Repeat repeat = Repeat::Once);

private:
    QPointer<QWidget> m_window;
    QSet<QString> m_shown;
    QHash<QString, QPointer<QMessageBox>> m_open; // the last box of each cause

};

} // namespace toolkit
