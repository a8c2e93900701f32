#pragma once

// Talking to the stand-in portal (standin-portal.py) from a test that runs on its private bus.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantList>

inline const QString PortalName = QStringLiteral("org.freedesktop.portal.Desktop");

// Calls a method of the stand-in's control interface; an error reply is logged.
inline QDBusMessage CallStandIn(const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(PortalName, QStringLiteral("/org/zorbel/test/StandIn"),
                                                       QStringLiteral("org.zorbel.test.PortalStandIn"), method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning("Stand-in portal: %s failed: %s", qPrintable(method), qPrintable(reply.errorMessage()));
    return reply;
}

// Tells the stand-in how to answer from now on, and which image to hand out.
inline bool Behave(const QString &mode, const QString &image = QString())
{
    return CallStandIn(QStringLiteral("Behave"), {mode, image}).type() == QDBusMessage::ReplyMessage;
}

// Every screen copy the stand-in has handed out, so that tests can see each one removed.
inline QStringList Written()
{
    return CallStandIn(QStringLiteral("Written")).arguments().value(0).toStringList();
}

inline bool PortalRunning()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(PortalName);
}

// Tells the bus to read its service folder again after a service file came or went.
inline bool ReloadBusConfig()
{
    const QDBusMessage reload = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig"));
    return QDBusConnection::sessionBus().call(reload).type() == QDBusMessage::ReplyMessage;
}
