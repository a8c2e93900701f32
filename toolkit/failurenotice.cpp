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
    log(what, why);
    const QString cause = what + QLatin1Char('\n') + why;
    if (m_shown.contains(cause) || !m_window)
        return;
    m_shown.insert(cause);
    showBox(what, why);
}

void FailureNotice::reportEachTime(const QString &what, const QString &why)
{
    log(what, why);
    if (!m_window)
        return;
    if (m_repeated)
        m_repeated->close();
    m_repeated = showBox(what, why);
}

void FailureNotice::log(const QString &what, const QString &why)
{
    // One line: "what: why", or "What. Why." when `what` is a sentence of its own.
    const bool sentence = what.endsWith(u'.') || what.endsWith(u'!') || what.endsWith(u'?');
    qCWarning(lcPicker, "%ls", qUtf16Printable(what + (sentence ? QStringLiteral(" ") : QStringLiteral(": ")) + why));
}

QMessageBox *FailureNotice::showBox(const QString &what, const QString &why)
{
    auto *box = new QMessageBox(QMessageBox::Warning, m_window->windowTitle().trimmed(), what, QMessageBox::Ok,
                                m_window);
    box->setObjectName(QStringLiteral("failureNotice"));
    box->setInformativeText(why);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal); // the window stays usable while the box is up
    box->show();
    return box;
}

} // namespace toolkit
