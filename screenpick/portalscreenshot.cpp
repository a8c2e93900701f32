#include "portalscreenshot.h"

#include "capturechoice.h"
#include "toolkit/log.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QRandomGenerator>
#include <QScreen>
#include <QUrl>

#include <cmath>
#include <string_view>

namespace screenpick {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

std::string_view View(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A fresh token for one request; the portal puts it in the request's object path, so it holds
// only letters, digits and '_'.
QString NewHandleToken()
{
    return QStringLiteral("zorbel_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
}

// The object path the portal gives the request: the caller's unique name without its ':' and
// with '_' for '.', then the token.
QString PredictedRequestPath(const QString &uniqueName, const QString &token)
{
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalPath % QStringLiteral("/request/") % sender % QLatin1Char('/') % token;
}

// The portal's file holds the desktop in device pixels; the screens' logical desktop gives the
// ratio. Where width and height disagree (the copy is not of the whole desktop), the primary
// screen's ratio is the best guess.
qreal RatioForScreens(QSize imageSize)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    const QRect desktop = screen->virtualGeometry();
    if (desktop.isEmpty() || imageSize.isEmpty())
        return screen->devicePixelRatio();
    const qreal byWidth = qreal(imageSize.width()) / desktop.width();
    const qreal byHeight = qreal(imageSize.height()) / desktop.height();
    if (std::abs(byWidth - byHeight) > 0.01)
        return screen->devicePixelRatio();
    return byWidth;
}

} // namespace

bool PortalNeededHere()
{
    const QByteArray platform = QGuiApplication::platformName().toUtf8();
    const QByteArray sessionType = qgetenv("XDG_SESSION_TYPE");
    const QByteArray waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    return NeedsPortal({View(platform), View(sessionType), View(waylandDisplay)});
}

PortalScreenshot::PortalScreenshot(QObject *parent)
    : PortalScreenshot(QDBusConnection::sessionBus(), parent)
{
}

PortalScreenshot::PortalScreenshot(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &PortalScreenshot::onTimeout);
}

PortalScreenshot::~PortalScreenshot()
{
    if (m_running)
        finish();
}

void PortalScreenshot::setTimeout(std::chrono::milliseconds timeout)
{
    m_timeout = timeout;
}

void PortalScreenshot::start()
{
    if (m_running)
        return;
    m_running = true;
    if (!m_bus.isConnected()) {
        // Answer from the event loop, as every other outcome does.
        QTimer::singleShot(0, this, [this] {
            fail(tr("The screen cannot be copied: there is no D-Bus session bus to reach the "
                    "desktop portal through. Start the program inside a desktop session."));
        });
        return;
    }
    const QString token = NewHandleToken();
    // Listen before asking, so that an answer sent straight after the call's reply is not lost.
    if (!listenTo(PredictedRequestPath(m_bus.baseService(), token))) {
        QTimer::singleShot(0, this, [this] {
            fail(tr("The screen cannot be copied: the program could not listen for the desktop "
                    "portal's answer on the session bus (%1).")
                     .arg(m_bus.lastError().message()));
        });
        return;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, ScreenshotInterface,
                                                       QStringLiteral("Screenshot"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("interactive"), false}};
    call << QString() << options; // no parent window to attach a dialog to
    // The bus gives up a little after the deadline, so that the deadline speaks first.
    const int busTimeoutMs = static_cast<int>(m_timeout.count()) + 1000;
    m_call = new QDBusPendingCallWatcher(m_bus.asyncCall(call, busTimeoutMs), this);
    connect(m_call, &QDBusPendingCallWatcher::finished, this, &PortalScreenshot::onCallFinished);
    m_deadline.start(m_timeout);
}

void PortalScreenshot::onCallFinished(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    if (call != m_call)
        return; // the request already ended
    m_call = nullptr;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        const QDBusError error = reply.error();
        const bool noAnswer = error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout;
        if (!noAnswer)
            stopListening(); // the portal never made a request to close
        fail(callErrorMessage(error.name(), error.message()));
        return;
    }
    // Older portals choose their own path; the answer then comes there.
    const QString handle = reply.value().path();
    if (handle != m_requestPath) {
        stopListening();
        if (!listenTo(handle))
            fail(tr("The screen cannot be copied: the program could not listen for the desktop "
                    "portal's answer on the session bus (%1).")
                     .arg(m_bus.lastError().message()));
    }
}

void PortalScreenshot::onResponse(uint response, const QVariantMap &results)
{
    if (!m_running)
        return;
    stopListening(); // the portal has closed the request itself
    switch (response) {
    case 0: {
        auto image = readImage(results);
        finish();
        if (image)
            emit captured(*image);
        else
            emit failed(image.error());
        return;
    }
    case 1:
        fail(tr("The screen copy was cancelled, so there is nothing to pick from. To pick from "
                "the screen, try again and allow the screenshot if the desktop asks."));
        return;
    default:
        fail(tr("The desktop refused to copy the screen or could not do it. Check that this "
                "program may take screenshots (in the desktop's privacy settings) and that "
                "xdg-desktop-portal runs with a back-end for this desktop."));
        return;
    }
}

void PortalScreenshot::onTimeout()
{
    if (!m_running)
        return;
    const auto seconds = static_cast<int>((m_timeout.count() + 999) / 1000);
    fail(tr("The desktop portal did not answer within %n second(s), so the screen was not "
            "copied. The desktop may still be asking for permission, or its portal back-end may "
            "hang; try again, and check that xdg-desktop-portal and its back-end work.",
            nullptr, seconds));
}

bool PortalScreenshot::listenTo(const QString &requestPath)
{
    // Any sender: the path is ours alone, and the answer may come from whichever process
    // owns the portal's name by then.
    if (!m_bus.connect(QString(), requestPath, RequestInterface, QStringLiteral("Response"), this,
                       SLOT(onResponse(uint, QVariantMap))))
        return false;
    m_requestPath = requestPath;
    return true;
}

void PortalScreenshot::stopListening()
{
    if (m_requestPath.isEmpty())
        return;
    m_bus.disconnect(QString(), m_requestPath, RequestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
    m_requestPath.clear();
}

// Withdraws the request still open at the portal, so that no dialog or file outlives it. It
// follows the call on the same connection, so the portal sees it after the call even while it
// is still starting. The reply, if any, is of no interest.
void PortalScreenshot::closeRequest()
{
    m_bus.send(QDBusMessage::createMethodCall(PortalService, m_requestPath, RequestInterface,
                                              QStringLiteral("Close")));
}

void PortalScreenshot::finish()
{
    m_deadline.stop();
    if (!m_requestPath.isEmpty()) {
        closeRequest();
        stopListening();
    }
    if (m_call) {
        m_call->deleteLater();
        m_call = nullptr;
    }
    m_running = false;
}

void PortalScreenshot::fail(const QString &message)
{
    finish();
    qCWarning(lcPicker, "Screen copy through the desktop portal failed: %s", qUtf8Printable(message));
    emit failed(message);
}

core::Result<QImage, QString> PortalScreenshot::readImage(const QVariantMap &results) const
{
    const QString uri = results.value(QStringLiteral("uri")).toString();
    if (uri.isEmpty())
        return tr("The desktop portal reported a screen copy but did not say where it is. Its "
                  "back-end may be faulty; try again, or update xdg-desktop-portal and its "
                  "back-end.");
    const QUrl url(uri);
    if (!url.isLocalFile())
        return tr("The desktop portal handed over the screen copy as %1, which is not a local "
                  "file; the program reads only local files. Its back-end may be misconfigured.")
            .arg(uri);
    const QString path = url.toLocalFile();
    QImageReader reader(path);
    QImage image = reader.read();
    const QString readError = reader.errorString();
    reader.setDevice(nullptr); // let go of the file before removing it
    if (!QFile::remove(path) && QFile::exists(path))
        qCWarning(lcPicker, "Cannot delete the desktop portal's screen copy %s", qUtf8Printable(path));
    if (image.isNull())
        return tr("The screen copy %1 from the desktop portal could not be read (%2). Try again; "
                  "if it keeps failing, check that the portal can write its files and that they "
                  "are PNG images.")
            .arg(path, readError);
    image.setDevicePixelRatio(RatioForScreens(image.size()));
    return image;
}

QString PortalScreenshot::callErrorMessage(const QString &errorName, const QString &errorText) const
{
    const QStringView busError = u"org.freedesktop.DBus.Error.";
    const QStringView kind = QStringView(errorName).startsWith(busError) ? QStringView(errorName).mid(busError.size())
                                                                         : QStringView();
    if (kind == u"ServiceUnknown" || kind == u"NameHasNoOwner")
        return tr("The screen cannot be copied on this desktop: it offers no desktop portal "
                  "(org.freedesktop.portal.Desktop). Install xdg-desktop-portal with a back-end for "
                  "this desktop (for example xdg-desktop-portal-gnome, -kde or -wlr) and log in again.");
    if (kind.startsWith(u"Spawn."))
        return tr("The screen cannot be copied: the desktop portal did not start (%1). Check that "
                  "xdg-desktop-portal and a back-end for this desktop are installed and work.")
            .arg(errorText);
    if (kind == u"UnknownMethod" || kind == u"UnknownInterface" || kind == u"UnknownObject")
        return tr("The screen cannot be copied: the desktop portal offers no Screenshot service. "
                  "Install a portal back-end for this desktop that takes screenshots (for example "
                  "xdg-desktop-portal-gnome, -kde or -wlr).");
    if (kind == u"NoReply" || kind == u"Timeout")
        return tr("The desktop portal did not answer, so the screen was not copied. Try again, "
                  "and check that xdg-desktop-portal and its back-end work.");
    if (errorName == u"org.freedesktop.portal.Error.NotAllowed")
        return tr("The desktop does not allow this program to copy the screen (%1). Allow "
                  "screenshots for it in the desktop's privacy settings and try again.")
            .arg(errorText);
    return tr("The screen cannot be copied: the desktop portal reported an error (%1: %2).")
        .arg(errorName, errorText);
}

} // namespace screenpick
