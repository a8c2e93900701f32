#include "failurenotice.h"

#include "log.h"

#include <QMessageBox>

namespace toolkit {

FailureNotice::FailureNotice(QWidget *window)
    : m_window(window)
{
}

void FailureNotice::report(const QString &what, const QString &why)
{
    // One line: "what: why", or "What. Why." when `what` is a sentence of its own.
    const bool sentence = what.endsWith(u'.') || what.endsWith(u'!') || what.endsWith(u'?');
    qCWarning(lcPicker, "%ls", qUtf16Printable(what + (sentence ? QStringLiteral(" ") : QStringLiteral(": ")) + why));
    const QString cause = what + QLatin1Char('\n') + why;
    if (m_shown.contains(cause) || !m_window)
        return;
    m_shown.insert(cause);
    auto *box = new QMessageBox(QMessageBox::Warning, m_window->windowTitle().trimmed(), what, QMessageBox::Ok,
                                m_window);
    box->setObjectName(QStringLiteral("failureNotice"));
    box->setInformativeText(why);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal); // the window stays usable while the box is up
    box->show();
}

} // namespace toolkit
