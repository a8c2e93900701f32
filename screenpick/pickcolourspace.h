#pragma once

#include "colour/colourforms.h"
#include "colour/longcolor.h"
#include "core/result.h"
#include "icctransform.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

namespace screenpick {

class MonitorProfiles;

// Which values a pick returns: the screen's device values as read ("device", the default), or
// those converted to sRGB through the monitor's ICC profile ("srgb").
enum class PickedValues { AsOnScreen, Srgb };

std::optional<PickedValues> PickedValuesNamed(const QString &name);
QString NameOf(PickedValues choice);

// The user's choice, remembered in the settings (section "ColourManagement").
PickedValues CurrentPickedValues();
// Makes the choice, for this program at once and remembered for its next runs; the error
// names the settings file and the problem (the choice still holds in this program).
core::Status<QString> SetPickedValues(PickedValues choice);

// Every monitor's profile, followed from the first use on, for the whole program.
MonitorProfiles &SharedMonitorProfiles();

// A device colour read from the screen and, where its monitor has a profile, its sRGB value.
struct PickedColor {
    colour::LongColor screen = colour::NoColor;
    std::optional<colour::LongColor> srgb; // none where the monitor counts as sRGB
    bool clipped = false;                  // the sRGB value was clipped to fit
};

// How an open pick treats the colours it reads, decided when it opens: the choice, and the
// monitors' profiles. A copy from the desktop portal is never converted: desktops that manage
// colour hand the portal sRGB already.
class PickConversion {
public:
    PickConversion() = default; // device values, no profiles
    PickConversion(PickedValues choice, const MonitorProfiles *profiles);
    static PickConversion ForCopy(const QString &copyMethod);

    PickedColor colorAt(colour::LongColor screen, QPoint devicePoint) const;
    // The colour the pick reports: the sRGB value where sRGB is chosen and there is one.
    colour::LongColor reported(const PickedColor &color) const;
    // Whether that colour is an sRGB value clipped to fit.
    bool reportsClipped(const PickedColor &color) const;

private:
    PickedValues m_choice = PickedValues::AsOnScreen;
    const MonitorProfiles *m_profiles = nullptr;
};

// The loupe's lines for a colour written in `form`: the colour alone where the monitor counts
// as sRGB, otherwise "Screen …" and "sRGB …", the latter marked where it was clipped.
QStringList LoupeColourLines(const PickedColor &color, colour::Form form);

} // namespace screenpick
