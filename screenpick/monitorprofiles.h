#pragma once

#include "icctransform.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

namespace screenpick {

// Each monitor's ICC profile, as the conversion of its device RGB to sRGB, followed while the
// program runs. On X11 a monitor's profile is the root window's _ICC_PROFILE (the first
// monitor) or _ICC_PROFILE_n (monitor n, counted as Xinerama lists them); where a monitor has
// none, colord's profile for its output when colord runs. A monitor without a profile, or
// with one that cannot be read, counts as sRGB: it has no conversion. colord's devices that
// come, change or go are followed too. Elsewhere than on X11, no monitor has a profile.
class MonitorProfiles : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit MonitorProfiles(QObject *parent = nullptr);
    ~MonitorProfiles() override;

    // The conversion of the monitor that covers the device pixel, null where it counts as sRGB.
    std::shared_ptr<const DeviceToSrgb> conversionAt(QPoint devicePoint) const;
    // Where the conversion of each monitor came from: "x11", "colord" or empty (none), in the
    // monitors' Xinerama order; for tests and diagnostics.
    QStringList sources() const;
    // The monitors whose profile cannot be read now, with the reason: what unreadable() told
    // before anyone listened.
    QList<std::pair<QString, QString>> unreadableProfiles() const;

signals:
    // A monitor's profile came, went or changed.
    void changed();
    // A monitor's profile could not be read (`reason`, for a person); it counts as sRGB.
    // Told once for each profile that fails.
    void unreadable(const QString &monitor, const QString &reason);

protected:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private slots:
    // colord added, changed or removed a device: the monitors it may serve ask again.
    void askColordAgain();

private:
    struct Entry;
    void findMonitors();
    void readProfile(int index);
    void askColord(int index);
    void setProfile(int index, const QByteArray &icc, const QString &source);

    std::vector<Entry> m_monitors;
    unsigned m_root = 0;
    // Tells a late answer from colord from the one still awaited.
    quint64 m_nextQuestion = 0;
};

} // namespace screenpick
