/*
 * Keeps the user's choice between device and sRGB values, and turns each colour read from the
 * screen into a PickedColor for that choice. CurrentPickedValues prefers a choice made during this
 * run over the settings file, so a failed save does not undo it. A PickConversion built by ForCopy
 * asks the shared MonitorProfiles, in colorAt, for the conversion under a device point. reported
 * and reportsClipped then pick which value the pick returns, and LoupeColourLines words both
 * values for the loupe.
 */
#include "pickcolourspace.h"

#include "monitorprofiles.h"
#include "toolkit/settingsstore.h"
#include "toolkit/windowsettings.h"

#include <QCoreApplication>
#include <QPointer>

namespace screenpick {

namespace {

const QString Section = QStringLiteral("ColourManagement");
const QString Key = QStringLiteral("PickedValues");

// A choice made in this program holds here even where it could not be stored.
std::optional<PickedValues> &ChosenHere()
{
    // Empty until SetPickedValues runs; from then on it outranks the stored value for the rest of
    // the run.
    static std::optional<PickedValues> chosen;
    return chosen;
}

} // namespace

std::optional<PickedValues> PickedValuesNamed(const QString &name)
{
    if (name == QLatin1String("device"))
        return PickedValues::AsOnScreen;
    if (name == QLatin1String("srgb"))
        return PickedValues::Srgb;
    return std::nullopt;
}

QString NameOf(PickedValues choice)
{
    return choice == PickedValues::Srgb ? QStringLiteral("srgb") : QStringLiteral("device");
}

PickedValues CurrentPickedValues()
{
    if (ChosenHere())
        return *ChosenHere();
    // Anything but a known name, a damaged value included, is the default.
    const toolkit::SettingsStore store;
    return PickedValuesNamed(store.read(Section, Key, QString())).value_or(PickedValues::AsOnScreen);
}

core::Status<QString> SetPickedValues(PickedValues choice)
{
    // Set before the write, so the choice takes effect in this program even when sync reports an
    // error.
    ChosenHere() = choice;
    toolkit::SettingsStore store;
    store.write(Section, Key, NameOf(choice));
    return store.sync();
}

MonitorProfiles &SharedMonitorProfiles()
{
    // A QPointer becomes null when its object is deleted, as when the application that parents it
    // is destroyed; the next call then makes a new one instead of returning a dangling reference.
    static QPointer<MonitorProfiles> shared;
    if (!shared)
        shared = new MonitorProfiles(QCoreApplication::instance());
    return *shared;
}

PickConversion::PickConversion(PickedValues choice, const MonitorProfiles *profiles)
    : m_choice(choice)
    , m_profiles(profiles)
{
}

PickConversion PickConversion::ForCopy(const QString &copyMethod)
{
    // The default PickConversion is AsOnScreen with no profiles, so colorAt never converts a
    // portal copy.
    if (copyMethod == QLatin1String("portal"))
        return {};
    return {CurrentPickedValues(), &SharedMonitorProfiles()};
}

PickedColor PickConversion::colorAt(colour::LongColor screen, QPoint devicePoint) const
{
    PickedColor color;
    color.screen = screen;
    // With no profiles, or with NoColor from off the desktop, only the screen value is filled and
    // srgb stays empty.
    if (!m_profiles || !colour::IsColor(screen))
        return color;
    const auto conversion = m_profiles->conversionAt(devicePoint);
    // A null conversion means the monitor counts as sRGB, so srgb stays empty and the loupe shows
    // one line.
    if (!conversion)
        return color;
    const SrgbColor srgb = conversion->convert(
        {std::uint8_t(colour::RedOf(screen)), std::uint8_t(colour::GreenOf(screen)), std::uint8_t(colour::BlueOf(screen))});
    color.srgb = colour::Compose(srgb.value.red, srgb.value.green, srgb.value.blue);
    color.clipped = srgb.clipped;
    return color;
}

colour::LongColor PickConversion::reported(const PickedColor &color) const
{
    // Falls back to the screen value wherever no sRGB value exists, even with Srgb chosen.
    return m_choice == PickedValues::Srgb && color.srgb ? *color.srgb : color.screen;
}

bool PickConversion::reportsClipped(const PickedColor &color) const
{
    return m_choice == PickedValues::Srgb && color.srgb && color.clipped;
}

QStringList LoupeColourLines(const PickedColor &color, colour::Form form)
{
    if (!colour::IsColor(color.screen))
        return {QStringLiteral("-")};
    if (!color.srgb)
        return {toolkit::FormText(form, color.screen)};
    const QString srgb = QCoreApplication::translate("screenpick", "sRGB %1").arg(toolkit::FormText(form, *color.srgb));
    return {QCoreApplication::translate("screenpick", "Screen %1").arg(toolkit::FormText(form, color.screen)),
            color.clipped ? QCoreApplication::translate("screenpick", "%1 clipped").arg(srgb) : srgb};
}

} // namespace screenpick
