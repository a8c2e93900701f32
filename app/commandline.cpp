#include "commandline.h"

#include "pickerconfig.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace app {

namespace {

QString Translated(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

// The options with their translated descriptions. Help and version are the program's own, so
// that the help lists no Qt options (the program does not accept them; their environment
// variables work).
struct Options {
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            Translated(QT_TRANSLATE_NOOP("CommandLine", "Show this help and exit."))};
    QCommandLineOption version{QStringList{QStringLiteral("v"), QStringLiteral("version")},
                               Translated(QT_TRANSLATE_NOOP("CommandLine", "Show the program's name and version and exit."))};
    QCommandLineOption pick{QStringList{QStringLiteral("pick")}, Translated(QT_TRANSLATE_NOOP("CommandLine", "Pick one colour from the screen, print it and exit, without the main window. Escape ends without a colour."))};
    QCommandLineOption format{QStringList{QStringLiteral("format")},
                              Translated(QT_TRANSLATE_NOOP("CommandLine", "How --pick prints the colour: hex (#RRGGBB, the default), rgb (R,G,B) or decimal.")),
                              QStringLiteral("format"), QStringLiteral("hex")};
    QCommandLineOption aperture{QStringList{QStringLiteral("aperture")},
                                Translated(QT_TRANSLATE_NOOP("CommandLine", "Pick the mean colour of a square of 1, 3, 5 or 7 pixels a side round the pointer, in this run; the keys 1, 3, 5 and 7 change it while picking.")),
                                QStringLiteral("pixels")};
};

void SetUp(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(Translated(QT_TRANSLATE_NOOP("CommandLine", "A small colour picker for skin designers.")));
    parser.addOption(options.help);
    parser.addOption(options.version);
    parser.addOption(options.pick);
    parser.addOption(options.format);
    parser.addOption(options.aperture);
}

core::Result<OutputFormat, QString> FormatNamed(const QString &name)
{
    for (const OutputFormatName &known : OutputFormatNames) {
        if (name == QLatin1String(known.name.data(), qsizetype(known.name.size())))
            return known.format;
    }
    return Translated(QT_TRANSLATE_NOOP("CommandLine", "Unknown format '%1': use hex, rgb or decimal.")).arg(name);
}

} // namespace

core::Result<Request, QString> ParseArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    const Options options;
    SetUp(parser, options);
    if (!parser.parse(arguments))
        return parser.errorText();
    if (!parser.positionalArguments().isEmpty())
        return Translated(QT_TRANSLATE_NOOP("CommandLine", "Unexpected argument '%1': the program opens no files.")).arg(parser.positionalArguments().constFirst());

    Request request;
    if (parser.isSet(options.help))
        request.action = Request::Action::Help;
    else if (parser.isSet(options.version))
        request.action = Request::Action::Version;
    else if (parser.isSet(options.pick))
        request.action = Request::Action::Pick;

    if (parser.isSet(options.format)) {
        if (!parser.isSet(options.pick))
            return Translated(QT_TRANSLATE_NOOP("CommandLine", "The option '--format' needs '--pick'."));
        const auto format = FormatNamed(parser.value(options.format));
        if (!format)
            return format.error();
        request.format = *format;
    }
    if (parser.isSet(options.aperture)) {
        const QString side = parser.value(options.aperture);
        const QStringList allowed{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")};
        if (!allowed.contains(side))
            return Translated(QT_TRANSLATE_NOOP("CommandLine", "Unknown aperture '%1': use 1, 3, 5 or 7.")).arg(side);
        request.aperture = side.toInt();
    }
    return request;
}

QString HelpText()
{
    QCommandLineParser parser;
    const Options options;
    SetUp(parser, options);
    return parser.helpText();
}

QString VersionText()
{
    return QStringLiteral("Zorbel Color Picker ") + QStringLiteral(PICKER_VERSION);
}

} // namespace app
