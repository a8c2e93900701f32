/*
 * Parses the program's own arguments into a Request with QCommandLineParser and returns each
 * mistake as a translated one-line message rather than printing it. ParseArguments builds the
 * options afresh on each call through Options and SetUp and lets the parser check the option
 * syntax. ActionOf then settles on one action, and the options that belong to it are checked in
 * turn: the second --contrast colour, the palette format, the output format through
 * OutputFormatOf, the colour space and the aperture. HelpText builds the same Options and SetUp,
 * so the help lists exactly the options the parser accepts.
 */
#include "commandline.h"

#include "colour/formtemplate.h"
#include "pickerconfig.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <utility>

namespace app {

namespace {

// Looks the text up in the "CommandLine" context, the same one the QT_TRANSLATE_NOOP markers
// register the texts under; without a matching translation it gives the text back unchanged.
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
    // Because this option takes a value, the colour after --convert is read as the option's value
    // and never reaches the positional arguments.
    QCommandLineOption convert{QStringList{QStringLiteral("convert")},
                               Translated(QT_TRANSLATE_NOOP("CommandLine", "Print the colour in the --format form (hex by default) and exit, without a display. The colour may be any CSS Color 4 colour (#369, rgb(51 102 153), hsl(), hwb(), lab(), lch(), oklab(), oklch(), color(), a name), 0xRRGGBB, a decimal value or R,G,B. Alpha is dropped and a colour outside sRGB is gamut mapped, each with a note on stderr; a text that is no colour exits with code 2.")),
                               QStringLiteral("colour")};
    // The default "hex" only affects value(); isSet() stays false without --format, and
    // OutputFormatOf relies on that to tell whether a format was asked for.
    QCommandLineOption format{QStringList{QStringLiteral("format")},
                              Translated(QT_TRANSLATE_NOOP("CommandLine", "How --pick and --convert print the colour: hex (#RRGGBB, the default), rgb (R,G,B), decimal, css-hex, css-rgb, css-rgb-legacy, css-hsl, css-hwb, oklab, oklch or c-hex (0xrrggbb). See --list-formats.")),
                              QStringLiteral("format"), QStringLiteral("hex")};
    QCommandLineOption templateText{QStringList{QStringLiteral("template")},
                                    Translated(QT_TRANSLATE_NOOP("CommandLine", "Print the colour of --pick or --convert by a template instead: {name} becomes the colour in the form of that name, {r} {g} {b} its channels 0 to 255, {{ and }} braces.")),
                                    QStringLiteral("text")};
    QCommandLineOption listFormats{QStringList{QStringLiteral("list-formats")},
                                   Translated(QT_TRANSLATE_NOOP("CommandLine", "List the format names, each with #336699 in that form, and exit."))};
    QCommandLineOption colourSpace{QStringList{QStringLiteral("colour-space")},
                                   Translated(QT_TRANSLATE_NOOP("CommandLine", "Which values picks return, from now on: device (as on screen, the default) or srgb (converted through the monitor's colour profile).")),
                                   QStringLiteral("space")};
    // Takes two colours: the first as its value, the second as the one argument after it. The
    // value's name shows both in the help.
    QCommandLineOption contrast{QStringList{QStringLiteral("contrast")},
                                Translated(QT_TRANSLATE_NOOP("CommandLine", "Print the WCAG 2.2 contrast ratio of two colours, rounded down (4.47:1), then whether it passes AA and AAA for normal text, AA and AAA for large text and 3:1 for graphics, and exit. A colour may be in any form --convert reads.")),
                                QStringLiteral("colour> <colour")};
    QCommandLineOption exportSlots{QStringList{QStringLiteral("export-slots")},
                                   Translated(QT_TRANSLATE_NOOP("CommandLine", "Write the eleven memory slots on standard output as a GIMP palette (gpl), an Adobe swatch exchange file (ase) or CSS custom properties (css), and exit.")),
                                   QStringLiteral("format")};
    QCommandLineOption importSlots{QStringList{QStringLiteral("import-slots")},
                                   Translated(QT_TRANSLATE_NOOP("CommandLine", "Store the first colours of a GIMP palette or an Adobe swatch exchange file (told apart by their content) in memory slots 1, 2, ... without asking, print how many, and exit. Running windows show the new slots. A file that cannot be read changes nothing and exits with status 2.")),
                                   QStringLiteral("file")};
    QCommandLineOption aperture{QStringList{QStringLiteral("aperture")},
                                Translated(QT_TRANSLATE_NOOP("CommandLine", "Pick the mean colour of a square of 1, 3, 5 or 7 pixels a side round the pointer, in this run; the keys 1, 3, 5 and 7 change it while picking.")),
                                QStringLiteral("pixels")};
};

// Only options added here are known to the parser, so any other option makes parse() fail. The
// help text lists the options in the order they are added.
void SetUp(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(Translated(QT_TRANSLATE_NOOP("CommandLine", "A small colour picker for skin designers.")));
    parser.addOption(options.help);
    parser.addOption(options.version);
    parser.addOption(options.pick);
    parser.addOption(options.convert);
    parser.addOption(options.format);
    parser.addOption(options.templateText);
    parser.addOption(options.listFormats);
    parser.addOption(options.colourSpace);
    parser.addOption(options.contrast);
    parser.addOption(options.exportSlots);
    parser.addOption(options.importSlots);
    parser.addOption(options.aperture);
}

// Uses the last name, so an option with a short and a long name is quoted by the long one: help
// gives '--help', pick gives '--pick'.
QString Quoted(const QCommandLineOption &option)
{
    return QStringLiteral("'--") + option.names().constLast() + u'\'';
}

// The action the options ask for; two of them together are refused. Help, version and the list
// of formats win over any of them.
core::Result<Request::Action, QString> ActionOf(const QCommandLineParser &parser, const Options &options)
{
    // These three are checked before any conflict, so "--help --pick --convert" gives Help and not
    // an error.
    if (parser.isSet(options.help))
        return Request::Action::Help;
    if (parser.isSet(options.version))
        return Request::Action::Version;
    if (parser.isSet(options.listFormats))
        return Request::Action::ListFormats;
    // The conflict message names options in this table's order, not in command-line order: with
    // --contrast before --pick on the command line, it still reads "Give either '--pick' or
    // '--contrast'".
    const std::pair<const QCommandLineOption *, Request::Action> actions[] = {
        {&options.pick, Request::Action::Pick},
        {&options.convert, Request::Action::Convert},
        {&options.contrast, Request::Action::Contrast},
        {&options.exportSlots, Request::Action::ExportSlots},
        {&options.importSlots, Request::Action::ImportSlots},
    };
    const QCommandLineOption *chosenOption = nullptr;
    // Stays Window when none of the action options is set.
    Request::Action chosen = Request::Action::Window;
    for (const auto &[option, action] : actions) {
        if (!parser.isSet(*option))
            continue;
        // A second action option ends the search with an error at once, so a third is never looked
        // at.
        if (chosenOption)
            return Translated(QT_TRANSLATE_NOOP("CommandLine", "Give either %1 or %2, not both.")).arg(Quoted(*chosenOption), Quoted(*option));
        chosenOption = option;
        chosen = action;
    }
    // QCommandLineParser::value() returns the last value, so without this check "--convert red
    // --convert blue" would quietly convert blue. Only the chosen action's option is checked for
    // repeats here.
    if (chosenOption && parser.values(*chosenOption).size() > 1)
        return Translated(QT_TRANSLATE_NOOP("CommandLine", "The option %1 is given more than once.")).arg(Quoted(*chosenOption));
    return chosen;
}

// Joins every name in colour::FormNames in table order with ", ", for the unknown-format message.
QString FormatNameList()
{
    QStringList names;
    for (const colour::FormName &known : colour::FormNames)
        names.append(QString::fromLatin1(known.name.data(), qsizetype(known.name.size())));
    return names.join(QStringLiteral(", "));
}

core::Result<colour::Form, QString> FormNamed(const QString &name)
{
    if (const auto form = colour::FormNamed(name.toStdString()))
        return *form;
    return Translated(QT_TRANSLATE_NOOP("CommandLine", "Unknown format '%1': use one of %2.")).arg(name, FormatNameList());
}

// The output format from --format or --template, which only --pick and --convert take.
core::Result<OutputFormat, QString> OutputFormatOf(const QCommandLineParser &parser, const Options &options)
{
    // Starts as Hex with no template, which is what every action gets when neither option is
    // given.
    OutputFormat format;
    const bool formatSet = parser.isSet(options.format);
    const bool templateSet = parser.isSet(options.templateText);
    if (!formatSet && !templateSet)
        return format;
    // When both options are given, this message names --format.
    const QString option = formatSet ? QStringLiteral("--format") : QStringLiteral("--template");
    // Looks at the options rather than the chosen action. ActionOf has already refused --pick
    // together with --convert, so at most one of them is set here.
    if (!parser.isSet(options.pick) && !parser.isSet(options.convert))
        return Translated(QT_TRANSLATE_NOOP("CommandLine", "The option '%1' needs '--pick' or '--convert'.")).arg(option);
    if (formatSet && templateSet)
        return Translated(QT_TRANSLATE_NOOP("CommandLine", "Give either '--format' or '--template', not both."));
    if (formatSet) {
        const auto form = FormNamed(parser.value(options.format));
        if (!form)
            return form.error();
        format.form = *form;
        return format;
    }
    const std::string text = parser.value(options.templateText).toStdString();
    // Expands the template once for black and keeps only a failure, so an unknown placeholder is
    // reported before any pick or conversion. The expanded text itself is thrown away.
    if (const auto expanded = colour::ExpandTemplate(text, colour::Black); !expanded)
        return QString::fromStdString(expanded.error().reason);
    format.templateText = text;
    return format;
}

} // namespace

// Each step returns on its first failure, so only the first mistake on the command line is
// reported.
core::Result<Request, QString> ParseArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    const Options options;
    SetUp(parser, options);
    // parse() only checks the syntax: an unknown option or a missing value fails here with the
    // parser's own message. It does not act on --help itself, so ActionOf handles help.
    if (!parser.parse(arguments))
        return parser.errorText();
    const auto action = ActionOf(parser, options);
    if (!action)
        return action.error();
    Request request;
    request.action = *action;

    // Only --contrast takes an argument of its own: its second colour.
    QStringList positional = parser.positionalArguments();
    // The first colour is the option's value and the second is the first positional argument:
    // "--contrast #fff #000" gives "#fff" and "#000".
    if (parser.isSet(options.contrast)) {
        if (positional.isEmpty())
            return Translated(QT_TRANSLATE_NOOP("CommandLine", "The option '--contrast' needs two colours."));
        request.contrastColours = {parser.value(options.contrast), positional.takeFirst()};
    }
    // Whatever is left is refused; with "--contrast #fff #000 #123" the message names "#123".
    if (!positional.isEmpty())
        return Translated(QT_TRANSLATE_NOOP("CommandLine", "Unexpected argument '%1': the program opens no files.")).arg(positional.constFirst());
    if (parser.isSet(options.exportSlots)) {
        const auto format = colour::PaletteFormatNamed(parser.value(options.exportSlots).toStdString());
        if (!format)
            return Translated(QT_TRANSLATE_NOOP("CommandLine", "Unknown palette format '%1': use gpl, ase or css.")).arg(parser.value(options.exportSlots));
        request.paletteFormat = *format;
    }
    // value() of an unset option without a default is empty, so paletteFile stays empty unless
    // --import-slots is given. The same holds for colour below without --convert.
    request.paletteFile = parser.value(options.importSlots);

    const auto format = OutputFormatOf(parser, options);
    if (!format)
        return format.error();
    request.format = *format;
    request.colour = parser.value(options.convert);
    // The colour space is only allowed with --pick or with the window; each command in the loop
    // ends before any pick.
    if (parser.isSet(options.colourSpace)) {
        request.colourSpace = screenpick::PickedValuesNamed(parser.value(options.colourSpace));
        if (!request.colourSpace)
            return Translated(QT_TRANSLATE_NOOP("CommandLine", "Unknown colour space '%1': use device or srgb.")).arg(parser.value(options.colourSpace));
        // These end before any pick or window that the choice is for.
        for (const QCommandLineOption *option : {&options.convert, &options.contrast, &options.exportSlots, &options.importSlots})
            if (parser.isSet(*option))
                return Translated(QT_TRANSLATE_NOOP("CommandLine", "The option '--colour-space' cannot be given with %1.")).arg(Quoted(*option));
    }
    // Compares the exact text, so "03" or "3.0" is refused, and toInt() cannot fail on an accepted
    // value.
    if (parser.isSet(options.aperture)) {
        const QString side = parser.value(options.aperture);
        const QStringList allowed{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")};
        if (!allowed.contains(side))
            return Translated(QT_TRANSLATE_NOOP("CommandLine", "Unknown aperture '%1': use 1, 3, 5 or 7.")).arg(side);
        request.aperture = side.toInt();
    }
    return request;
}

// Builds its own parser from the same Options, so the help matches what ParseArguments accepts.
QString HelpText()
{
    QCommandLineParser parser;
    const Options options;
    SetUp(parser, options);
    return parser.helpText();
}

QString VersionText()
{
    // QStringLiteral needs PICKER_VERSION to be a string literal from pickerconfig.h; it is joined
    // to the name at run time.
    return QStringLiteral("Zorbel Color Picker ") + QStringLiteral(PICKER_VERSION);
}

} // namespace app
