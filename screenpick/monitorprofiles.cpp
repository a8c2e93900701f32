/*
 * Keeps, for each X11 monitor, the ICC profile in use and the DeviceToSrgb conversion built from
 * it, so a device point can be mapped to its monitor's conversion. findMonitors lists the monitors
 * in Xinerama order and names them after Qt's screens; readProfile then takes each one's profile
 * from the root window's _ICC_PROFILE property for its index or, where that property is absent,
 * asks colord on the system bus without blocking. Every read bumps the monitor's question number,
 * and colord answers for an older number are dropped. setProfile builds or shares the conversion
 * and emits changed, or unreadable for a new failure; root property changes, screen changes and
 * colord's device signals start reads again.
 */
#include "monitorprofiles.h"

#include "desktopcopy.h"
#include "toolkit/log.h"
#include "toolkit/regularfile.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QScreen>

#if PICKER_HAVE_XCB
#include "x11connection.h"

#include <xcb/xinerama.h>
#endif

#include <cstdlib>

namespace screenpick {

namespace {

// Profiles are a few kilobytes, a few megabytes at most; anything past this is not one.
constexpr qint64 LargestProfile = 64 * 1024 * 1024;

const QString ColordService = QStringLiteral("org.freedesktop.ColorManager");
const QString ColordPath = QStringLiteral("/org/freedesktop/ColorManager");

QString Tr(const char *text)
{
    return QCoreApplication::translate("screenpick", text);
}

// A monitor's name for a person: its output's, or its number.
QString Label(const QString &name, int index)
{
    // Unnamed monitors are numbered from 1, so the first one is labelled "1".
    return name.isEmpty() ? QString::number(index + 1) : name;
}

} // namespace

struct MonitorProfiles::Entry {
    // The monitor's rectangle in device pixels, from Xinerama or the root window; conversionAt
    // looks points up in it.
    QRect deviceArea;
    QString name;    // the output's name, as colord knows it
    unsigned atom = 0; // _ICC_PROFILE or _ICC_PROFILE_n
    // The profile bytes in use, empty for none; together with source, setProfile compares them to
    // skip repeated work.
    QByteArray icc;
    QString source;
    // Null when there is no profile or it could not be used; may be shared with other monitors
    // holding the same bytes.
    std::shared_ptr<const DeviceToSrgb> conversion;
    QByteArray failed; // the last profile that could not be read, told once
    QString failure;   // why, while it is the monitor's profile
    // The number of this monitor's latest read, taken from m_nextQuestion; askColord's answers
    // count only while it is unchanged.
    quint64 question = 0;
};

MonitorProfiles::MonitorProfiles(QObject *parent)
    : QObject(parent)
{
#if PICKER_HAVE_XCB
    const X11Connection x11 = QtX11Connection();
    if (!x11)
        return;
    // The profiles are read from this window's properties, and changes to them arrive as its
    // property-change events.
    m_root = x11.screen->root;
    // Qt listens to the root window too: its events are kept, property changes added.
    if (auto *attributes = xcb_get_window_attributes_reply(
            x11.connection, xcb_get_window_attributes(x11.connection, m_root), nullptr)) {
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(x11.connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(x11.connection);
        std::free(attributes);
    }
    // The filter sees every native event; nativeEventFilter picks out property changes on the root
    // window.
    QCoreApplication::instance()->installNativeEventFilter(this);
    const auto again = [this] { findMonitors(); };
    // Queued, so the monitors are listed again from the event loop after the screen signal has
    // returned, not inside it.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, again, Qt::QueuedConnection);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, again, Qt::QueuedConnection);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, again, Qt::QueuedConnection);
    findMonitors();
    // Only colord itself (the bus's owner of its name) is listened to; this starts nothing.
    QDBusConnection bus = QDBusConnection::systemBus();
    // Each of colord's device signals re-reads the monitors whose profile did not come from the
    // root window.
    for (const char *change : {"DeviceAdded", "DeviceChanged", "DeviceRemoved"})
        bus.connect(ColordService, ColordPath, ColordService, QLatin1String(change), this, SLOT(askColordAgain()));
#endif
}

MonitorProfiles::~MonitorProfiles()
{
    // The application may already be gone when this object is destroyed; the filter is removed
    // only while it exists.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::shared_ptr<const DeviceToSrgb> MonitorProfiles::conversionAt(QPoint devicePoint) const
{
    // The first monitor whose area holds the point wins; a point on no monitor, or a monitor
    // without a usable profile, gives null.
    for (const Entry &monitor : m_monitors)
        if (monitor.deviceArea.contains(devicePoint))
            return monitor.conversion;
    return nullptr;
}

QList<std::pair<QString, QString>> MonitorProfiles::unreadableProfiles() const
{
    QList<std::pair<QString, QString>> unreadable;
    // Only monitors whose current profile failed are listed, labelled as in the warnings.
    for (int i = 0; i < int(m_monitors.size()); ++i)
        if (const Entry &monitor = m_monitors[std::size_t(i)]; !monitor.failure.isEmpty())
            unreadable.append({Label(monitor.name, i), monitor.failure});
    return unreadable;
}

QStringList MonitorProfiles::sources() const
{
    QStringList sources;
    for (const Entry &monitor : m_monitors)
        sources.append(monitor.source);
    return sources;
}

void MonitorProfiles::findMonitors()
{
#if PICKER_HAVE_XCB
    const X11Connection x11 = QtX11Connection();
    if (!x11)
        return;
    xcb_connection_t *c = x11.connection;
    // Monitors in the order the profiles count them: Xinerama's, or the whole root window.
    QList<QRect> areas;
    // Each reply is freed after use; if Xinerama is off or a query fails, the list stays empty.
    if (auto *active = xcb_xinerama_is_active_reply(c, xcb_xinerama_is_active(c), nullptr)) {
        if (active->state) {
            if (auto *screens = xcb_xinerama_query_screens_reply(c, xcb_xinerama_query_screens(c), nullptr)) {
                const xcb_xinerama_screen_info_t *info = xcb_xinerama_query_screens_screen_info(screens);
                for (int i = 0; i < xcb_xinerama_query_screens_screen_info_length(screens); ++i)
                    areas.append(QRect(info[i].x_org, info[i].y_org, info[i].width, info[i].height));
                std::free(screens);
            }
        }
        std::free(active);
    }
    if (areas.isEmpty())
        areas.append(QRect(0, 0, x11.screen->width_in_pixels, x11.screen->height_in_pixels));

    std::vector<Entry> monitors;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        Entry monitor;
        monitor.deviceArea = areas[i];
        // An exact area match names the monitor, even over an earlier name; otherwise the first
        // screen that holds the area's centre does.
        for (const Monitor &screen : DesktopMonitors())
            if (screen.deviceArea == areas[i] || (monitor.name.isEmpty() && screen.deviceArea.contains(areas[i].center())))
                monitor.name = screen.screen->name();
        // Index 0 reads _ICC_PROFILE, index 1 reads _ICC_PROFILE_1, and so on; the atom stays 0 if
        // interning fails.
        const QByteArray atomName = i == 0 ? QByteArrayLiteral("_ICC_PROFILE") : "_ICC_PROFILE_" + QByteArray::number(i);
        if (auto *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(atomName.size()), atomName.constData()),
                                               nullptr)) {
            monitor.atom = atom->atom;
            std::free(atom);
        }
        // A monitor that stays keeps its conversion, built once.
        for (Entry &before : m_monitors)
            if (before.atom == monitor.atom && before.name == monitor.name) {
                // Since icc and source carry over, an unchanged property makes setProfile return
                // at once in the reads below, without rebuilding or emitting changed.
                monitor.icc = before.icc;
                monitor.source = before.source;
                monitor.conversion = before.conversion;
                monitor.failed = before.failed;
            }
        monitors.push_back(std::move(monitor));
    }
    // The list is replaced whole before any read, so readProfile and askColord's index checks see
    // only the new monitors.
    m_monitors = std::move(monitors);
    for (int i = 0; i < int(m_monitors.size()); ++i)
        readProfile(i);
#endif
}

void MonitorProfiles::readProfile(int index)
{
#if PICKER_HAVE_XCB
    const X11Connection x11 = QtX11Connection();
    if (!x11 || index >= int(m_monitors.size()))
        return;
    Entry &monitor = m_monitors[std::size_t(index)];
    monitor.question = ++m_nextQuestion; // an answer from colord still on its way is stale now
    QByteArray icc;
    bool present = false;
    // The length is counted in 32-bit units, so LargestProfile / 4 asks for up to LargestProfile
    // bytes; a larger property leaves bytes_after above zero and its bytes are not taken.
    if (auto *reply = xcb_get_property_reply(x11.connection,
                                             xcb_get_property(x11.connection, 0, m_root, monitor.atom,
                                                              XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                              std::uint32_t(LargestProfile / 4)),
                                             nullptr)) {
        // A property of any type counts as present, but only format 8 with nothing left over is
        // taken as profile bytes.
        present = reply->type != XCB_NONE;
        if (present && reply->format == 8 && reply->bytes_after == 0)
            icc = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                             xcb_get_property_value_length(reply));
        std::free(reply);
    }
    if (present) {
        // A property that holds no profile (empty, too large, not of bytes) counts as a damaged one.
        if (icc.isEmpty())
            icc = QByteArrayLiteral("\0");
        // The single zero byte is too short for FromProfile, so a bad property is reported rather
        // than passed over to colord, and its x11 source keeps askColordAgain away from it.
        setProfile(index, icc, QStringLiteral("x11"));
        return;
    }
    // No property: the profile is cleared until colord answers, if it ever does.
    setProfile(index, {}, {});
    askColord(index);
#else
    Q_UNUSED(index);
#endif
}

void MonitorProfiles::askColordAgain()
{
    // Monitors whose profile came from the root window are left alone; the rest, including those
    // without a profile, are read again, which asks colord afresh.
    for (int i = 0; i < int(m_monitors.size()); ++i)
        if (m_monitors[std::size_t(i)].source != QLatin1String("x11"))
            readProfile(i);
}

// colord's default profile for the monitor's output: its device found by the output's name,
// the device's first profile (the default), that profile's file.
void MonitorProfiles::askColord(int index)
{
    const Entry &monitor = m_monitors[std::size_t(index)];
    // colord's device is found by output name, so an unnamed monitor gets no profile from it.
    if (monitor.name.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::systemBus();
    // Asking the bus whether colord runs does not start it.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(ColordService))
        return;
    // Captured now: once the monitor is read again or the list shrinks, stillAsked turns false and
    // the chain stops at its next step.
    const quint64 question = monitor.question;
    const auto stillAsked = [this, index, question] {
        return index < int(m_monitors.size()) && m_monitors[std::size_t(index)].question == question;
    };
    // Reads one property of a colord object through org.freedesktop.DBus.Properties.Get, without
    // blocking.
    const auto property = [bus](const QString &path, const QString &interface, const QString &name) {
        QDBusMessage get = QDBusMessage::createMethodCall(ColordService, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << interface << name;
        return bus.asyncCall(get);
    };
    // Calls next with the first argument of a successful reply; an error or an empty reply ends
    // the chain silently. The watcher is a child of this object and is deleted once it has
    // finished.
    const auto then = [this](const QDBusPendingCall &call, auto next) {
        auto *watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [next](QDBusPendingCallWatcher *done) {
            done->deleteLater();
            const QDBusMessage answer = done->reply();
            if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
                next(answer.arguments().constFirst());
        });
    };

    QDBusMessage find = QDBusMessage::createMethodCall(ColordService, ColordPath,
                                                       ColordService, QStringLiteral("FindDeviceByProperty"));
    find << QStringLiteral("XRANDR_name") << monitor.name;
    // Three calls in a row: the device's path, its list of profiles, then the first profile's file
    // name, each step checking stillAsked first.
    then(bus.asyncCall(find), [=, this](const QVariant &device) {
        if (!stillAsked())
            return;
        const QString devicePath = device.value<QDBusObjectPath>().path();
        then(property(devicePath, QStringLiteral("org.freedesktop.ColorManager.Device"), QStringLiteral("Profiles")),
             [=, this](const QVariant &profiles) {
                 if (!stillAsked())
                     return;
                 QList<QDBusObjectPath> paths;
                 // Get answers with a variant wrapping the D-Bus array of object paths, unwrapped
                 // here into a list.
                 profiles.value<QDBusVariant>().variant().value<QDBusArgument>() >> paths;
                 if (paths.isEmpty())
                     return;
                 then(property(paths.constFirst().path(), QStringLiteral("org.freedesktop.ColorManager.Profile"),
                               QStringLiteral("Filename")),
                      [=, this](const QVariant &filename) {
                          if (!stillAsked())
                              return;
                          const QString path = filename.value<QDBusVariant>().variant().toString();
                          // Read under the same size limit as the property; an empty file counts
                          // as unreadable too.
                          const auto read = toolkit::ReadRegularFile(path, LargestProfile, Tr("the file is too large for a profile"));
                          const QByteArray icc = read ? *read : QByteArray();
                          QString problem = read ? QString() : read.error();
                          if (read && icc.isEmpty())
                              problem = Tr("the file is empty");
                          if (!problem.isEmpty()) {
                              Entry &asked = m_monitors[std::size_t(index)];
                              asked.failure = Tr("colord's profile %1 cannot be read: %2").arg(path, problem);
                              qCWarning(lcPicker, "The colour profile of monitor %ls cannot be used: %ls",
                                        qUtf16Printable(Label(asked.name, index)), qUtf16Printable(asked.failure));
                              // The warning is logged on every failing read, but unreadable is
                              // emitted only when the path differs from the last one that failed.
                              if (asked.failed != path.toUtf8()) {
                                  asked.failed = path.toUtf8();
                                  emit unreadable(Label(asked.name, index), asked.failure);
                              }
                              return;
                          }
                          // Only a readable file becomes the profile; after a failure the monitor
                          // keeps none, since readProfile cleared it before asking.
                          setProfile(index, icc, QStringLiteral("colord"));
                      });
             });
    });
}

void MonitorProfiles::setProfile(int index, const QByteArray &icc, const QString &source)
{
    Entry &monitor = m_monitors[std::size_t(index)];
    // Same bytes from the same source: nothing is rebuilt and changed is not emitted.
    if (monitor.icc == icc && monitor.source == source)
        return;
    monitor.icc = icc;
    monitor.source = source;
    monitor.conversion = nullptr;
    monitor.failure.clear();
    // An empty profile leaves the monitor without a conversion and still emits changed.
    if (!icc.isEmpty()) {
        // Monitors of one profile share its conversion.
        for (const Entry &other : m_monitors)
            if (&other != &monitor && other.conversion && other.icc == icc)
                monitor.conversion = other.conversion;
        if (!monitor.conversion) {
            // Built only when no other monitor already has a conversion for these bytes.
            auto made = DeviceToSrgb::FromProfile(
                std::span(reinterpret_cast<const std::uint8_t *>(icc.constData()), std::size_t(icc.size())));
            if (made) {
                monitor.conversion = *made;
            } else {
                // With its source cleared the monitor counts as read from neither place; failed
                // keeps these bytes, so the same profile read again is logged but not reported
                // through unreadable a second time.
                monitor.source.clear();
                monitor.failure = QString::fromStdString(made.error());
                qCWarning(lcPicker, "The colour profile of monitor %ls cannot be used: %ls",
                          qUtf16Printable(Label(monitor.name, index)), qUtf16Printable(monitor.failure));
                if (monitor.failed != icc) {
                    monitor.failed = icc;
                    emit unreadable(Label(monitor.name, index), monitor.failure);
                }
            }
        }
    }
    // Emitted for every change past the first check, failed builds included.
    emit changed();
}

bool MonitorProfiles::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#if PICKER_HAVE_XCB
    // The filter never consumes an event: it returns false whatever it finds, so Qt still handles
    // each one.
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit of response_type marks events sent by another client; masking it off lets those
    // count too.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (change->window != m_root)
        return false;
    // Only atoms of listed monitors matter; one queued call re-reads every monitor with that atom,
    // so the loop stops at the first match.
    for (const Entry &monitor : m_monitors)
        if (monitor.atom == change->atom) {
            // Read once the event has been handled, not from inside Qt's dispatch.
            const unsigned atom = change->atom;
            QMetaObject::invokeMethod(this, [this, atom] {
                for (int i = 0; i < int(m_monitors.size()); ++i)
                    if (m_monitors[std::size_t(i)].atom == atom)
                        readProfile(i);
            }, Qt::QueuedConnection);
            break;
        }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

} // namespace screenpick
