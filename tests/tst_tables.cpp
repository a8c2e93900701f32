/*
 * Checks the two colour tables against outside references: the named-colour list against the
 * standard colour keywords as QColor parses them, and the cross-platform palette against the 216
 * web-safe colours. FirstIndexOf mirrors a first-match search over the named list, so a colour
 * held under two names resolves to the alphabetically earlier one.
 */
#include "colour/tables.h"

#include <QColor>
#include <QTest>

#include <map>

using namespace colour;

namespace {

// Parses "#RRGGBB" with QColor and packs the channels with Compose, so expected values come from
// text rather than from the LongColor byte order.
LongColor FromHex(const char *rrggbb)
{
    const QColor c = QColor::fromString(QLatin1String(rrggbb));
    return Compose(c.red(), c.green(), c.blue());
}

// Searches from entry 1, skipping the placeholder at 0; the first match wins, and 0 means no entry
// holds the colour.
int FirstIndexOf(LongColor color)
{
    for (std::size_t i = 1; i < NamedColors.size(); ++i)
        if (NamedColors[i].color == color)
            return int(i);
    return 0;
}

} // namespace

class TestTables : public QObject {
    Q_OBJECT
private slots:
    void namedListShape();
    void namedColoursMatchTheWebKeywords();
    void searchFindsTheFirstName_data();
    void searchFindsTheFirstName();
    void crossPlatformHoldsEveryWebSafeColourOnce();
    void crossPlatformCells_data();
    void crossPlatformCells();
};

void TestTables::namedListShape()
{
    QCOMPARE(NamedColors[0].name, std::string_view("[not in the list]"));
    QCOMPARE(NamedColors[0].color, NoColor);
    QCOMPARE(NamedColors[1].name, std::string_view("aliceblue"));
    QCOMPARE(NamedColors[1].color, 16775408);
    QCOMPARE(NamedColors[8].color, 0);
    QCOMPARE(NamedColors[21].name, std::string_view("cyan"));
    QCOMPARE(NamedColors[80].name, std::string_view("magenta"));
    QCOMPARE(NamedColors[114].name, std::string_view("red"));
    QCOMPARE(NamedColors[114].color, 255);
    QCOMPARE(NamedColors[137].color, 16777215);
    QCOMPARE(NamedColors[140].name, std::string_view("yellowgreen"));
    QCOMPARE(NamedColors[140].color, 3329434);
    // Starting at 2 compares each entry with the one before it from entry 1 on; strict ordering
    // also rules out any name appearing twice.
    for (std::size_t i = 2; i < NamedColors.size(); ++i)
        QVERIFY2(NamedColors[i - 1].name < NamedColors[i].name, NamedColors[i].name.data());
}

// Every name carries the colour of the web keyword of that name, but for the three entries
// that differ on purpose.
void TestTables::namedColoursMatchTheWebKeywords()
{
    // Keyed by the name as the table spells it; the pair holds the keyword to compare with, or
    // null where no keyword is checked, and the value the table must hold.
    const std::map<std::string_view, std::pair<const char *, LongColor>> differing = {
        {"cornflower", {"cornflowerblue", 15570276}},
        {"fuchia", {"fuchsia", 16711935}},
        {"darkseagreen", {nullptr, 9157775}},
    };
    for (std::size_t i = 1; i < NamedColors.size(); ++i) {
        const auto [name, color] = NamedColors[i];
        const auto exception = differing.find(name);
        if (exception != differing.end()) {
            QCOMPARE(color, exception->second.second);
            if (!exception->second.first)
                continue;
        }
        // cornflower and fuchia are looked up under the corrected keyword, so they are checked
        // against both their fixed value and the one QColor gives.
        const char *keyword = exception != differing.end() ? exception->second.first : name.data();
        const QColor standard = QColor::fromString(QLatin1String(keyword));
        QVERIFY2(standard.isValid(), keyword);
        QCOMPARE(color, Compose(standard.red(), standard.green(), standard.blue()));
    }
    // No entry carries the keyword's own darkseagreen value; the table's value for that name is
    // "#8FBC8B", found at index 34 below.
    QCOMPARE(FirstIndexOf(FromHex("#8FBC8F")), 0);
}

void TestTables::searchFindsTheFirstName_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("index");
    QTest::newRow("aqua before cyan") << "#00FFFF" << 3;
    QTest::newRow("fuchia before magenta") << "#FF00FF" << 46;
    QTest::newRow("darkseagreen's own value") << "#8FBC8B" << 34;
    QTest::newRow("unnamed") << "#123456" << 0;
}

void TestTables::searchFindsTheFirstName()
{
    QFETCH(QString, color);
    QFETCH(int, index);
    QCOMPARE(FirstIndexOf(FromHex(color.toLatin1())), index);
}

void TestTables::crossPlatformHoldsEveryWebSafeColourOnce()
{
    std::map<LongColor, std::vector<int>> indexes;
    for (std::size_t k = 1; k <= CrossPlatformPalette.size(); ++k)
        indexes[CrossPlatformPalette[k - 1]].push_back(int(k));
    // Steps of 51 give six levels per channel, 0 to 255, so 216 colours in all; every one except
    // white must sit at exactly one index.
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                if (Compose(r, g, b) != White)
                    QCOMPARE(indexes[Compose(r, g, b)].size(), std::size_t(1));
    // White fills nine cells; with the 215 others once each and 216 distinct keys, the palette
    // holds exactly 224 entries and nothing outside the web-safe set.
    QCOMPARE(indexes[White], (std::vector<int>{1, 126, 140, 154, 168, 182, 196, 210, 224}));
    QCOMPARE(indexes.size(), std::size_t(216));
}

void TestTables::crossPlatformCells_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("color");
    const std::pair<int, const char *> cells[] = {
        {1, "#FFFFFF"}, {2, "#CC6600"}, {3, "#FF9999"}, {4, "#663333"}, {14, "#999933"},
        {15, "#FFFFCC"}, {112, "#000000"}, {113, "#FFCC00"}, {223, "#999966"}, {224, "#FFFFFF"},
    };
    for (const auto &[index, color] : cells)
        QTest::addRow("%d", index) << index << color;
}

void TestTables::crossPlatformCells()
{
    QFETCH(int, index);
    QFETCH(QString, color);
    // The indices in the data are 1-based, as in the loop above, hence the minus one.
    QCOMPARE(CrossPlatformPalette[std::size_t(index - 1)], FromHex(color.toLatin1()));
}

QTEST_APPLESS_MAIN(TestTables)
#include "tst_tables.moc"
