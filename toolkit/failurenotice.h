#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

namespace toolkit {

// Tells the user of a failure that changes what they see or keep: a warning box over the
// window that does not block it, and a line in the program's log. Each cause is shown once;
// the log has every occurrence.
class FailureNotice {
public:
    explicit FailureNotice(QWidget *window);

    // `what` failed because of `why` (both for a person to read).
    void report(const QString &what, const QString &why);

private:
    QPointer<QWidget> m_window;
    QSet<QString> m_shown;
};

} // namespace toolkit
