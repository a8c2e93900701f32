#include "portalscreenshot.h"

#include "capturechoice.h"
#include "portalfile.h"
#include "toolkit/log.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QImageReader>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>

#include <cmath>
#include <string_view>

namespace screenpick {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// How long the file of an answer that comes after its request ended is still awaited.
constexpr std::chrono::minutes LateAnswerWindow{1};
// Answers on unknown paths kept until the call's reply says which path is the request's.
constexpr qsizetype MaxEarlyAnswers = 8;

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

// Whether `path` is a request the portal made for the same caller as `request`.
bool SameCaller(const QString &path, const QString &request)
{
    return path.startsWith(QStringView(request).left(request.lastIndexOf(QLatin1Char('/')) + 1));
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

// A call to the bus itself.
QDBusPendingCallWatcher *CallBus(QDBusConnection &bus, const QString &method, const QVariantList &arguments,
                                 int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    return new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs));
}

// The bus gives up a little after the deadline, so that the deadline speaks first.
int BusTimeoutMs(const QTimer &deadline)
{
    return std::max(deadline.remainingTime(), 0) + 1000;
}

// Withdraws a request still open at the portal. The reply, if any, is of no interest.
void CloseRequest(QDBusConnection &bus, const QString &owner, const QString &request)
{
    if (!request.isEmpty())
        bus.send(QDBusMessage::createMethodCall(owner, request, RequestInterface, QStringLiteral("Close")));
}

} // namespace

// Waits, for a while, for the answer to a request that ended without it, and removes the file
// the answer names. Goes of itself once it has seen the answer or waited long enough.
class LateAnswers : public QObject {
    Q_OBJECT
public:
    // `request` is where the request is, or where it is expected while `reply` (the watcher of
    // the Screenshot call, taken over) has not said; `early` holds the files of answers heard on
    // other paths before that reply.
    LateAnswers(const QDBusConnection &bus, const QString &owner, timespec requested, const QString &request,
                QDBusPendingCallWatcher *reply, QHash<QString, QString> early)
        : QObject(QCoreApplication::instance())
        , m_bus(bus)
        , m_owner(owner)
        , m_requested(requested)
        , m_request(request)
        , m_early(std::move(early))
    {
        QTimer::singleShot(LateAnswerWindow, this, &QObject::deleteLater);
        m_bus.connect(m_owner, QString(), RequestInterface, QStringLiteral("Response"), this,
                      SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
        if (reply) {
            m_replyPending = true;
            reply->setParent(this);
            connect(reply, &QDBusPendingCallWatcher::finished, this, &LateAnswers::onReply);
        }
    }

    ~LateAnswers() override
    {
        m_bus.disconnect(m_owner, QString(), RequestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    }

private slots:
    void onResponse(uint, const QVariantMap &results, const QDBusMessage &message)
    {
        if (m_done || message.service() != m_owner)
            return;
        const QString uri = results.value(QStringLiteral("uri")).toString();
        if (message.path() == m_request)
            sweep(uri);
        else if (m_replyPending && m_early.size() < MaxEarlyAnswers && SameCaller(message.path(), m_request))
            m_early.insert(message.path(), uri);
    }

private:
    void onReply(QDBusPendingCallWatcher *watcher)
    {
        watcher->deleteLater();
        m_replyPending = false;
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            deleteLater(); // the portal made no request
            return;
        }
        m_request = reply.value().path();
        if (m_early.contains(m_request)) {
            sweep(m_early.value(m_request));
            return;
        }
        m_early.clear();
        CloseRequest(m_bus, m_owner, m_request);
    }

    void sweep(const QString &uri)
    {
        m_done = true;
        if (!uri.isEmpty() && RemoveAnsweredFile(uri, m_requested))
            qCInfo(lcPicker, "Removed the screen copy of a desktop portal answer that came too late: %s",
                   qUtf8Printable(Excerpt(uri)));
        deleteLater();
    }

    QDBusConnection m_bus;
    QString m_owner;
    timespec m_requested;
    QString m_request;
    QHash<QString, QString> m_early;
    bool m_replyPending = false;
    bool m_done = false;
};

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
    m_requested = FileClockNow();
    m_owner.clear();
    m_predicted.clear();
    m_handle.clear();
    m_asked = false;
    m_answered = false;
    m_early.clear();
    if (!m_bus.isConnected()) {
        // Answer from the event loop, as every other outcome does.
        QTimer::singleShot(0, this, [this] {
            fail(tr("The screen cannot be copied: there is no D-Bus session bus to reach the "
                    "desktop portal through. Start the program inside a desktop session."));
        });
        return;
    }
    m_deadline.start(m_timeout);
    // The bus starts the portal where it does not run yet; then it says which connection owns
    // the portal's name, the only one whose answer counts.
    m_step = CallBus(m_bus, QStringLiteral("StartServiceByName"), {PortalService, 0u}, BusTimeoutMs(m_deadline));
    connect(m_step, &QDBusPendingCallWatcher::finished, this, &PortalScreenshot::onServiceStarted);
}

// Takes the reply to the bus call the request waits for: false where the request ended before
// it, or where the call failed and with it the request.
bool PortalScreenshot::takeStep(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    if (call != m_step)
        return false;
    m_step = nullptr;
    if (!call->isError())
        return true;
    const QDBusError error = call->error();
    if (error.type() != QDBusError::NoReply && error.type() != QDBusError::Timeout)
        m_asked = false; // the portal made no request to close or to wait for
    fail(callErrorMessage(error.name(), error.message()));
    return false;
}

void PortalScreenshot::onServiceStarted(QDBusPendingCallWatcher *call)
{
    if (!takeStep(call))
        return;
    m_step = CallBus(m_bus, QStringLiteral("GetNameOwner"), {PortalService}, BusTimeoutMs(m_deadline));
    connect(m_step, &QDBusPendingCallWatcher::finished, this, &PortalScreenshot::onOwnerKnown);
}

void PortalScreenshot::onOwnerKnown(QDBusPendingCallWatcher *call)
{
    if (!takeStep(call))
        return;
    const QDBusPendingReply<QString> owner = *call;
    m_owner = owner.value();
    if (!m_owner.startsWith(QLatin1Char(':'))) {
        fail(tr("The screen cannot be copied: the session bus did not say which program provides "
                "the desktop portal. Try again, and check that xdg-desktop-portal works."));
        return;
    }
    const QString token = NewHandleToken();
    m_predicted = PredictedRequestPath(m_bus.baseService(), token);
    // Listen before asking, so that an answer sent straight after the call's reply is not lost,
    // on every path: an older portal puts the request where it likes and may answer there
    // before its reply has been handled here.
    if (!m_bus.connect(m_owner, QString(), RequestInterface, QStringLiteral("Response"), this,
                       SLOT(onResponse(uint, QVariantMap, QDBusMessage)))) {
        fail(tr("The screen cannot be copied: the program could not listen for the desktop "
                "portal's answer on the session bus (%1).")
                 .arg(Excerpt(m_bus.lastError().message())));
        return;
    }
    m_listening = true;

    QDBusMessage screenshot = QDBusMessage::createMethodCall(m_owner, PortalPath, ScreenshotInterface,
                                                             QStringLiteral("Screenshot"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("interactive"), false}};
    screenshot << QString() << options; // no parent window to attach a dialog to
    m_step = new QDBusPendingCallWatcher(m_bus.asyncCall(screenshot, BusTimeoutMs(m_deadline)), this);
    connect(m_step, &QDBusPendingCallWatcher::finished, this, &PortalScreenshot::onCallFinished);
    m_asked = true;
}

void PortalScreenshot::onCallFinished(QDBusPendingCallWatcher *call)
{
    if (!takeStep(call))
        return;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    m_handle = reply.value().path();
    const Answer early = m_early.value(m_handle);
    const bool answeredEarly = m_early.contains(m_handle);
    m_early.clear();
    if (answeredEarly)
        answer(early.first, early.second);
}

void PortalScreenshot::onResponse(uint response, const QVariantMap &results, const QDBusMessage &message)
{
    // The bus delivers only the owner's signals to the match rule, but a signal addressed to
    // this connection reaches it from anyone.
    if (!m_running || message.service() != m_owner)
        return;
    const QString path = message.path();
    if (path == (m_handle.isEmpty() ? m_predicted : m_handle)) {
        answer(response, results);
    } else if (m_handle.isEmpty() && m_early.size() < MaxEarlyAnswers && SameCaller(path, m_predicted)) {
        m_early.insert(path, {response, results});
    }
}

void PortalScreenshot::answer(uint response, const QVariantMap &results)
{
    m_answered = true;
    if (response == 0) {
        auto image = readImage(results);
        finish();
        if (image)
            emit captured(*image);
        else
            fail(image.error());
        return;
    }
    // The portal should hand over no file here; one that it did is removed all the same.
    const QString uri = results.value(QStringLiteral("uri")).toString();
    if (!uri.isEmpty())
        RemoveAnsweredFile(uri, m_requested);
    if (response == 1)
        fail(tr("The screen copy was cancelled, so there is nothing to pick from. To pick from "
                "the screen, try again and allow the screenshot if the desktop asks."));
    else
        fail(tr("The desktop refused to copy the screen or could not do it. Check that this "
                "program may take screenshots (in the desktop's privacy settings) and that "
                "xdg-desktop-portal runs with a back-end for this desktop."));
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

void PortalScreenshot::stopListening()
{
    if (!m_listening)
        return;
    m_bus.disconnect(m_owner, QString(), RequestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    m_listening = false;
}

// A request that ends without its answer is withdrawn at the portal, so that no dialog
// outlives it; an answer that comes all the same, or came before the call's reply, is awaited
// apart from this object, so that the file it names is removed.
void PortalScreenshot::finish()
{
    m_deadline.stop();
    stopListening();
    if (m_asked && !m_answered) {
        if (!m_step)
            CloseRequest(m_bus, m_owner, m_handle);
        QHash<QString, QString> early;
        for (auto it = m_early.cbegin(); it != m_early.cend(); ++it)
            early.insert(it.key(), it.value().second.value(QStringLiteral("uri")).toString());
        // The call's watcher goes along: its reply may be on its way to it already.
        if (m_step)
            m_step->disconnect(this);
        new LateAnswers(m_bus, m_owner, m_requested, m_handle.isEmpty() ? m_predicted : m_handle,
                        std::exchange(m_step, nullptr), std::move(early));
    }
    if (m_step) {
        m_step->deleteLater();
        m_step = nullptr;
    }
    m_asked = false;
    m_early.clear();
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
    auto file = AnsweredFile::open(uri, m_requested);
    if (!file)
        return file.error();
    const auto removeFile = qScopeGuard([&file] { file->remove(); });
    auto bytes = file->readAll();
    if (!bytes)
        return bytes.error();
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        return tr("The screen copy %1 from the desktop portal could not be read (%2). Try again; "
                  "if it keeps failing, check that the portal can write its files and that they "
                  "are PNG images.")
            .arg(Excerpt(file->path()), Excerpt(reader.errorString()));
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
            .arg(Excerpt(errorText));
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
            .arg(Excerpt(errorText));
    return tr("The screen cannot be copied: the desktop portal reported an error (%1: %2).")
        .arg(Excerpt(errorName), Excerpt(errorText));
}

} // namespace screenpick

#include "portalscreenshot.moc"
