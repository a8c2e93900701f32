#pragma once

#include "core/result.h"

#include <QDBusConnection>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <ctime>
#include <utility>

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace screenpick {

// Whether this session must take screen copies through the desktop portal (see NeedsPortal),
// judged from the running application's platform and the environment.
bool PortalNeededHere();

// A copy of the whole desktop taken by the desktop portal (org.freedesktop.portal.Screenshot),
// for Wayland sessions where the program cannot read the screen itself. Asynchronous: start()
// returns at once, and exactly one of captured() or failed() follows, from the event loop.
// The image is in device pixels, its device pixel ratio that of the screens. Only answers from
// the connection that owns the portal's name when the request is made are heard; the file the
// portal wrote is deleted whatever became of the request, also when its answer comes after the
// request ended; nothing else is ever deleted (see AnsweredFile).
class PortalScreenshot : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{20000};

    explicit PortalScreenshot(QObject *parent = nullptr);
    // Talks to the portal on the given bus instead of the session bus.
    explicit PortalScreenshot(const QDBusConnection &bus, QObject *parent = nullptr);
    ~PortalScreenshot() override;

    // How long to wait for the portal's answer, the desktop's permission question included,
    // before giving up and closing the request.
    void setTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds timeout() const { return m_timeout; }

    bool isRunning() const { return m_running; }

    // Asks the portal for a copy of the screen. Does nothing while a request is running: that
    // request's answer comes.
    void start();

signals:
    void captured(const QImage &image);
    // Says what went wrong and what would help, in words for the user.
    void failed(const QString &message);

private slots:
    // Connected by name through Qt D-Bus, which needs a slot with the signal's arguments; the
    // message tells who sent it, and where.
    void onResponse(uint response, const QVariantMap &results, const QDBusMessage &message);

private:
    using Answer = std::pair<uint, QVariantMap>;

    void onServiceStarted(QDBusPendingCallWatcher *call);
    void onOwnerKnown(QDBusPendingCallWatcher *call);
    void onCallFinished(QDBusPendingCallWatcher *call);
    bool takeStep(QDBusPendingCallWatcher *call);
    void onTimeout();
    void answer(uint response, const QVariantMap &results);
    void stopListening();
    void finish();
    void fail(const QString &message);
    core::Result<QImage, QString> readImage(const QVariantMap &results) const;
    QString callErrorMessage(const QString &errorName, const QString &errorText) const;

    QDBusConnection m_bus;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
    QTimer m_deadline;
    QPointer<QDBusPendingCallWatcher> m_step; // the bus call the request waits for
    timespec m_requested{};                   // when the request began, on the files' clock
    QString m_owner;       // the unique name of the portal's connection, the only sender heard
    QString m_predicted;   // where the portal puts the request
    QString m_handle;      // where the portal said it put it, once the call is answered
    bool m_asked = false;  // the Screenshot call went out
    bool m_answered = false;
    bool m_listening = false;
    QHash<QString, Answer> m_early; // answers on other paths that came before the call's reply
    bool m_running = false;
};

} // namespace screenpick
