#pragma once

#include "core/result.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <chrono>

class QDBusPendingCallWatcher;

namespace screenpick {

// Whether this session must take screen copies through the desktop portal (see NeedsPortal),
// judged from the running application's platform and the environment.
bool PortalNeededHere();

// A copy of the whole desktop taken by the desktop portal (org.freedesktop.portal.Screenshot),
// for Wayland sessions where the program cannot read the screen itself. Asynchronous: start()
// returns at once, and exactly one of captured() or failed() follows, from the event loop.
// The image is in device pixels, its device pixel ratio that of the screens; the file the portal
// wrote is deleted once read, whatever became of it.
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
    // Connected by name through Qt D-Bus, which needs a slot with the signal's arguments.
    void onResponse(uint response, const QVariantMap &results);

private:
    void onCallFinished(QDBusPendingCallWatcher *call);
    void onTimeout();
    bool listenTo(const QString &requestPath);
    void stopListening();
    void closeRequest();
    void finish();
    void fail(const QString &message);
    core::Result<QImage, QString> readImage(const QVariantMap &results) const;
    QString callErrorMessage(const QString &errorName, const QString &errorText) const;

    QDBusConnection m_bus;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
    QTimer m_deadline;
    QPointer<QDBusPendingCallWatcher> m_call;
    QString m_requestPath; // the request whose Response is awaited
    bool m_running = false;
};

} // namespace screenpick
