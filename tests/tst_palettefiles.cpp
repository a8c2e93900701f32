/*
 * Tests the colour palette code through its public functions. WritePalette and the per-format
 * writers turn slot colours or named entries into Gpl text, CSS custom properties or swatch
 * exchange bytes, and ReadPalette, ReadGpl and ReadAse turn bytes back into a PaletteReading of
 * entries, a title and notes. Most tests write and then read back, so writers and readers are
 * checked against each other as well as against fixed text and bytes built with AseBuilder.
 * Damaged, truncated and oversized input must fail with a readable error, and ImportIntoSlots
 * merges a reading into the fixed set of slots, adding a note when the counts differ. Readings are
 * compared through Describe and Notes, which flatten them into strings joined by |.
 */
#include "asebuilder.h"
#include "colour/palettefile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <bit>
#include <cstring>
#include <limits>

using namespace colour;

// QTest data columns of std::string need the type registered with the meta-type system.
Q_DECLARE_METATYPE(std::string)

namespace {

// The file the reading table starts from: two groups, RGB, grey, CMYK and Lab swatches, and
// a swatch outside any group.
std::string MixedAse()
{
    // Colour models are four-byte codes padded with a space, such as "RGB " and "LAB ". The last
    // swatch lies outside any group, and its name holds a character outside the basic plane, so
    // the reader must decode UTF-16 surrogate pairs.
    return AseBuilder()
        .groupStart(u"Brand")
        .swatch(u"Orange", "RGB ", {1.0f, 0.5f, 0.0f})
        .swatch(u"Half grey", "Gray", {0.5f})
        .swatch(u"Print red", "CMYK", {0.0f, 1.0f, 1.0f, 0.0f})
        .groupEnd()
        .groupStart(u"Extra")
        .swatch(u"Lab sample", "LAB ", {0.5f, 10.0f, -10.0f})
        .swatch(u"Dull teal", "CMYK", {0.5f, 0.0f, 0.0f, 0.5f})
        .groupEnd()
        .swatch(u"Caf\u00e9 \U0001F600", "RGB ", {0.0f, 0.0f, 1.0f})
        .bytes();
}

QString Describe(const PaletteReading &reading)
{
    // One "R G B name" item per entry, joined by |; an empty name leaves a trailing space, as in
    // "1 2 3 ".
    QStringList parts;
    for (const PaletteEntry &entry : reading.entries)
        parts << QStringLiteral("%1 %2 %3 %4").arg(RedOf(entry.color)).arg(GreenOf(entry.color)).arg(BlueOf(entry.color)).arg(QString::fromStdString(entry.name));
    return parts.join(QLatin1Char('|'));
}

QString Notes(const PaletteReading &reading)
{
    // Notes joined by |, or an empty string when there are none, so the expected texts compare as
    // one string.
    QStringList notes;
    for (const std::string &note : reading.notes)
        notes << QString::fromStdString(note);
    return notes.join(QLatin1Char('|'));
}

// Near neighbours such as 127 and 128, or 254, 253 and 252, would expose a rounding error of one
// step in a round trip; Black and White test the ends of the range.
const std::array<LongColor, SlotCount> SomeSlots = {
    Black, White, Compose(255, 128, 0), Compose(1, 2, 3), Compose(254, 253, 252), Compose(0, 0, 255),
    Compose(18, 52, 86), Compose(171, 205, 239), Compose(127, 127, 127), Compose(128, 128, 128), Compose(0, 255, 0),
};

} // namespace

class TestPaletteFiles : public QObject {
    Q_OBJECT
private slots:
    void writesGimpPalette();
    void writesCssProperties();
    void writesSwatchExchange();
    void roundTrip_data();
    void roundTrip();
    void everyChannelValueSurvivesSwatchExchange();
    void readsGimpPalettes_data();
    void readsGimpPalettes();
    void readsGimpDataPalettes();
    void readsSwatchExchangeWithGroupsGreyCmykLab();
    void damagedFiles_data();
    void damagedFiles();
    void truncatedFilesFailCleanly();
    void importIntoSlots_data();
    void importIntoSlots();
};

void TestPaletteFiles::writesGimpPalette()
{
    const std::array<LongColor, 3> slotColors = {Compose(255, 128, 0), Black, Compose(7, 80, 255)};
    // Values are right-aligned in three columns and separated from the name by a tab; entries
    // written from slots are named "Slot 1", "Slot 2" and so on.
    QCOMPARE(QString::fromStdString(WritePalette(PaletteFormat::Gpl, slotColors, "Picker slotColors")),
        QStringLiteral("GIMP Palette\n"
                       "Name: Picker slotColors\n"
                       "Columns: 3\n"
                       "#\n"
                       "255 128   0\tSlot 1\n"
                       "  0   0   0\tSlot 2\n"
                       "  7  80 255\tSlot 3\n"));
}

void TestPaletteFiles::writesCssProperties()
{
    const std::array<LongColor, 3> slotColors = {Compose(255, 128, 0), White, Compose(10, 11, 171)};
    // PaletteFormatNamed returns an optional-like value, dereferenced here because "css" must be a
    // known name.
    QCOMPARE(*PaletteFormatNamed("css"), PaletteFormat::Css);
    // The title is not written: the output holds only the :root block, with one custom property
    // per slot in lowercase hex, so 171 becomes ab.
    QCOMPARE(QString::fromStdString(WritePalette(PaletteFormat::Css, slotColors, "ignored")),
        QStringLiteral(":root {\n"
                       "  --slot-1: #ff8000;\n"
                       "  --slot-2: #ffffff;\n"
                       "  --slot-3: #0a0bab;\n"
                       "}\n"));
}

void TestPaletteFiles::writesSwatchExchange()
{
    const std::array<LongColor, 2> slotColors = {Compose(255, 0, 51), Compose(0, 102, 255)};
    // Each channel is stored as the float value/255, so 51 becomes 51 / 255.0f.
    const std::string expected = AseBuilder()
        .swatch(u"Slot 1", "RGB ", {1.0f, 0.0f, 51 / 255.0f})
        .swatch(u"Slot 2", "RGB ", {0.0f, 102 / 255.0f, 1.0f})
        .bytes();
    // Compared as spaced hex, so a mismatch shows which bytes differ.
    QCOMPARE(QByteArray::fromStdString(WritePalette(PaletteFormat::Ase, slotColors, "ignored")).toHex(' '),
        QByteArray::fromStdString(expected).toHex(' '));

    // Names are cut at 1024 UTF-16 units, never inside a surrogate pair.
    const std::vector<PaletteEntry> longName = {{White, std::string(1023, 'a') + "\U0001F600 tail"}};
    // 1023 units of 'a' plus the emoji's two units would make 1025, so the whole pair is dropped
    // and the name ends after the 1023 'a'.
    QCOMPARE(ReadAse(WriteAse(longName))->entries.front().name, std::string(1023, 'a'));
    const std::vector<PaletteEntry> longer = {{White, std::string(1022, 'a') + "\U0001F600 tail"}};
    // With 1022 'a' the pair brings the name to exactly 1024 units and is kept; only " tail" is
    // cut.
    QCOMPARE(ReadAse(WriteAse(longer))->entries.front().name, std::string(1022, 'a') + "\U0001F600");
}

void TestPaletteFiles::roundTrip_data()
{
    // One row for each format that can be both written and read.
    QTest::addColumn<QString>("format");
    QTest::newRow("gpl") << "gpl";
    QTest::newRow("ase") << "ase";
}

void TestPaletteFiles::roundTrip()
{
    QFETCH(QString, format);
    const auto kind = PaletteFormatNamed(format.toStdString());
    QVERIFY(kind);
    // ReadPalette is not told the format; it must recognise each written file from its content.
    const auto reading = ReadPalette(WritePalette(*kind, SomeSlots, "Slots"));
    // The reading holds either entries or an error string, and the error is shown when it fails.
    QVERIFY2(reading, reading ? "" : reading.error().c_str());
    QCOMPARE(int(reading->entries.size()), SlotCount);
    for (int i = 0; i < SlotCount; ++i) {
        QCOMPARE(reading->entries[std::size_t(i)].color, SomeSlots[std::size_t(i)]);
        QCOMPARE(reading->entries[std::size_t(i)].name, "Slot " + std::to_string(i + 1));
    }
    // A clean round trip adds no notes.
    QVERIFY(reading->notes.empty());

    // Names beyond ASCII, one outside the basic plane, and a line break that a GIMP palette
    // cannot hold.
    const std::vector<PaletteEntry> named = {
        {Compose(1, 2, 3), "Caf\u00e9 \u00fc\u00df"}, {Compose(4, 5, 6), "Smile \U0001F600"}, {Compose(7, 8, 9), ""},
    };
    // The Gpl file gets a title with a line break, so its flattening can be checked; the swatch
    // exchange file is written without a title.
    const std::string bytes = *kind == PaletteFormat::Gpl ? WriteGpl(named, "Named\nTwo lines") : WriteAse(named);
    const auto back = ReadPalette(bytes);
    QVERIFY(back);
    // The empty third name must survive as well.
    QCOMPARE(back->entries, named);
    if (*kind == PaletteFormat::Gpl) {
        // The line break in the title is written as a space.
        QCOMPARE(back->title, "Named Two lines");
        const std::vector<PaletteEntry> broken = {{White, "one\r\ntwo"}};
        // CR and LF each become a space, so "one\r\ntwo" reads back with two spaces.
        QCOMPARE(ReadGpl(WriteGpl(broken, ""))->entries, (std::vector<PaletteEntry>{{White, "one  two"}}));
    }
}

void TestPaletteFiles::everyChannelValueSurvivesSwatchExchange()
{
    std::vector<PaletteEntry> entries;
    for (int v = 0; v < 256; ++v)
        entries.push_back({Compose(v, 255 - v, (v * 7) % 256), std::to_string(v)});
    const auto reading = ReadAse(WriteAse(entries));
    QVERIFY(reading);
    QCOMPARE(reading->entries, entries);
}

void TestPaletteFiles::readsGimpPalettes_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QString>("colours");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("notes");
    // Columns: the input text, the expected Describe output, the title, and the joined notes; an
    // empty notes string means the reader must add none.
    QTest::newRow("as GIMP writes") << std::string("GIMP Palette\nName: Mine\nColumns: 16\n#\n255   0   0\tRed\n  0 128 255\tSky blue\n")
                                    << "255 0 0 Red|0 128 255 Sky blue" << "Mine" << "";
    QTest::newRow("CRLF") << std::string("GIMP Palette\r\nName: Windows\r\n#\r\n1 2 3\tOne\r\n4 5 6\tTwo\r\n")
                          << "1 2 3 One|4 5 6 Two" << "Windows" << "";
    // A lone CR also counts as a line break; the second colour has no name, hence its trailing
    // space.
    QTest::newRow("lone CR") << std::string("GIMP Palette\r1 2 3\tOne\r4 5 6\r")
                             << "1 2 3 One|4 5 6 " << "" << "";
    // Blank lines and leading whitespace before the header are tolerated.
    QTest::newRow("blank lines before the header") << std::string("\n \r\n\tGIMP Palette\n1 2 3\n")
                                                   << "1 2 3 " << "" << "";
    // A UTF-8 byte order mark before the header is skipped.
    QTest::newRow("byte order mark") << std::string("\xEF\xBB\xBFGIMP Palette\n9 9 9\n")
                                     << "9 9 9 " << "" << "";
    QTest::newRow("comments and blank lines anywhere")
        << std::string("GIMP Palette\n# made by hand\n\nName: Spaced\n\n  # indented comment\n10 20 30 A\n\n# more\n40 50 60 B\n\n")
        << "10 20 30 A|40 50 60 B" << "Spaced" << "";
    QTest::newRow("any spacing, names with spaces")
        << std::string("GIMP Palette\n  7\t 8   9     Light Goldenrod Yellow  \n\t10 11 12\tdark\tgrey\n13 14 15\n")
        << "7 8 9 Light Goldenrod Yellow|10 11 12 dark\tgrey|13 14 15 " << "" << "";
    QTest::newRow("no name line, columns with spaces")
        << std::string("GIMP Palette\nColumns:   4\n0 0 0 Black\n") << "0 0 0 Black" << "" << "";
    QTest::newRow("trailing blanks on the first line") << std::string("GIMP Palette  \t\n5 5 5\n") << "5 5 5 " << "" << "";
    QTest::newRow("no final line break") << std::string("GIMP Palette\n1 1 1 x") << "1 1 1 x" << "" << "";
    QTest::newRow("lines that are no colour")
        << std::string("GIMP Palette\n1 2 3\n1 2\nred green blue\n4 5 6x\n7 8 9\n")
        << "1 2 3 |7 8 9 " << "" << "3 lines that are not colours were skipped, the first on line 3.";
    QTest::newRow("one line that is no colour")
        << std::string("GIMP Palette\nName: x\nfoo\n1 2 3\n") << "1 2 3 " << "x" << "Line 3 is not a colour and was skipped.";
    QTest::newRow("values outside 0 to 255")
        << std::string("GIMP Palette\n300 -5 99999999999999999999 big\n+7 0 0\n")
        << "255 0 255 big|7 0 0 " << "" << "Values outside 0 to 255 were taken as 0 or 255.";
}

void TestPaletteFiles::readsGimpPalettes()
{
    QFETCH(std::string, text);
    QFETCH(QString, colours);
    QFETCH(QString, title);
    QFETCH(QString, notes);
    // Each row is read through ReadGpl directly and through ReadPalette's detection, and both must
    // give the same result.
    for (const auto &reading : {ReadGpl(text), ReadPalette(text)}) {
        QVERIFY2(reading, reading ? "" : reading.error().c_str());
        QCOMPARE(Describe(*reading), colours);
        QCOMPARE(QString::fromStdString(reading->title), title);
        QCOMPARE(Notes(*reading), notes);
    }
}

void TestPaletteFiles::readsGimpDataPalettes()
{
    // Reads the palette files installed on the system; the test is skipped only when the folder
    // holds no .gpl file.
    const QDir folder(QStringLiteral("/usr/share/gimp/2.0/palettes"));
    const QStringList files = folder.entryList({QStringLiteral("*.gpl")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        QSKIP("GIMP's palettes are missing: install Debian's gimp-data (scripts/packages.sh does)");

    // First and last colour of some, as the files show them.
    const QHash<QString, QStringList> known = {
        {QStringLiteral("Default.gpl"), {QStringLiteral("255 0 0 Red"), QStringLiteral("255 255 255 White")}},
        {QStringLiteral("Tango.gpl"), {QStringLiteral("252 233 79 Butter 1"), QStringLiteral("46 52 54 Aluminium 6")}},
        {QStringLiteral("Named_Colors.gpl"),
            {QStringLiteral("255 250 250 snow (255 250 250)"), QStringLiteral("144 238 144 light green (144 238 144)")}},
        {QStringLiteral("Bears.gpl"), {QStringLiteral("8 8 8 grey3"), QStringLiteral("0 0 0 grey0")}},
        {QStringLiteral("Web.gpl"), {QStringLiteral("255 255 255 "), QStringLiteral("0 0 0 ")}},
    };
    // A colour line starts with three integers. Counting the matches over the whole file, line by
    // line under MultilineOption, gives the number of entries the reader must return.
    const QRegularExpression colourLine(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+\\d+"), QRegularExpression::MultilineOption);
    int checked = 0;
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto reading = ReadPalette(bytes.toStdString());
        QVERIFY2(reading, qPrintable(name + QLatin1String(": ") + QString::fromStdString(reading ? "" : reading.error())));
        // Real files must read without any note, so no line may be skipped or clamped.
        QVERIFY2(reading->notes.empty(), qPrintable(name + QLatin1String(": ") + Notes(*reading)));
        QCOMPARE(int(reading->entries.size()), int(QString::fromUtf8(bytes).count(colourLine)));
        // Every file in the folder is expected to carry a title.
        QVERIFY(!reading->title.empty());
        if (known.contains(name)) {
            const QStringList all = Describe(*reading).split(QLatin1Char('|'));
            QCOMPARE(all.first(), known[name].first());
            QCOMPARE(all.last(), known[name].last());
            ++checked;
        }
    }
    // All five known files must be present, so a missing one fails rather than passing unchecked.
    QCOMPARE(checked, int(known.size()));
}

void TestPaletteFiles::readsSwatchExchangeWithGroupsGreyCmykLab()
{
    // The same file is read through ReadAse and through ReadPalette's detection. For Dull teal, C
    // 0.5 and K 0.5 give R = 255 × 0.5 × 0.5 = 63.75, rounded to 64, and G = B = 255 × 0.5 =
    // 127.5, rounded to 128.
    for (const auto &reading : {ReadAse(MixedAse()), ReadPalette(MixedAse())}) {
        QVERIFY2(reading, reading ? "" : reading.error().c_str());
        // CMYK naively: R = 255 (1 - C)(1 - K), and so on; 0.5 * 255 = 127.5 rounds up.
        QCOMPARE(Describe(*reading),
            QStringLiteral("255 128 0 Orange|128 128 128 Half grey|255 0 0 Print red|64 128 128 Dull teal|"
                           "0 0 255 Caf\u00e9 \U0001F600"));
        // The notes come in this order: the CMYK conversion, the skipped Lab swatch, then the
        // groups merged into one list in file order.
        QCOMPARE(Notes(*reading),
            QStringLiteral("2 CMYK colours converted to RGB without colour management; they may look different in print.|"
                           "1 Lab colour skipped.|"
                           "The colours of 2 groups are read as one list."));
    }
}

void TestPaletteFiles::damagedFiles_data()
{
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("reason");

    const std::string good = AseBuilder().swatch(u"Red", "RGB ", {1.0f, 0.0f, 0.0f}).bytes();
    // Copies the good file and overwrites bytes at the given offset, so each row breaks one field
    // and leaves the rest valid.
    auto patched = [&good](std::size_t at, std::string_view with) {
        std::string bytes = good;
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    // Header 12 bytes; the block's type at 12, its length at 14, the name's length at 18.
    QTest::newRow("empty") << std::string() << "neither a GIMP palette nor an Adobe swatch exchange file";
    QTest::newRow("other content") << std::string("<?xml version=\"1.0\"?>") << "neither";
    // 10 bytes are fewer than the 12-byte header.
    QTest::newRow("header cut short") << good.substr(0, 10) << "cut short in its header";
    QTest::newRow("version 2") << AseBuilder().swatch(u"x", "RGB ", {0, 0, 0}).bytes(2) << "version 2.0 cannot be read";
    // The block count is raised to 2 while only one block follows.
    QTest::newRow("more blocks counted than there are") << patched(8, std::string("\0\0\0\2", 4)) << "block 2 of 2 is missing";
    QTest::newRow("huge block count") << patched(8, "\xFF\xFF\xFF\xFF") << "block 2 of 4294967295 is missing";
    // A block length of 0x7FFFFFFF points far past the end of the file.
    QTest::newRow("block length past the end") << patched(14, "\x7F\xFF\xFF\xFF") << "block 1 of 1 runs past its end";
    // A name length of 0xFFFF units cannot fit inside the block.
    QTest::newRow("name longer than its block") << patched(18, "\xFF\xFF") << "swatch block 1 does not hold a whole colour";
    QTest::newRow("block too short for its values")
        << AseBuilder().block(0x0001, AseBuilder::nameBytes(u"x") + "RGB " + std::string(8, '\0')).bytes() << "swatch block 1";
    QTest::newRow("not a number") << AseBuilder().swatch(u"x", "RGB ", {std::numeric_limits<float>::quiet_NaN(), 0, 0}).bytes()
                                  << "swatch block 1";
    // A file with no blocks and a file with only Lab swatches both leave nothing usable.
    QTest::newRow("no blocks") << AseBuilder().bytes() << "no RGB, grey or CMYK colours";
    QTest::newRow("only Lab") << AseBuilder().groupStart(u"g").swatch(u"x", "LAB ", {50, 0, 0}).groupEnd().bytes()
                              << "no RGB, grey or CMYK colours";
    QTest::newRow("palette without colours") << std::string("GIMP Palette\nName: Empty\n# nothing\n") << "no colours";
    QTest::newRow("only lines that are no colour") << std::string("GIMP Palette\nred\n") << "no colours";
    // The header plus MaxPaletteFileSize bytes of comment exceeds the limit by the header's
    // length.
    QTest::newRow("too large") << std::string("GIMP Palette\n") + std::string(MaxPaletteFileSize, '#') << "larger than 4 MiB";
}

void TestPaletteFiles::damagedFiles()
{
    QFETCH(std::string, bytes);
    QFETCH(QString, reason);
    const auto reading = ReadPalette(bytes);
    // Every row must fail; when the reason does not match, the failure message shows the actual
    // error.
    QVERIFY(!reading);
    QVERIFY2(QString::fromStdString(reading.error()).contains(reason), reading.error().c_str());
}

void TestPaletteFiles::truncatedFilesFailCleanly()
{
    // Every shorter part of a swatch file is refused. A GIMP palette has no count to check, so
    // one cut anywhere gives the colours of its whole lines and at most one more from the line
    // it was cut in, which may be wrong ("7 80 25" of "7 80 255").
    const std::string ase = MixedAse();
    // Every length from 0 up to one byte short of the whole file, so each field is cut at every
    // position.
    for (std::size_t size = 0; size < ase.size(); ++size)
        QVERIFY2(!ReadPalette(ase.substr(0, size)), qPrintable(QString::number(size)));

    const std::string gpl = WritePalette(PaletteFormat::Gpl, SomeSlots, "Cut");
    const auto whole = ReadGpl(gpl);
    QVERIFY(whole);
    // A Gpl prefix may fail, as it does when the header is cut, or it may read as a prefix of the
    // whole reading.
    for (std::size_t size = 0; size < gpl.size(); ++size) {
        const auto part = ReadGpl(gpl.substr(0, size));
        if (!part)
            continue;
        QVERIFY(part->entries.size() <= whole->entries.size());
        // All entries but the last must equal those of the whole file; the last may come from a
        // cut line.
        for (std::size_t i = 0; i + 1 < part->entries.size(); ++i)
            QCOMPARE(part->entries[i], whole->entries[i]);
    }
}

void TestPaletteFiles::importIntoSlots_data()
{
    QTest::addColumn<int>("colours");
    // stored is the smaller of colours and 11, so the forty-colour row stores only 11.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("note");
    QTest::newRow("one") << 1 << 1 << "The file holds 1 colour; slots 2 to 11 keep their colours.";
    QTest::newRow("three") << 3 << 3 << "The file holds 3 colours; slots 4 to 11 keep their colours.";
    QTest::newRow("ten") << 10 << 10 << "The file holds 10 colours; slot 11 keeps its colour.";
    QTest::newRow("eleven") << 11 << 11 << "";
    QTest::newRow("forty") << 40 << 11 << "The file holds 40 colours; the first 11 were stored.";
}

void TestPaletteFiles::importIntoSlots()
{
    QFETCH(int, colours);
    QFETCH(int, stored);
    QFETCH(QString, note);
    PaletteReading reading;
    // A note already in the reading; the import must keep it ahead of its own.
    reading.notes = {"1 Lab colour skipped."};
    for (int i = 0; i < colours; ++i)
        reading.entries.push_back({Compose(i, 100, 200), {}});
    const SlotImport import = ImportIntoSlots(reading, SomeSlots);
    QCOMPARE(import.stored, stored);
    for (int i = 0; i < SlotCount; ++i)
        QCOMPARE(import.slotColors[std::size_t(i)], i < stored ? Compose(i, 100, 200) : SomeSlots[std::size_t(i)]);
    QStringList expected = {QStringLiteral("1 Lab colour skipped.")};
    if (!note.isEmpty())
        expected << note;
    // Builds a reading with only its notes set, to reuse Notes' joining; the import's notes must
    // be the preset note followed by the row's note, if any.
    QCOMPARE(Notes({{}, {}, import.notes}), expected.join(QLatin1Char('|')));
}

// No application object is created; these tests work only on strings and files.
QTEST_APPLESS_MAIN(TestPaletteFiles)
#include "tst_palettefiles.moc"
