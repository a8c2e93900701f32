#include "failurenotice.h"

#include "log.h"

#include <QMessageBox>

namespace toolkit {

FailureNotice::FailureNotice(QWidget *window)
    : m_window(window)
{
}

void FailureNotice::report(const QString &what, const QString &why, Repeat repeat)
{
    // One line: "what: why", or "What. Why." when `what` is a sentence of its own.
    const bool sentence = what.endsWith(u'.') || what.endsWith(u'!') || what.endsWith(u'?');
    qCWarning(lcPicker, "%ls", qUtf16Printable(what + (sentence ? QStringLiteral(" ") : QStringLiteral(": ")) + why));
    const QString cause = what + QLatin1Char('\n') + why;
    if ((repeat == Repeat::Once && m_shown.contains(cause)) || !m_window)
        return;
    m_shown.insert(cause);
    if (QMessageBox *earlier = m_open.value(cause))
        earlier->close();
    auto *box = new QMessageBox(QMessageBox::Warning, m_window->windowTitle().trimmed(), what, QMessageBox::Ok,
                                m_window);
    box->setObjectName(QStringLiteral("failureNotice"));
    box->setInformativeText(why);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal); // the window stays usable while the box is up
    box->show();
    m_open.removeIf([](const auto &shown) { return shown.value().isNull(); });
    m_open.insert(cause, box);
}

} // namespace toolkit
