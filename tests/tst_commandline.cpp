// The command line: parsing, the printed colour forms and the choice of display in the
// program's own code, then the built program run without a display for help, version, the list
// of formats, conversions, wrong command lines, every way of having no display that answers, a
// closed or full standard output, the contrast of two colours and the memory slots written out
// and read in.

#include "app/colortext.h"
#include "app/commandline.h"
#include "app/display.h"
#include "asebuilder.h"
#include "endedpipe.h"
#include "colour/palettefile.h"
#include "state/slotstore.h"
#include "testenvironment.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>

using app::OutputFormat;
using app::Request;
using Action = app::Request::Action;

using colour::Compose;
using colour::LongColor;
using Slots = std::array<LongColor, colour::SlotCount>;

// Registers the types that the data tables put in columns, so QTest::addColumn and QFETCH can
// carry them through QVariant; Slots is the std::array of colour::SlotCount colours that the slot
// tests compare.
Q_DECLARE_METATYPE(app::OutputFormat)
Q_DECLARE_METATYPE(app::Request::Action)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Slots)

namespace {

// An output format with the given form and no template, the shape the parser is expected to give
// when only --format (or nothing) is passed.
OutputFormat In(colour::Form form)
{
    return {form, std::nullopt};
}

// A template-driven output format: the form stays Hex beside the template, which is what the
// parser is expected to report when --template is given without --format.
OutputFormat ByTemplate(const char *text)
{
    return {colour::Form::Hex, std::string(text)};
}

// The environment of a process started from a console without any display.
QProcessEnvironment WithoutDisplay()
{
    // Starts from this process's own environment and removes only the three variables that name a
    // display or force a Qt platform; removing QT_QPA_PLATFORM too keeps a setting like offscreen
    // from making a display available.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// The outcome of one run of the built program; a default Run (exit code -1, empty texts) stands
// for a run that timed out or crashed, so any comparison with a real exit status fails.
struct Run {
    int exitCode = -1;
    QString output;
    QString errors;
    QByteArray bytes; // the output as written
};

// Where the program's standard output goes; ReaderGone is a pipe whose reader has ended.
enum class Output { Pipe, Closed, Full, ReaderGone };

// Starts the program at PICKER_PROGRAM with the given arguments and environment and waits for it;
// the output mode decides what file descriptor 1 is in the child before the program's code runs.
Run RunProgram(const QStringList &arguments, const QProcessEnvironment &environment, Output output = Output::Pipe)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    // /dev/full accepts the open but fails every write with ENOSPC, which is how the "No space
    // left on device" rows are produced; the child modifiers run after the fork and before exec,
    // so closing STDOUT_FILENO leaves the program with no descriptor 1 at all.
    if (output == Output::Full)
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
    else if (output == Output::Closed)
        program.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    else if (output == Output::ReaderGone)
        program.setChildProcessModifier(OutputToEndedPipe);
    program.start(QStringLiteral(PICKER_PROGRAM), arguments);
    // Waits at most 15 seconds; a program that hangs (for instance blocked on a FIFO) is killed
    // and reaped, and the empty Run makes the calling test fail on its exit code rather than wait
    // forever.
    if (!program.waitForFinished(15000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    // A crash or kill by a signal is reported the same way as a timeout, since exitCode() has no
    // meaning then.
    if (program.exitStatus() != QProcess::NormalExit)
        return {};
    // The output is read once and kept twice: raw for the binary Adobe export, whose NUL bytes
    // must survive, and decoded with the local 8-bit codec for the text comparisons.
    const QByteArray bytes = program.readAllStandardOutput();
    return {program.exitCode(), QString::fromLocal8Bit(bytes), QString::fromLocal8Bit(program.readAllStandardError()), bytes};
}

Run RunWithoutDisplay(const QStringList &arguments)
{
    return RunProgram(arguments, WithoutDisplay());
}

// The settings file that the program and every other instance keep the slots in.
QString SettingsFile()
{
    // The path of the settings file as QSettings would place it for this organisation and
    // application name; the tests read and write it as bytes to see exactly what the program
    // changed.
    return QSettings(QStringLiteral("ZorbelColorPicker"), QStringLiteral("ZorbelColorPicker")).fileName();
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // A file that is missing or cannot be opened reads as an empty array, so a before-and-after
    // comparison still works when no settings file exists yet.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    // Creates any missing parent folders first; the result is true only when the open succeeded
    // and every byte was written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool WriteSlots(const Slots &colors)
{
    // Writes the INI text by hand, keys Color0 to Color{SlotCount-1} with decimal values, so a
    // test can set the stored slots without going through the program's own store.
    QByteArray text = "[Slots]\n";
    for (int i = 0; i < colour::SlotCount; ++i)
        text += "Color" + QByteArray::number(i) + '=' + QByteArray::number(colors[std::size_t(i)]) + '\n';
    return WriteFile(SettingsFile(), text);
}

// The slots as the settings file holds them, read from its text; -1 for a slot it lacks.
Slots StoredSlots()
{
    Slots colors;
    colors.fill(-1);
    // MultilineOption makes ^ and $ match at every line, so each ColorN=value line is found on its
    // own; a value with anything but digits (a sign, letters, 0x) does not match and that slot
    // stays -1.
    static const QRegularExpression line(QStringLiteral("^Color(\\d+)=(\\d+)$"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &slot : line.globalMatch(QString::fromLatin1(FileBytes(SettingsFile())))) {
        // An index outside 0 to SlotCount-1 is ignored rather than written past the array.
        const int index = slot.captured(1).toInt();
        if (index >= 0 && index < colour::SlotCount)
            colors[std::size_t(index)] = slot.captured(2).toInt();
    }
    return colors;
}

// Turns the slots into one line of hex texts ("none" for -1), so a failing QCOMPARE prints which
// slot differs instead of an unprintable array.
QString Described(const Slots &colors)
{
    QStringList texts;
    for (const LongColor color : colors)
        texts << (color < 0 ? QStringLiteral("none") : QString::fromStdString(colour::HexText(color)));
    return texts.join(u' ');
}

Slots AllSlots(LongColor color)
{
    Slots colors;
    colors.fill(color);
    return colors;
}

// The expected gpl and css export texts list exactly these colours in this order, starting from
// slot 1.
const Slots SomeSlots = {
    colour::Black, colour::White, Compose(255, 128, 0), Compose(1, 2, 3), Compose(254, 253, 252), Compose(0, 0, 255),
    Compose(18, 52, 86), Compose(171, 205, 239), Compose(127, 127, 127), Compose(128, 128, 128), Compose(0, 255, 0),
};

// A GIMP palette of `count` colours: grey levels 10, 20, ...
QByteArray GreyPalette(int count)
{
    // For count 3 the colour lines are "10 10 10\tGrey", "20 20 20\tGrey" and "30 30 30\tGrey",
    // which import into slots 1 to 3 as grey 10, 20 and 30.
    QByteArray text = "GIMP Palette\nName: Greys\n#\n";
    for (int i = 1; i <= count; ++i)
        text += QByteArray::number(10 * i) + ' ' + QByteArray::number(10 * i) + ' ' + QByteArray::number(10 * i) + "\tGrey\n";
    return text;
}

QByteArray Bytes(const std::string &bytes)
{
    // The size is passed explicitly so the NUL bytes inside a built Adobe swatch file are kept;
    // the char pointer constructor alone would stop at the first NUL.
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// A Wayland socket whose compositor has gone: the file is there, nobody listens.
bool MakeStaleSocket(const QString &path)
{
    // encodeName gives the bytes the file system uses for the path; the length check keeps room
    // for the terminating NUL that memcpy copies with size + 1.
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file; closing the socket without listen or unlink leaves the file
    // behind with nothing accepting connections, so a client that connects to it is refused.
    const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    if (socket >= 0)
        ::close(socket);
    return bound;
}

} // namespace

// Declared here, at global scope, because the macro specialises a template in the global namespace
// and cannot appear inside the anonymous namespace that defines Output.
Q_DECLARE_METATYPE(Output)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void aperture_data();
    void aperture();
    void parses();
    void rejects_data();
    void rejects();
    void colourSpace_data();
    void colourSpace();
    void helpListsEveryOption();
    void printedColor_data();
    void printedColor();
    void chooseDisplay_data();
    void chooseDisplay();

    void programAnswersWithoutDisplay_data();
    void programAnswersWithoutDisplay();
    void programRejectsWithoutWindow_data();
    void programRejectsWithoutWindow();
    void programConverts_data();
    void programConverts();
    void programListsFormats();
    void unwritableOutputIsAnError_data();
    void unwritableOutputIsAnError();

    // QTest calls init before every test function, the ones declared above it included, so every
    // run of the program starts from an empty settings folder.
    void init();
    void parsesCommandsWithoutWindow_data();
    void parsesCommandsWithoutWindow();
    void printsContrast_data();
    void printsContrast();
    void refusesContrastOfNoColour_data();
    void refusesContrastOfNoColour();
    void exportsStoredSlots_data();
    void exportsStoredSlots();
    void exportOfDamagedSlotsSaysSo_data();
    void exportOfDamagedSlotsSaysSo();
    void exportThatCannotBeWrittenFails();
    void roundTripThroughFile_data();
    void roundTripThroughFile();
    void importsFirstColours_data();
    void importsFirstColours();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();
    void importThatCannotBeStoredFails();
    void runningInstanceFollowsImport();

private:
    // Created once for the test object and removed with it; the stale socket made inside it is
    // reused by every row that needs it.
    QTemporaryDir m_runtime; // XDG_RUNTIME_DIR of programs asked for a Wayland display
    TestEnvironment m_environment; // the settings of this program and of those it runs
};

// Rows with no --format expect the Hex default; a help flag decides the action even when --pick
// comes first.
void TestCommandLine::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<OutputFormat>("format");
    QTest::newRow("nothing") << QStringList{} << Action::Window << In(colour::Form::Hex);
    QTest::newRow("--help") << QStringList{"--help"} << Action::Help << In(colour::Form::Hex);
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << In(colour::Form::Hex);
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version << In(colour::Form::Hex);
    QTest::newRow("-v") << QStringList{"-v"} << Action::Version << In(colour::Form::Hex);
    QTest::newRow("help wins over pick") << QStringList{"--pick", "-h"} << Action::Help << In(colour::Form::Hex);
    QTest::newRow("--pick") << QStringList{"--pick"} << Action::Pick << In(colour::Form::Hex);
    QTest::newRow("hex") << QStringList{"--pick", "--format", "hex"} << Action::Pick << In(colour::Form::Hex);
    QTest::newRow("rgb") << QStringList{"--pick", "--format=rgb"} << Action::Pick << In(colour::Form::Rgb);
    QTest::newRow("decimal first") << QStringList{"--format", "decimal", "--pick"} << Action::Pick << In(colour::Form::Decimal);
    QTest::newRow("pick in oklch") << QStringList{"--pick", "--format", "oklch"} << Action::Pick << In(colour::Form::Oklch);
    QTest::newRow("pick by template") << QStringList{"--pick", "--template", "{r} {g}"} << Action::Pick << ByTemplate("{r} {g}");
    QTest::newRow("convert") << QStringList{"--convert", "red"} << Action::Convert << In(colour::Form::Hex);
    QTest::newRow("convert to c-hex") << QStringList{"--format=c-hex", "--convert=red"} << Action::Convert << In(colour::Form::CHex);
    QTest::newRow("convert by template") << QStringList{"--convert", "red", "--template", "{{{css-hex}}}"} << Action::Convert << ByTemplate("{{{css-hex}}}");
    QTest::newRow("list formats") << QStringList{"--list-formats"} << Action::ListFormats << In(colour::Form::Hex);
}

// Zero stands for an aperture not given; rows "1" and "7" show that --aperture is accepted without
// --pick as well.
void TestCommandLine::aperture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("aperture");
    QTest::newRow("not given") << QStringList{"--pick"} << 0;
    QTest::newRow("1") << QStringList{"--aperture", "1"} << 1;
    QTest::newRow("3 with pick") << QStringList{"--pick", "--aperture=3"} << 3;
    QTest::newRow("5") << QStringList{"--aperture", "5", "--pick", "--format", "rgb"} << 5;
    QTest::newRow("7") << QStringList{"--aperture=7"} << 7;
}

void TestCommandLine::aperture()
{
    QFETCH(QStringList, arguments);
    // The program name is prepended because ParseArguments takes the whole argument list with the
    // program name first; the request converts to false on failure and then carries error().
    const auto request = app::ParseArguments(QStringList{"zorbelcolorpicker"} + arguments);
    QVERIFY2(request, qPrintable(request ? QString() : request.error()));
    QTEST(request->aperture, "aperture");
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(OutputFormat, format);
    const auto request = app::ParseArguments(QStringList{"zorbelcolorpicker"} + arguments);
    QVERIFY2(request, qPrintable(request ? QString() : request.error()));
    QCOMPARE(request->action, action);
    QVERIFY(request->format == format);
}

// Each row pairs a command line with a piece of text its error must contain; "Qt's own option"
// shows that -platform is read as a cluster of single-letter options, whose unknown letters the
// message lists.
void TestCommandLine::rejects_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the message must name
    QTest::newRow("unknown long option") << QStringList{"--frobnicate"} << "frobnicate";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "'x'";
    QTest::newRow("Qt's own option") << QStringList{"-platform", "xcb"} << "Unknown options: p, l";
    QTest::newRow("file") << QStringList{"colours.txt"} << "colours.txt";
    QTest::newRow("file after pick") << QStringList{"--pick", "a.png"} << "a.png";
    QTest::newRow("unknown format") << QStringList{"--pick", "--format", "cmyk"} << "cmyk";
    QTest::newRow("format in capitals") << QStringList{"--pick", "--format", "HEX"} << "HEX";
    QTest::newRow("format without value") << QStringList{"--pick", "--format"} << "format";
    QTest::newRow("format without pick") << QStringList{"--format", "rgb"} << "needs '--pick' or '--convert'";
    // The row checks that a wrong --format lists all eleven format names in this order, the same
    // count that --list-formats prints.
    QTest::newRow("unknown format lists the names") << QStringList{"--convert", "red", "--format", "hsv"} << "hex, rgb, decimal, css-hex, css-rgb, css-rgb-legacy, css-hsl, css-hwb, oklab, oklch, c-hex";
    QTest::newRow("template without pick") << QStringList{"--template", "{hex}"} << "'--template' needs";
    QTest::newRow("unknown placeholder") << QStringList{"--pick", "--template", "{hsv}"} << "unknown placeholder {hsv}";
    QTest::newRow("format and template") << QStringList{"--pick", "--format", "hex", "--template", "{hex}"} << "not both";
    QTest::newRow("pick and convert") << QStringList{"--pick", "--convert", "red"} << "not both";
    QTest::newRow("convert without colour") << QStringList{"--convert"} << "convert";
    QTest::newRow("value on a flag") << QStringList{"--pick=yes"} << "pick";
    QTest::newRow("unknown colour space") << QStringList{"--colour-space", "adobe"} << "adobe";
    QTest::newRow("colour space in capitals") << QStringList{"--pick", "--colour-space=SRGB"} << "SRGB";
    QTest::newRow("colour space without value") << QStringList{"--colour-space"} << "colour-space";
    QTest::newRow("even aperture") << QStringList{"--aperture", "2"} << "'2'";
    QTest::newRow("aperture too large") << QStringList{"--aperture", "9"} << "1, 3, 5 or 7";
    QTest::newRow("aperture with sign") << QStringList{"--aperture", "+3"} << "'+3'";
    QTest::newRow("aperture without value") << QStringList{"--aperture"} << "aperture";
    QTest::newRow("two actions") << QStringList{"--pick", "--export-slots", "gpl"} << "'--pick' or '--export-slots', not both";
    QTest::newRow("export and import") << QStringList{"--import-slots", "a.gpl", "--export-slots", "ase"} << "'--export-slots' or '--import-slots'";
    QTest::newRow("contrast with one colour") << QStringList{"--contrast", "#fff"} << "two colours";
    QTest::newRow("contrast with three colours") << QStringList{"--contrast", "#fff", "#000", "red"} << "'red'";
    QTest::newRow("contrast without colours") << QStringList{"--contrast"} << "contrast";
    QTest::newRow("unknown palette format") << QStringList{"--export-slots", "aco"} << "'aco'";
    QTest::newRow("palette format in capitals") << QStringList{"--export-slots", "GPL"} << "'GPL'";
    QTest::newRow("export without format") << QStringList{"--export-slots"} << "export-slots";
    QTest::newRow("import without file") << QStringList{"--import-slots"} << "import-slots";
    QTest::newRow("import twice") << QStringList{"--import-slots", "a.gpl", "--import-slots", "b.gpl"} << "more than once";
    QTest::newRow("convert and contrast") << QStringList{"--convert", "red", "--contrast", "#fff", "#000"} << "'--convert' or '--contrast'";
    QTest::newRow("colour space with contrast") << QStringList{"--colour-space", "srgb", "--contrast", "#fff", "#000"} << "'--colour-space'";
    QTest::newRow("format with export") << QStringList{"--export-slots", "gpl", "--format", "rgb"} << "--pick";
}

void TestCommandLine::rejects()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const auto request = app::ParseArguments(QStringList{"zorbelcolorpicker"} + arguments);
    QVERIFY(!request);
    QVERIFY2(request.error().contains(named), qPrintable(request.error()));
    // Every parse error is a single line, so the program can print it after its name prefix and
    // keep stderr to a fixed number of lines.
    QVERIFY(!request.error().contains('\n'));
}

// The choice goes with a window run and with --pick alike; unset, the remembered one holds.
void TestCommandLine::colourSpace_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    // -1 in this column means the request must carry no colour space at all; any other value is
    // compared with the stored one cast to int.
    QTest::addColumn<int>("space"); // -1 unset, else screenpick::PickedValues
    QTest::newRow("unset") << QStringList{"--pick"} << Action::Pick << -1;
    QTest::newRow("srgb with pick") << QStringList{"--pick", "--colour-space", "srgb"} << Action::Pick
                                    << int(screenpick::PickedValues::Srgb);
    QTest::newRow("device for the window") << QStringList{"--colour-space=device"} << Action::Window
                                           << int(screenpick::PickedValues::AsOnScreen);
    QTest::newRow("srgb before pick") << QStringList{"--colour-space", "srgb", "--pick", "--format", "rgb"} << Action::Pick
                                      << int(screenpick::PickedValues::Srgb);
}

void TestCommandLine::colourSpace()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(int, space);
    const auto request = app::ParseArguments(QStringList{"zorbelcolorpicker"} + arguments);
    QVERIFY2(request, request ? "" : qPrintable(request.error()));
    QCOMPARE(request->action, action);
    QCOMPARE(request->colourSpace.has_value(), space >= 0);
    if (request->colourSpace)
        QCOMPARE(int(*request->colourSpace), space);
}

void TestCommandLine::helpListsEveryOption()
{
    // Each listed piece must appear somewhere in the help text, option names and the value names
    // of formats, spaces and palette formats alike.
    const QString help = app::HelpText();
    for (const char *option : {"-h, --help", "-v, --version", "--pick", "--format <format>", "hex", "rgb", "decimal",
                               "--colour-space <space>", "device", "srgb", "--convert <colour>", "--template <text>",
                               "--list-formats", "css-rgb-legacy", "oklch", "c-hex", "--contrast <colour> <colour>",
                               "--export-slots <format>", "gpl", "ase", "css", "--import-slots <file>", "--aperture <pixels>"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY(!help.contains("--help-all")); // Qt's options are not accepted, so not listed
    QCOMPARE(app::VersionText(), QStringLiteral("Zorbel Color Picker 1.0.0"));
}

void TestCommandLine::printedColor_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<QString>("printed");
    // Compose takes red, green and blue; the decimal rows below show that red goes in the lowest
    // byte.
    const int orange = colour::Compose(255, 128, 0);
    const int dark = colour::Compose(10, 11, 12);
    QTest::newRow("hex") << orange << In(colour::Form::Hex) << "#FF8000";
    QTest::newRow("hex padded, upper case") << colour::Compose(10, 171, 12) << In(colour::Form::Hex) << "#0AAB0C";
    QTest::newRow("rgb") << orange << In(colour::Form::Rgb) << "255,128,0";
    // 255 + 128 × 256 = 33023, red weighing least.
    QTest::newRow("decimal") << orange << In(colour::Form::Decimal) << "33023";
    // 10 + 11 × 256 + 12 × 65536 = 789258, blue weighing most.
    QTest::newRow("decimal, blue weighs most") << dark << In(colour::Form::Decimal) << "789258";
    QTest::newRow("black rgb") << 0 << In(colour::Form::Rgb) << "0,0,0";
    QTest::newRow("white decimal") << colour::White << In(colour::Form::Decimal) << "16777215";
    QTest::newRow("css-hsl") << orange << In(colour::Form::CssHsl) << "hsl(30 100% 50%)";
    // The template's {css-hex} gives lower-case hex while the Hex form gives upper case.
    QTest::newRow("template") << orange << ByTemplate("{r};{g};{b} {css-hex}") << "255;128;0 #ff8000";
}

void TestCommandLine::printedColor()
{
    QFETCH(int, color);
    QFETCH(OutputFormat, format);
    QFETCH(QString, printed);
    QCOMPARE(QString::fromStdString(app::PrintedColor(color, format)), printed);
}

// Each row gives DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, the names whose servers answer a
// probe, whether a display is available and the platform chosen; an empty chosen platform leaves
// the choice to Qt.
void TestCommandLine::chooseDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("answering"); // the displays whose servers answer
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("chosen");
    const QStringList both{":0", "wayland-0"};
    QTest::newRow("nothing") << "" << "" << "" << both << false << "";
    QTest::newRow("X11") << ":0" << "" << "" << both << true << "xcb";
    QTest::newRow("X11 not answering") << ":189" << "" << "" << both << false << "";
    QTest::newRow("Wayland") << "" << "wayland-0" << "" << both << true << "wayland";
    QTest::newRow("Wayland not answering") << "" << "wayland-1" << "" << both << false << "";
    QTest::newRow("both: Qt chooses") << ":0" << "wayland-0" << "" << both << true << "";
    QTest::newRow("dead Wayland beside X11") << ":0" << "wayland-1" << "" << both << true << "xcb";
    QTest::newRow("dead X11 beside Wayland") << ":1" << "wayland-0" << "" << both << true << "wayland";
    QTest::newRow("neither answers") << ":1" << "wayland-1" << "" << both << false << "";
    QTest::newRow("xcb asked, no X server") << "" << "wayland-0" << "xcb" << both << false << "";
    QTest::newRow("xcb asked with options") << ":0" << "" << "xcb:nomitshm" << both << true << "";
    QTest::newRow("xcb asked, X11 not answering") << ":0" << "" << "xcb" << QStringList{"wayland-0"} << false << "";
    QTest::newRow("wayland asked, only X11") << ":0" << "" << "wayland" << QStringList{":0"} << false << "";
    // An empty WAYLAND_DISPLAY is still probed, by its empty name; here that name answers, so the
    // wayland platform is available.
    QTest::newRow("wayland asked, its default answers") << "" << "" << "wayland" << QStringList{""} << true << "";
    QTest::newRow("wayland-egl") << "" << "wayland-0" << "wayland-egl" << both << true << "";
    QTest::newRow("wayland asked, compositor gone") << "" << "wayland-1" << "wayland" << both << false << "";
    QTest::newRow("fallback list") << ":0" << "" << "wayland;xcb" << both << true << "";
    QTest::newRow("fallback list, none there") << "" << "" << "wayland;xcb" << QStringList{":0"} << false << "";
    QTest::newRow("fallback list, none answers") << ":1" << "wayland-1" << "wayland;xcb" << both << false << "";
    // offscreen and minimal count as available with no server answering.
    QTest::newRow("offscreen") << "" << "" << "offscreen" << QStringList{} << true << "";
    QTest::newRow("minimal") << "" << "" << "minimal" << QStringList{} << true << "";
}

void TestCommandLine::chooseDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, platform);
    QFETCH(QStringList, answering);
    QFETCH(bool, available);
    QFETCH(QString, chosen);
    // One probe serves for X11 and Wayland alike: it answers for any name in the row's list, and
    // the X names (":0") and Wayland names ("wayland-0") never overlap.
    const auto answers = [&answering](const std::string &name) { return answering.contains(QString::fromStdString(name)); };
    const app::DisplayChoice choice = app::ChooseDisplay({display.toStdString(), wayland.toStdString(), platform.toStdString()},
                                                         {answers, answers});
    QCOMPARE(choice.available, available);
    QCOMPARE(QString::fromStdString(choice.platform), chosen);
}

void TestCommandLine::programAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::newRow("--help") << QStringList{"--help"} << "--format <format>";
    // PICKER_PROGRAM is a string literal, so it joins the surrounding literals; the usage line
    // must name the program by the path it was started with.
    QTest::newRow("--help names the program") << QStringList{"--help"} << "Usage: " PICKER_PROGRAM " [options]\n";
    QTest::newRow("-h") << QStringList{"-h"} << "--pick";
    QTest::newRow("--version") << QStringList{"--version"} << "Zorbel Color Picker 1.0.0\n";
    QTest::newRow("-v") << QStringList{"-v"} << "Zorbel Color Picker 1.0.0\n";
}

void TestCommandLine::programAnswersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    const Run run = RunProgram(arguments, WithoutDisplay());
    QCOMPARE(run.exitCode, int(app::ExitSuccess));
    QVERIFY2(run.output.contains(output), qPrintable(run.output));
    // Help and version must write nothing to stderr, not even Qt's complaint about a missing
    // display.
    QCOMPARE(run.errors, QString());
}

void TestCommandLine::programRejectsWithoutWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=value, added to one without a display
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // The statuses are taken from app so each row states which kind of failure it expects.
    const int usage = app::ExitUsage;
    const int noDisplay = app::ExitNoDisplay;
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << QStringList{} << usage << "Unknown option 'frobnicate'";
    QTest::newRow("file") << QStringList{"picture.png"} << QStringList{} << usage << "'picture.png'";
    QTest::newRow("unknown format") << QStringList{"--pick", "--format", "hsv"} << QStringList{} << usage << "'hsv'";
    QTest::newRow("no display for the window") << QStringList{} << QStringList{} << noDisplay << "no display";
    QTest::newRow("no display for the pick") << QStringList{"--pick"} << QStringList{} << noDisplay << "no display";

    // Named, but not there: Qt would abort.
    QTest::newRow("X server that does not answer")
        << QStringList{"--pick"} << QStringList{"DISPLAY=:189"} << noDisplay << "no display";
    QTest::newRow("X server that does not answer, window")
        << QStringList{} << QStringList{"DISPLAY=:189"} << noDisplay << "no display";
    QTest::newRow("Wayland socket that is not there")
        << QStringList{"--pick"} << QStringList{"WAYLAND_DISPLAY=zorbel-none"} << noDisplay << "no display";
    QTest::newRow("Wayland socket of a compositor gone")
        << QStringList{"--pick"} << QStringList{"WAYLAND_DISPLAY=zorbel-stale"} << noDisplay << "no display";
    QTest::newRow("Wayland socket by a path that is not there")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=/nonexistent/wayland-0"} << noDisplay << "no display";
    QTest::newRow("wayland platform without a compositor")
        << QStringList{"--pick"} << QStringList{"QT_QPA_PLATFORM=wayland"} << noDisplay << "no display";
    QTest::newRow("Wayland session, neither display answers")
        << QStringList{"--pick"} << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=zorbel-stale", "DISPLAY=:189"}
        << noDisplay << "no display";
    QTest::newRow("platform list, neither answers")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=zorbel-none", "DISPLAY=:189"}
        << noDisplay << "no display";
}

void TestCommandLine::programRejectsWithoutWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QVERIFY(m_runtime.isValid());
    // Wayland clients look up a bare WAYLAND_DISPLAY name in XDG_RUNTIME_DIR, so "zorbel-stale"
    // reaches the stale socket made here while "zorbel-none" reaches nothing.
    const QString stale = m_runtime.path() + "/zorbel-stale";
    // The socket is made only once; later rows find the file already there.
    QVERIFY(QFile::exists(stale) || MakeStaleSocket(stale));
    QProcessEnvironment started = WithoutDisplay();
    started.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    for (const QString &variable : environment)
        started.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    const Run run = RunProgram(arguments, started);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.output, QString());
    // Every failure line starts with the program's name followed by a colon and a space.
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: "), qPrintable(run.errors));
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    // For a missing display the program must answer with its own single line instead of letting Qt
    // abort with its multi-line message.
    if (exitCode == app::ExitNoDisplay)
        QCOMPARE(run.errors.count('\n'), 1); // one line, not Qt's abort message
}

void TestCommandLine::unwritableOutputIsAnError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Output>("output");
    QTest::addColumn<QString>("message");
    // A closed output is found before the display is looked for: the pick fails at once.
    QTest::newRow("pick, output closed") << QStringList{"--pick"} << Output::Closed << "standard output is closed";
    // Version and help fail the same way as the pick when descriptor 1 is closed; the message
    // differs between "printed" (help, version, format list) and "written" (conversion, contrast).
    QTest::newRow("version, output closed") << QStringList{"--version"} << Output::Closed << "standard output is closed";
    QTest::newRow("help, output closed") << QStringList{"-h"} << Output::Closed << "standard output is closed";
    QTest::newRow("version, output full") << QStringList{"-v"} << Output::Full << "could not be printed: No space left on device";
    QTest::newRow("help, output full") << QStringList{"--help"} << Output::Full << "could not be printed: No space left on device";
    QTest::newRow("format list, output full") << QStringList{"--list-formats"} << Output::Full << "could not be printed: No space left on device";
    QTest::newRow("conversion, output full") << QStringList{"--convert", "red"} << Output::Full << "could not be written: No space left on device";
    QTest::newRow("contrast, output full") << QStringList{"--contrast", "#fff", "#000"} << Output::Full << "could not be written: No space left on device";
    QTest::newRow("conversion, output closed") << QStringList{"--convert", "red"} << Output::Closed << "standard output is closed";
    // A reader that has gone, as `| head -c0` leaves it: the write fails, the program does not die.
    QTest::newRow("version, reader gone") << QStringList{"--version"} << Output::ReaderGone << "could not be printed: Broken pipe";
    QTest::newRow("conversion, reader gone") << QStringList{"--convert", "red"} << Output::ReaderGone << "could not be written: Broken pipe";
    QTest::newRow("contrast, reader gone") << QStringList{"--contrast", "#fff", "#000"} << Output::ReaderGone << "could not be written: Broken pipe";
    // The export's wording is "written out", distinct from the other two messages.
    QTest::newRow("export, reader gone") << QStringList{"--export-slots", "css"} << Output::ReaderGone << "could not be written out: Broken pipe";
}

void TestCommandLine::unwritableOutputIsAnError()
{
    QFETCH(QStringList, arguments);
    QFETCH(Output, output);
    QFETCH(QString, message);
    const Run run = RunProgram(arguments, WithoutDisplay(), output);
    // Every unwritable output ends with the no-output status, whatever the action, and with
    // exactly one stderr line.
    QCOMPARE(run.exitCode, int(app::ExitNoOutput));
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: "), qPrintable(run.errors));
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    QCOMPARE(run.errors.count('\n'), 1);
}

void TestCommandLine::programConverts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    // An empty errors value means stderr must be completely empty; any other value must be
    // contained in it.
    QTest::addColumn<QString>("errors"); // what stderr must contain; empty for nothing at all
    const int ok = app::ExitSuccess;
    const int usage = app::ExitUsage;
    QTest::newRow("hex by default") << QStringList{"--convert", "rgb(51 102 153)"} << ok << "#336699\n" << "";
    QTest::newRow("to css-hsl") << QStringList{"--convert", "#336699", "--format", "css-hsl"} << ok << "hsl(210 50% 40%)\n" << "";
    QTest::newRow("from oklch to R,G,B") << QStringList{"--convert", "oklch(49.931% 0.099 250.433)", "--format", "rgb"} << ok << "51,102,153\n" << "";
    // 51 + 102 × 256 + 153 × 65536 = 10053171, so the decimal input reads back as 51, 102, 153.
    QTest::newRow("decimal in") << QStringList{"--convert", "10053171", "--format", "css-rgb-legacy"} << ok << "rgb(51, 102, 153)\n" << "";
    QTest::newRow("named") << QStringList{"--convert", "RebeccaPurple", "--format", "c-hex"} << ok << "0x663399\n" << "";
    QTest::newRow("template") << QStringList{"--convert", "#336699", "--template", "{r} {g} {b} {{x}}"} << ok << "51 102 153 {x}\n" << "";
    QTest::newRow("alpha dropped with a note") << QStringList{"--convert", "rgb(51 102 153 / 0.5)"} << ok << "#336699\n"
                                               << "zorbelcolorpicker: note: alpha 0.5 dropped";
    QTest::newRow("gamut mapped with a note") << QStringList{"--convert", "color(display-p3 0 1 0)", "--format", "css-hex"} << ok
                                              << "#00fb29\n" << "gamut mapping";
    // A hex text without '#' is refused with the usage status, and the message offers the '#'
    // form.
    QTest::newRow("bare hex") << QStringList{"--convert", "3366cc"} << usage << "" << "did you mean '#3366cc'?";
    QTest::newRow("no colour") << QStringList{"--convert", "bogus"} << usage << "" << "'bogus' is no CSS colour name";
    // The newline in the argument is shown as a space, so the message stays on one line.
    QTest::newRow("no colour over two lines") << QStringList{"--convert", "bo\ngus"} << usage << "" << "'bo gus' is not a colour";
    QTest::newRow("unknown format") << QStringList{"--convert", "red", "--format", "hsv"} << usage << "" << "css-hwb";
    QTest::newRow("unknown placeholder") << QStringList{"--convert", "red", "--template", "{nope}"} << usage << "" << "{nope}";
}

// --convert needs no display: the program runs without one.
void TestCommandLine::programConverts()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    const Run run = RunProgram(arguments, WithoutDisplay());
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.output, output);
    if (errors.isEmpty()) {
        QCOMPARE(run.errors, QString());
        return;
    }
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: "), qPrintable(run.errors));
    QVERIFY2(run.errors.contains(errors), qPrintable(run.errors));
    // A conversion says everything in one line; a wrong command line adds the hint to --help.
    const bool wrongCommandLine = run.errors.contains(QStringLiteral("--help' for the options"));
    // A conversion failure is one line; a wrong command line is two, the error and the hint
    // pointing to --help.
    QCOMPARE(run.errors.count('\n'), wrongCommandLine ? 2 : 1);
}

void TestCommandLine::programListsFormats()
{
    const Run run = RunProgram({"--list-formats"}, WithoutDisplay());
    QCOMPARE(run.exitCode, int(app::ExitSuccess));
    QCOMPARE(run.errors, QString());
    const QStringList lines = run.output.split('\n', Qt::SkipEmptyParts);
    // One line per format, eleven in all; each format name is padded to 16 columns and followed by
    // #336699 in that form, for example "hex" and 13 spaces, or "css-rgb-legacy" and 2.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.first(), QStringLiteral("hex             #336699"));
    QVERIFY(lines.contains(QStringLiteral("css-rgb-legacy  rgb(51, 102, 153)")));
    QVERIFY(lines.contains(QStringLiteral("oklch           oklch(49.931% 0.099 250.433)")));
    QCOMPARE(lines.last(), QStringLiteral("c-hex           0x336699"));
}

// Every test starts without a settings file.
void TestCommandLine::init()
{
    // Removing the folder and then making it again leaves it there but empty, so SettingsFile()
    // does not exist until a test writes it.
    QDir(m_environment.settingsFolder()).removeRecursively();
    QDir().mkpath(m_environment.settingsFolder());
}

void TestCommandLine::parsesCommandsWithoutWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<int>("format"); // colour::PaletteFormat
    QTest::addColumn<QString>("file");
    // Rows that give no palette format expect the Gpl default, so the request's paletteFormat is
    // compared with it in every row.
    const int gpl = int(colour::PaletteFormat::Gpl);
    QTest::newRow("contrast") << QStringList{"--contrast", "#fff", "black"} << Action::Contrast << QStringList{"#fff", "black"} << gpl << "";
    QTest::newRow("contrast with =") << QStringList{"--contrast=rgb(0 0 0)", "hsl(0 0% 100%)"} << Action::Contrast
                                     << QStringList{"rgb(0 0 0)", "hsl(0 0% 100%)"} << gpl << "";
    // "--" ends the options, so "-x" is taken as the second colour rather than as an unknown
    // option.
    QTest::newRow("second colour after --") << QStringList{"--contrast", "#fff", "--", "-x"} << Action::Contrast
                                            << QStringList{"#fff", "-x"} << gpl << "";
    QTest::newRow("export gpl") << QStringList{"--export-slots", "gpl"} << Action::ExportSlots << QStringList{} << gpl << "";
    QTest::newRow("export ase") << QStringList{"--export-slots=ase"} << Action::ExportSlots << QStringList{}
                                << int(colour::PaletteFormat::Ase) << "";
    QTest::newRow("export css") << QStringList{"--export-slots", "css"} << Action::ExportSlots << QStringList{}
                                << int(colour::PaletteFormat::Css) << "";
    QTest::newRow("import") << QStringList{"--import-slots", "my slots.ase"} << Action::ImportSlots << QStringList{} << gpl << "my slots.ase";
    // --help decides the action even after --import-slots, while the file name is still recorded.
    QTest::newRow("help wins") << QStringList{"--import-slots", "a.gpl", "--help"} << Action::Help << QStringList{} << gpl << "a.gpl";
}

void TestCommandLine::parsesCommandsWithoutWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QStringList, colours);
    QFETCH(int, format);
    QFETCH(QString, file);
    const auto request = app::ParseArguments(QStringList{"zorbelcolorpicker"} + arguments);
    QVERIFY2(request, request ? "" : qPrintable(request.error()));
    QCOMPARE(request->action, action);
    QCOMPARE(request->contrastColours, colours);
    QCOMPARE(int(request->paletteFormat), format);
    QCOMPARE(request->paletteFile, file);
}

// The whole output, in any form the colours come in; the ratio is rounded down, so 4.4996 is
// 4.49 and fails AA while 4.5003 passes it.
void TestCommandLine::printsContrast_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("output");
    // The five lines that follow the ratio, in this fixed order; a colour pair either passes or
    // fails each one.
    const QString allPass = "AA normal text: pass\nAAA normal text: pass\nAA large text: pass\nAAA large text: pass\ngraphics 3:1: pass\n";
    const QString allFail = "AA normal text: fail\nAAA normal text: fail\nAA large text: fail\nAAA large text: fail\ngraphics 3:1: fail\n";
    QTest::newRow("black on white") << "#000" << "white" << "21.00:1\n" + allPass;
    QTest::newRow("white on black") << "0xffffff" << "0,0,0" << "21.00:1\n" + allPass;
    QTest::newRow("equal colours") << "rgb(51 102 153)" << "#336699" << "1.00:1\n" + allFail;
    // 4.47 passes the large-text AA line and the 3:1 graphics line but fails AA normal and AAA
    // large, which 4.54 in the next row passes.
    QTest::newRow("grey 119 on white") << "#777" << "16777215" << "4.47:1\nAA normal text: fail\nAAA normal text: fail\n"
                                                                 "AA large text: pass\nAAA large text: fail\ngraphics 3:1: pass\n";
    QTest::newRow("grey 118 on white") << "rgb(118, 118, 118)" << "hsl(0 0% 100%)" << "4.54:1\nAA normal text: pass\nAAA normal text: fail\n"
                                                                                "AA large text: pass\nAAA large text: pass\ngraphics 3:1: pass\n";
    QTest::newRow("just below 4.5") << "121,120,0" << "black" << "4.49:1\nAA normal text: fail\nAAA normal text: fail\n"
                                                                 "AA large text: pass\nAAA large text: fail\ngraphics 3:1: pass\n";
    // The ratio here is just over 4.5 and, rounded down, prints as 4.50 and passes AA normal text.
    QTest::newRow("just above 4.5") << "black" << "rgb(40 134 0)" << "4.50:1\nAA normal text: pass\nAAA normal text: fail\n"
                                                                     "AA large text: pass\nAAA large text: pass\ngraphics 3:1: pass\n";
    // 2.99 fails even the 3:1 lines, while 3.00 in the next row passes AA large text and graphics.
    QTest::newRow("just below 3") << "#884900" << "#000000" << "2.99:1\n" + allFail;
    QTest::newRow("just above 3") << "#b11800" << "#000000" << "3.00:1\nAA normal text: fail\nAAA normal text: fail\n"
                                                               "AA large text: pass\nAAA large text: fail\ngraphics 3:1: pass\n";
}

void TestCommandLine::printsContrast()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, output);
    const Run run = RunWithoutDisplay({"--contrast", first, second});
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, int(app::ExitSuccess));
    QCOMPARE(run.output, output);
}

// A text that is no colour exits with the usage status and says which colour; a colour read
// with a loss (its alpha) is measured as read, with a note on stderr alone.
void TestCommandLine::refusesContrastOfNoColour_data()
{
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QString>("output");
    QTest::newRow("first") << QStringList{"nosuchcolour", "#fff"} << int(app::ExitUsage) << "the first colour" << "";
    QTest::newRow("second") << QStringList{"#fff", "#12345"} << int(app::ExitUsage) << "the second colour" << "";
    QTest::newRow("bare hex") << QStringList{"#fff", "3366cc"} << int(app::ExitUsage) << "#3366cc" << "";
    // An empty text is refused as the first colour, like any text that is no colour.
    QTest::newRow("empty") << QStringList{"", "#fff"} << int(app::ExitUsage) << "the first colour" << "";
    // The alpha is dropped and the black is measured as opaque, giving the full 21:1, with one
    // note on stderr and the status still success.
    QTest::newRow("alpha dropped") << QStringList{"rgb(0 0 0 / 50%)", "white"} << int(app::ExitSuccess) << "alpha"
                                   << "21.00:1\nAA normal text: pass\nAAA normal text: pass\nAA large text: pass\n"
                                      "AAA large text: pass\ngraphics 3:1: pass\n";
}

void TestCommandLine::refusesContrastOfNoColour()
{
    QFETCH(QStringList, colours);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);
    QFETCH(QString, output);
    const Run run = RunWithoutDisplay(QStringList{"--contrast"} + colours);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.output, output);
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: ") && run.errors.contains(errors), qPrintable(run.errors));
    QCOMPARE(run.errors.count('\n'), 1);
}

void TestCommandLine::exportsStoredSlots_data()
{
    QTest::addColumn<QString>("format");
    // When false no settings file is written, so every slot reads as white and, as the last check
    // shows, no file is created by the export.
    QTest::addColumn<bool>("stored"); // else no settings file: every slot white
    QTest::addColumn<QString>("output");
    // The header's four lines, then "  0   0   0\tSlot 1\n" and ten more lines.
    QTest::newRow("gpl") << "gpl" << true
                         << "GIMP Palette\nName: Zorbel Color Picker slots\nColumns: 11\n#\n"
                            "  0   0   0\tSlot 1\n255 255 255\tSlot 2\n255 128   0\tSlot 3\n  1   2   3\tSlot 4\n"
                            "254 253 252\tSlot 5\n  0   0 255\tSlot 6\n 18  52  86\tSlot 7\n171 205 239\tSlot 8\n"
                            "127 127 127\tSlot 9\n128 128 128\tSlot 10\n  0 255   0\tSlot 11\n";
    QTest::newRow("css") << "css" << true
                         << ":root {\n  --slot-1: #000000;\n  --slot-2: #ffffff;\n  --slot-3: #ff8000;\n  --slot-4: #010203;\n"
                            "  --slot-5: #fefdfc;\n  --slot-6: #0000ff;\n  --slot-7: #123456;\n  --slot-8: #abcdef;\n"
                            "  --slot-9: #7f7f7f;\n  --slot-10: #808080;\n  --slot-11: #00ff00;\n}\n";
    QTest::newRow("css, nothing stored yet") << "css" << false
                                             << ":root {\n  --slot-1: #ffffff;\n  --slot-2: #ffffff;\n  --slot-3: #ffffff;\n"
                                                "  --slot-4: #ffffff;\n  --slot-5: #ffffff;\n  --slot-6: #ffffff;\n"
                                                "  --slot-7: #ffffff;\n  --slot-8: #ffffff;\n  --slot-9: #ffffff;\n"
                                                "  --slot-10: #ffffff;\n  --slot-11: #ffffff;\n}\n";
}

void TestCommandLine::exportsStoredSlots()
{
    QFETCH(QString, format);
    QFETCH(bool, stored);
    QFETCH(QString, output);
    if (stored)
        QVERIFY(WriteSlots(SomeSlots));
    // Taken before the run, empty when no file exists, so the comparison after the run covers both
    // cases.
    const QByteArray before = FileBytes(SettingsFile());
    const Run run = RunWithoutDisplay({"--export-slots", format});
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, int(app::ExitSuccess));
    QCOMPARE(run.output, output);
    QCOMPARE(FileBytes(SettingsFile()), before); // written out, never written back
    QCOMPARE(QFileInfo::exists(SettingsFile()), stored);
}

// Slots that cannot be read go out as white, and stderr says which; the file stays as it is.
void TestCommandLine::exportOfDamagedSlotsSaysSo_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("note");
    const QString twoRead = ":root {\n  --slot-1: #ffffff;\n  --slot-2: #0000ff;\n  --slot-3: #ffffff;\n  --slot-4: #ffffff;\n"
                            "  --slot-5: #ffffff;\n  --slot-6: #ffffff;\n  --slot-7: #ffffff;\n  --slot-8: #ffffff;\n"
                            "  --slot-9: #ffffff;\n  --slot-10: #ffffff;\n  --slot-11: #000000;\n}\n";
    // Color0 holds "abc", so slot 1 goes out white and is named; Color1 = 16711680 = 255 × 65536
    // is blue with red in the low byte; Color10 = 0 is black; the slots with no key at all go out
    // white with no note.
    QTest::newRow("one slot") << QByteArray("[Slots]\nColor0=abc\nColor1=16711680\nColor10=0\n") << twoRead
                              << "note: slot 1 holds a value that is no colour and is written out as white.";
    // A negative value and a 0x value are both refused, in slots 1 and 4 counted from one.
    QTest::newRow("two slots") << QByteArray("[Slots]\nColor0=-5\nColor1=16711680\nColor3=0x10\nColor10=0\n") << twoRead
                               << "note: slots 1, 4 hold values that are no colour and are written out as white.";
    // The length 16 takes the 15 written characters and the literal's closing NUL; the file as a
    // whole cannot be parsed, so every slot goes out white with the other note.
    QTest::newRow("unparseable file") << QByteArray("\x01\x02[[[\n=\n[Slots\n", 16)
                                      << ":root {\n  --slot-1: #ffffff;\n  --slot-2: #ffffff;\n  --slot-3: #ffffff;\n"
                                         "  --slot-4: #ffffff;\n  --slot-5: #ffffff;\n  --slot-6: #ffffff;\n"
                                         "  --slot-7: #ffffff;\n  --slot-8: #ffffff;\n  --slot-9: #ffffff;\n"
                                         "  --slot-10: #ffffff;\n  --slot-11: #ffffff;\n}\n"
                                      << "could not be read, so the slots are written out as white.";
}

void TestCommandLine::exportOfDamagedSlotsSaysSo()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, output);
    QFETCH(QString, note);
    QVERIFY(WriteFile(SettingsFile(), contents));
    const Run run = RunWithoutDisplay({"--export-slots", "css"});
    QCOMPARE(run.exitCode, int(app::ExitSuccess));
    QCOMPARE(run.output, output);
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: ") && run.errors.contains(note), qPrintable(run.errors));
    QCOMPARE(run.errors.count('\n'), 1);
    // The damaged file is left byte for byte as it was.
    QCOMPARE(FileBytes(SettingsFile()), contents);
}

// Standard output that takes nothing (a full disk) is an error, not a silent success.
void TestCommandLine::exportThatCannotBeWrittenFails()
{
    // The test is skipped rather than failed where /dev/full cannot be written.
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        QSKIP("This system has no /dev/full to stand for a full disk.");
    QVERIFY(WriteSlots(SomeSlots));
    const Run run = RunProgram({"--export-slots", "gpl"}, WithoutDisplay(), Output::Full);
    QCOMPARE(run.exitCode, int(app::ExitNoOutput));
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: ") && run.errors.contains("could not be written"), qPrintable(run.errors));
}

// Slots written out and read back in, through a file, as another user's program would pass
// them: the Adobe file byte for byte with its NUL bytes, the colours all eleven.
void TestCommandLine::roundTripThroughFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<int>("size");
    // The header's four lines, then "  0   0   0\tSlot 1\n" and ten more lines.
    QTest::newRow("gpl") << "gpl" << QByteArray("GIMP Palette\nName: Zorbel Color Picker slots\n") << 59 + 9 * 19 + 2 * 20;
    // "ASEF", version 1.0, 11 blocks; each swatch 6 bytes of block head, the name's length and
    // UTF-16 text with its NUL ("Slot 1": 14 bytes), "RGB ", three floats and the colour type.
    QTest::newRow("ase") << "ase" << QByteArray("ASEF\0\1\0\0\0\0\0\x0b\0\1\0\0\0\x22\0\7\0S\0l\0o\0t\0 \0" "1\0\0RGB ", 38)
                         << 12 + 9 * 40 + 2 * 42;
}

void TestCommandLine::roundTripThroughFile()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, start);
    QFETCH(int, size);
    QVERIFY(WriteSlots(SomeSlots));
    const Run exported = RunWithoutDisplay({"--export-slots", format});
    QCOMPARE(exported.exitCode, int(app::ExitSuccess));
    QCOMPARE(exported.bytes.left(start.size()), start);
    QCOMPARE(exported.bytes.size(), size);

    // The file name carries the format's extension; importsFirstColours shows that the import does
    // not depend on it.
    const QString file = m_environment.root() + "/slots." + format;
    QVERIFY(WriteFile(file, exported.bytes));
    // Every slot is set to grey 9 before the import, so a slot the import failed to write would
    // show up as 090909 in the comparison.
    QVERIFY(WriteSlots(AllSlots(Compose(9, 9, 9))));
    const Run imported = RunWithoutDisplay({"--import-slots", file});
    QCOMPARE(imported.errors, QString());
    QCOMPARE(imported.exitCode, int(app::ExitSuccess));
    QCOMPARE(imported.output, QString("Stored 11 colours.\n"));
    QCOMPARE(Described(StoredSlots()), Described(SomeSlots));
}

// The file's first colours go to slots 1, 2, ...; the others keep theirs; what was converted,
// skipped or kept is said on stderr.
void TestCommandLine::importsFirstColours_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<Slots>("expected");
    const LongColor kept = Compose(9, 9, 9);
    // Builds the expected slots: the given colours from slot 1 on, grey 9 in every slot after
    // them, the value each test stores before importing.
    auto slotsWith = [kept](std::initializer_list<LongColor> first) {
        Slots colors = AllSlots(kept);
        std::copy(first.begin(), first.end(), colors.begin());
        return colors;
    };
    // CRLF line ends, a comment line, a blank line, uneven spacing, a name with spaces and a line
    // with no name are all read; only the "keep their colours" note goes to stderr.
    QTest::newRow("three, CRLF and names with spaces")
        << QByteArray("GIMP Palette\r\nName: Three\r\n# a comment\r\n\r\n255   0 0\tBright red\r\n  0 128 255 Sky blue one\r\n1 2 3\r\n")
        << "Stored 3 colours.\n" << QStringList{"slots 4 to 11 keep their colours"}
        << slotsWith({Compose(255, 0, 0), Compose(0, 128, 255), Compose(1, 2, 3)});
    QTest::newRow("one") << GreyPalette(1) << "Stored 1 colour.\n" << QStringList{"slots 2 to 11 keep their colours"}
                         << slotsWith({Compose(10, 10, 10)});
    // Of thirteen colours only the first eleven are stored, grey 10 to grey 110, and the note says
    // so.
    QTest::newRow("thirteen") << GreyPalette(13) << "Stored 11 colours.\n" << QStringList{"the first 11 were stored"}
                              << slotsWith({Compose(10, 10, 10), Compose(20, 20, 20), Compose(30, 30, 30), Compose(40, 40, 40),
                                            Compose(50, 50, 50), Compose(60, 60, 60), Compose(70, 70, 70), Compose(80, 80, 80),
                                            Compose(90, 90, 90), Compose(100, 100, 100), Compose(110, 110, 110)});
    // Told apart by content: an Adobe file with a group, grey, CMYK and Lab swatches.
    QTest::newRow("swatch exchange")
        << Bytes(AseBuilder()
                     .groupStart(u"Brand")
                     .swatch(u"Orange", "RGB ", {1.0f, 0.5f, 0.0f})
                     .swatch(u"Print red", "CMYK", {0.0f, 1.0f, 1.0f, 0.0f})
                     .swatch(u"Lab sample", "LAB ", {0.5f, 10.0f, -10.0f})
                     .swatch(u"Half grey", "Gray", {0.5f})
                     .groupEnd()
                     .bytes())
        << "Stored 3 colours.\n" << QStringList{"CMYK", "Lab colour skipped", "group", "slots 4 to 11 keep their colours"}
        << slotsWith({Compose(255, 128, 0), Compose(255, 0, 0), Compose(128, 128, 128)});
}

void TestCommandLine::importsFirstColours()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, output);
    QFETCH(QStringList, notes);
    QFETCH(Slots, expected);
    QVERIFY(WriteSlots(AllSlots(Compose(9, 9, 9))));
    // The .txt name gives no hint, so the format must be found from the file's content.
    const QString path = m_environment.root() + "/palette.txt"; // no telling name
    QVERIFY(WriteFile(path, file));
    const Run run = RunWithoutDisplay({"--import-slots", path});
    QCOMPARE(run.exitCode, int(app::ExitSuccess));
    QCOMPARE(run.output, output);
    // One stderr line for each expected note, so any extra message fails the row.
    QCOMPARE(run.errors.count('\n'), notes.size());
    for (const QString &note : notes)
        QVERIFY2(run.errors.contains(note), qPrintable(note + QStringLiteral(" is not in: ") + run.errors));
    QCOMPARE(Described(StoredSlots()), Described(expected));
}

// Nothing that cannot be read reaches the slots: the settings file stays byte for byte.
void TestCommandLine::unreadableFileChangesNothing_data()
{
    // The four words in the comment name a case that is set up on disk instead of written; any
    // other value, the empty one included, is written as the file's content.
    QTest::addColumn<QByteArray>("file"); // written to the path unless "missing", "folder", "fifo" or "link to fifo"
    QTest::addColumn<QString>("reason");
    const std::string good = AseBuilder().swatch(u"Red", "RGB ", {1.0f, 0.0f, 0.0f}).swatch(u"Blue", "RGB ", {0.0f, 0.0f, 1.0f}).bytes();
    QTest::newRow("missing") << QByteArray("missing") << "No such file";
    QTest::newRow("folder") << QByteArray("folder") << "folder";
    QTest::newRow("FIFO, nobody writing") << QByteArray("fifo") << "not a regular file";
    QTest::newRow("symlink to a FIFO") << QByteArray("link to fifo") << "not a regular file";
    QTest::newRow("empty") << QByteArray() << "neither";
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "neither";
    QTest::newRow("palette without colours") << QByteArray("GIMP Palette\nName: Empty\n#\n") << "no colours";
    // The header line and MaxPaletteFileSize '#' characters put the file 13 bytes over the limit.
    QTest::newRow("gpl too large") << "GIMP Palette\n" + QByteArray(int(colour::MaxPaletteFileSize), '#') << "larger than 4 MiB";
    QTest::newRow("ase header only") << QByteArray("ASEF\0\1", 6) << "cut short";
    // Dropping the last five bytes cuts the second swatch short.
    QTest::newRow("ase cut in a swatch") << Bytes(good.substr(0, good.size() - 5)) << "cut short";
    // Bytes 8 to 11, the block count, are set to the largest value, so the file ends long before
    // the blocks it promises.
    QTest::newRow("ase counting more blocks") << Bytes(good.substr(0, 8) + std::string("\xff\xff\xff\xff", 4) + good.substr(12))
                                              << "cut short";
}

void TestCommandLine::unreadableFileChangesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QVERIFY(WriteSlots(SomeSlots));
    const QByteArray before = FileBytes(SettingsFile());
    const QString path = m_environment.root() + "/damaged";
    // The same path serves every row, so whatever an earlier row left there (folder, FIFO, link,
    // file) is removed first.
    QDir(path).removeRecursively();
    QFile::remove(path);
    QFile::remove(path + ".fifo");
    if (file == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (file == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (file == "link to fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path + ".fifo").constData(), 0600) == 0 && QFile::link(path + ".fifo", path));
    else if (file != "missing")
        QVERIFY(WriteFile(path, file));

    const Run run = RunWithoutDisplay({"--import-slots", path});
    // Every unreadable file is a usage error that names the path and the reason in one line and
    // prints nothing on standard output.
    QCOMPARE(run.exitCode, int(app::ExitUsage));
    QCOMPARE(run.output, QString());
    QVERIFY2(run.errors.startsWith("zorbelcolorpicker: ") && run.errors.contains(path) && run.errors.contains(reason),
             qPrintable(run.errors));
    QCOMPARE(run.errors.count('\n'), 1);
    QCOMPARE(FileBytes(SettingsFile()), before);
    // The settings folder must hold the settings file alone afterwards, so no temporary or extra
    // file is left behind by a failed import.
    QCOMPARE(QDir(m_environment.settingsFolder() + "/ZorbelColorPicker").entryList(QDir::Files),
             QStringList{"ZorbelColorPicker.conf"});
}

// A folder that cannot be made for the settings: the store's reason, and a status of its own.
void TestCommandLine::importThatCannotBeStoredFails()
{
    // A plain file at the place of the settings folder keeps the store from creating the folder it
    // writes into.
    QVERIFY(WriteFile(m_environment.settingsFolder() + "/ZorbelColorPicker", "a file where the folder goes"));
    const QString path = m_environment.root() + "/three.gpl";
    QVERIFY(WriteFile(path, GreyPalette(3)));
    const Run run = RunWithoutDisplay({"--import-slots", path});
    QCOMPARE(run.exitCode, int(app::ExitNoOutput));
    QCOMPARE(run.output, QString());
    // The import reports the store's failure and that no slot was changed, with the no-output
    // status instead of the usage one.
    QVERIFY2(run.errors.contains("could not be stored") && run.errors.contains("No slot was changed."), qPrintable(run.errors));
}

// A running instance (a slot store here) shows the imported slots without a restart.
void TestCommandLine::runningInstanceFollowsImport()
{
    QVERIFY(WriteSlots(AllSlots(Compose(9, 9, 9))));
    state::SlotStore running;
    // The store reads the file written just before, so slot 0 starts as grey 9.
    running.load();
    QCOMPARE(running.color(0), Compose(9, 9, 9));
    const QString path = m_environment.root() + "/three.gpl";
    QVERIFY(WriteFile(path, GreyPalette(3)));
    QCOMPARE(RunWithoutDisplay({"--import-slots", path}).exitCode, int(app::ExitSuccess));
    // Waits up to ten seconds for the running store to pick up the change from the separate
    // process; color() counts from 0, so index 2 is the third imported grey, 30.
    QTRY_COMPARE_WITH_TIMEOUT(running.color(2), Compose(30, 30, 30), 10000);
    QCOMPARE(running.color(0), Compose(10, 10, 10));
    // Slot index 3 lies beyond the three imported colours and keeps grey 9.
    QCOMPARE(running.color(3), Compose(9, 9, 9));
}

// Runs the tests under a QCoreApplication, with no GUI application and no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
