/*
 * Removes Qt's own command-line options before the program's parser sees them. TakeOutQtOptions
 * walks the arguments once: the path and anything that is not an option pass through, flags and
 * joined values are dropped, and an option with a value also drops the argument after it. Only the
 * values of -platform and -display are kept.
 */
#include "qtoptions.h"

#include <QCoreApplication>

#include <array>

namespace app {

namespace {

// The options of QCoreApplication, QGuiApplication, QApplication and the X11 platform, without
// their leading dash.
constexpr std::array OptionsWithValue{"platform", "platformpluginpath", "platformtheme", "plugin", "session",
                                      "qwindowgeometry", "qwindowtitle", "qwindowicon", "style", "stylesheet",
                                      "qmljsdebugger", "display", "name", "visual", "geometry", "title", "icon"};
// Matched by prefix, so "-style=fusion" is dropped as a whole.
constexpr std::array OptionsWithJoinedValue{"style=", "stylesheet=", "qmljsdebugger="};
constexpr std::array Flags{"reverse", "widgetcount", "testability", "nograb", "dograb"};

template <std::size_t Size>
bool IsOneOf(QStringView name, const std::array<const char *, Size> &options)
{
    for (const char *option : options)
        if (name == QLatin1String(option))
            return true;
    return false;
}

bool HasJoinedValue(QStringView name)
{
    for (const char *option : OptionsWithJoinedValue)
        if (name.startsWith(QLatin1String(option)))
            return true;
    return false;
}

} // namespace

core::Result<QtOptions, QString> TakeOutQtOptions(const QStringList &arguments)
{
    QtOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // The program's path, any argument without a leading dash and a lone "-" are passed
        // through unchanged.
        if (i == 0 || !argument.startsWith(u'-') || argument.size() < 2) {
            options.programArguments << argument;
            continue;
        }
        // Strips one or two dashes, so "-platform" and "--platform" both give "platform"; "---x"
        // gives "-x", which matches nothing.
        const QStringView name = QStringView(argument).mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        if (IsOneOf(name, Flags) || HasJoinedValue(name))
            continue;
        // Unknown dashed arguments such as --pick are kept for the program's own parser.
        if (!IsOneOf(name, OptionsWithValue)) {
            options.programArguments << argument;
            continue;
        }
        if (i + 1 == arguments.size())
            return QCoreApplication::translate("QtOptions", "The option '%1' needs a value.").arg(argument);
        // The next argument is taken as the value whatever it looks like: in "-display --pick",
        // "--pick" becomes the display.
        const QString &value = arguments[++i];
        // A repeated -platform or -display keeps its last value.
        if (name == QLatin1String("platform"))
            options.platform = value;
        else if (name == QLatin1String("display"))
            options.display = value;
    }
    return options;
}

} // namespace app
