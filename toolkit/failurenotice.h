#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class QMessageBox;

namespace toolkit {

// Tells the user of a failure that changes what they see or keep: a warning box over the
// window that does not block it, and a line in the program's log. Each cause is shown once;
// the log has every occurrence.
class FailureNotice {
public:
    explicit FailureNotice(QWidget *window);

    // `what` failed because of `why` (both for a person to read).
    void report(const QString &what, const QString &why);
    // The same for a failure of something the user tries again and again: shown at each try,
    // in place of the box shown for the try before.
    void reportEachTime(const QString &what, const QString &why);

private:
    static void log(const QString &what, const QString &why);
    QMessageBox *showBox(const QString &what, const QString &why);

    QPointer<QWidget> m_window;
    QSet<QString> m_shown;
    QPointer<QMessageBox> m_repeated;
};

} // namespace toolkit
