/*
 * Unit tests for the palette arithmetic: the gradient square's per-pixel mix, its BMP buffer and
 * image, the web and cross-platform grid cell layout, the two-colour gradient strip, the ruler's
 * tick geometry and the hue bar. Most routines return a result object that is checked with ok()
 * and then dereferenced, and each routine has a test that feeds it invalid input and expects a
 * failure rather than a value. Data-driven slots pair a _data method that fills named columns with
 * a body that reads them back through QFETCH. The square-image tests steer the temporary file
 * through TMPDIR and afterwards list the folder to show nothing was left in it.
 */
#include "lowerfilesizelimit.h"

#include "colour/depth.h"
#include "image/bmp.h"
#include "image/filesizelimit.h"
#include "palettes/gradientsquare.h"
#include "palettes/gradientstrip.h"
#include "palettes/grids.h"
#include "palettes/huebar.h"
#include "palettes/squareimage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

using colour::Compose;
using colour::LongColor;

// Registers GridLayout with Qt's meta-type system, which QTest::addColumn and QFETCH need in order
// to carry it through the test data table.
Q_DECLARE_METATYPE(palettes::GridLayout)

namespace {

// The tables below name pixel 255 as the last column and row, and 256 as outside, so they assume
// this side is 256.
constexpr int Side = palettes::GradientSquareSide;

// QImage::pixel yields an ARGB value, and only its red, green and blue bytes reach Compose, so
// alpha never affects a comparison.
LongColor PixelAt(const QImage &image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return Compose(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace

// QtTest runs each private slot as one test function; a slot named X_data runs first and supplies
// the rows that X is then run once for.
class TestPaletteMaths : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void squarePixel_data();
    void squarePixel();
    void squarePixelIsTheRoundedExactMix();
    void squareBufferAtWebSafeDepth();
    void squareBufferLoadsAsBmpFile();
    void squareRejectsBadInput_data();
    void squareRejectsBadInput();
    void squareImageThroughPrivateFile();
    void squareImageFailureSaysWhy_data();
    void squareImageFailureSaysWhy();
    void squareImageUnderFileSizeLimit();

    void gridCell_data();
    void gridCell();
    void gridCellsTileTheArea_data();
    void gridCellsTileTheArea();
    void gridRejectsEntriesItDoesNotShow();

    void stripBlackToWhite();
    void stripColumn_data();
    void stripColumn();
    void stripWebSafeBands();
    void stripRejectsNonColors();

    void rulerAtDefaultSize();
    void rulerStep_data();
    void rulerStep();
    void rulerRejectsSizesThatAreNotNumbers();

    void hueRow_data();
    void hueRow();
    void hueRejectsRowsOutsideTheBar();
};

// Expected pixels follow round(i·x·c/65025 + 255 − x) per channel, with i = 255 − y. Red inner: x
// = 200, y = 100 gives i = 155, so red is 155·200·255/65025 + 55 = 176.6, rounded to 177, while
// green and blue are 0 + 55.
void TestPaletteMaths::squarePixel_data()
{
    QTest::addColumn<LongColor>("base");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<LongColor>("expected");

    const LongColor black = colour::Black;
    const LongColor white = colour::White;
    const LongColor red = Compose(255, 0, 0);
    const LongColor mixed = Compose(100, 150, 200);
    const LongColor webSafe = Compose(51, 102, 204);

    // Black: every row is the same ramp from white to black.
    QTest::newRow("black top-left") << black << 1 << 0 << 0 << white;
    QTest::newRow("black top-right") << black << 1 << 255 << 0 << black;
    QTest::newRow("black bottom-left") << black << 1 << 0 << 255 << white;
    QTest::newRow("black bottom-right") << black << 1 << 255 << 255 << black;
    QTest::newRow("black inner") << black << 1 << 100 << 50 << Compose(155, 155, 155);
    // White: the top row is all white, the bottom row the grey ramp.
    QTest::newRow("white top-middle") << white << 1 << 128 << 0 << white;
    QTest::newRow("white top-right") << white << 1 << 255 << 0 << white;
    QTest::newRow("white bottom-middle") << white << 1 << 128 << 255 << Compose(127, 127, 127);
    QTest::newRow("white bottom-right") << white << 1 << 255 << 255 << black;
    QTest::newRow("white right edge") << white << 1 << 255 << 100 << Compose(155, 155, 155);
    QTest::newRow("white inner") << white << 1 << 100 << 55 << Compose(233, 233, 233);
    // Red: green and blue follow 255 - x; red mixes in towards the top right.
    QTest::newRow("red left edge") << red << 1 << 0 << 77 << white;
    QTest::newRow("red top-middle") << red << 1 << 128 << 0 << Compose(255, 127, 127);
    QTest::newRow("red top-right") << red << 1 << 255 << 0 << red;
    QTest::newRow("red bottom-right") << red << 1 << 255 << 255 << black;
    QTest::newRow("red inner") << red << 1 << 200 << 100 << Compose(177, 55, 55);
    // Each channel rounded on its own, then reduced to the depth.
    QTest::newRow("mixed 24-bit") << mixed << 1 << 128 << 127 << Compose(152, 165, 177);
    // Step 8 brings each channel down to the multiple of 8 at or below it: 152 stays, 165 becomes
    // 160 and 177 becomes 176.
    QTest::newRow("mixed 16-bit") << mixed << 8 << 128 << 127 << Compose(152, 160, 176);
    // Step 51 gives 102, 153 and 153, since 152 lies just under 153 = 3·51 and 177 lies under 204.
    QTest::newRow("mixed web-safe") << mixed << 51 << 128 << 127 << Compose(102, 153, 153);
    // At the top right x = 255 and i = 255, so the mix is the base itself before reduction: 100
    // and 150 drop to 96 and 144, while 200 is already a multiple of 8.
    QTest::newRow("mixed top-right 16-bit") << mixed << 8 << 255 << 0 << Compose(96, 144, 200);
    QTest::newRow("red top-middle web-safe") << red << 51 << 128 << 0 << Compose(255, 102, 102);
    // i = 224 and x = 77: 17248·51/65025 + 178 = 191.5, which rounds up to 192; green and blue
    // come to 205 and 232.
    QTest::newRow("web-safe base inner") << webSafe << 1 << 77 << 31 << Compose(192, 205, 232);
    QTest::newRow("web-safe base inner web-safe") << webSafe << 51 << 77 << 31 << Compose(153, 204, 204);
    QTest::newRow("web-safe base top-right web-safe") << webSafe << 51 << 255 << 0 << webSafe;
}

void TestPaletteMaths::squarePixel()
{
    QFETCH(LongColor, base);
    QFETCH(int, step);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(LongColor, expected);

    const auto pixel = palettes::GradientSquarePixel(base, x, y, step);
    QVERIFY(pixel.ok());
    QCOMPARE(*pixel, expected);
}

// The integer form must round exactly like the plain formula in double precision, for every
// pixel; the bases cover the channel values next to 0, 128 and 255.
void TestPaletteMaths::squarePixelIsTheRoundedExactMix()
{
    // The channels 1, 127, 254, 128, 200 and 255 sit beside the points where rounding or the 0 and
    // 255 ends could slip, and every pixel of both bases is compared.
    for (const LongColor base : {Compose(1, 127, 254), Compose(128, 200, 255)}) {
        const int channels[] = {colour::RedOf(base), colour::GreenOf(base), colour::BlueOf(base)};
        for (int y = 0; y < Side; ++y) {
            // i runs from 255 on the top row down to 0 on the bottom one, so the bottom row is the
            // plain 255 − x ramp.
            const int i = 255 - y;
            for (int x = 0; x < Side; ++x) {
                int expected[3];
                for (int c = 0; c < 3; ++c) {
                    // 65025 is 255·255, so i·x/65025 is the product of two fractions of 255
                    // applied to the channel; the 255 − x term blends towards white on the left.
                    const double value = double(i) * x * channels[c] / 65025.0 + (255 - x);
                    // floor(v + 0.5) rounds halves up; Depth24Bit below means no reduction
                    // follows, so the rounded mix must appear unchanged.
                    expected[c] = static_cast<int>(std::floor(value + 0.5));
                }
                const auto pixel = palettes::GradientSquarePixel(base, x, y, colour::Depth24Bit);
                QVERIFY(pixel.ok());
                if (*pixel != Compose(expected[0], expected[1], expected[2]))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) of base %3 is %4")
                                         .arg(x).arg(y).arg(base).arg(*pixel)));
            }
        }
    }
}

void TestPaletteMaths::squareBufferAtWebSafeDepth()
{
    // Whatever the base, at the web-safe depth every pixel byte must be a multiple of 51.
    for (const LongColor base : {Compose(100, 150, 200), Compose(255, 0, 0), colour::White}) {
        const auto buffer = palettes::GradientSquareBuffer(base, colour::DepthWebSafe);
        QVERIFY(buffer.ok());
        // 196662 is 256·256 pixels at three bytes each (196608) plus 54 bytes before them.
        QCOMPARE(buffer->size(), std::size_t{196662});
        // A non-zero byte in the header area would mean pixel data written in the wrong place.
        for (std::size_t index = 0; index < std::size_t{image::BmpHeaderSize}; ++index)
            QCOMPARE(int((*buffer)[index]), 0); // the header is the BMP writer's
        for (std::size_t index = image::BmpHeaderSize; index < buffer->size(); ++index) {
            // 0 is a multiple of 51, so black bytes pass as well.
            if ((*buffer)[index] % 51 != 0)
                QFAIL(qPrintable(QStringLiteral("byte %1 is %2").arg(index).arg((*buffer)[index])));
        }
    }
}

// Written as a BMP file, the buffer shows the square the right way up and in the right
// colours: pixel for pixel what GradientSquarePixel says.
void TestPaletteMaths::squareBufferLoadsAsBmpFile()
{
    const LongColor base = Compose(100, 150, 200);
    // Two depths, so that a mistake in the reduction or in the byte order shows up in the loaded
    // picture.
    for (const int step : {colour::Depth24Bit, colour::Depth16Bit}) {
        auto buffer = palettes::GradientSquareBuffer(base, step);
        QVERIFY(buffer.ok());
        image::Buffer bytes = *buffer;

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("square.bmp");
        // Width and height go in separately from the bytes; the loaded picture's size then shows
        // the two agree.
        const auto written = image::WriteBmpFile(Side, Side, bytes, path.toStdString());
        QVERIFY2(written.ok(), written.ok() ? "" : written.error().message.c_str());

        QImage picture;
        // Qt's own BMP reader serves as the independent check of the file layout.
        QVERIFY(picture.load(path, "BMP"));
        QCOMPARE(picture.size(), QSize(Side, Side));
        // BMP stores the bottom row first, so a white top-left and black bottom-right show the
        // rows were not flipped.
        QCOMPARE(PixelAt(picture, 0, 0), colour::White);
        QCOMPARE(PixelAt(picture, 255, 255), colour::Black);
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                const auto expected = palettes::GradientSquarePixel(base, x, y, step);
                QVERIFY(expected.ok());
                // The base's three channels differ, so swapped red and blue bytes would fail here
                // too.
                if (PixelAt(picture, x, y) != *expected)
                    QFAIL(qPrintable(QStringLiteral("step %1: pixel (%2, %3) is %4, not %5")
                                         .arg(step).arg(x).arg(y)
                                         .arg(PixelAt(picture, x, y)).arg(*expected)));
            }
        }
    }
}

// The square comes back as the loader reads it (byte 3 of the base dropped), and its file is
// gone again.
void TestPaletteMaths::squareImageThroughPrivateFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // TMPDIR points at a fresh folder so that the listing at the end sees exactly the files the
    // build left there.
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
    const LongColor base = Compose(100, 150, 200);
    // 0x7F000000 sets the byte above the 24 colour bits; the expected pixels come from the plain
    // base, so that byte must not change the picture.
    const auto square = palettes::GradientSquareImage(base + 0x7F000000, colour::Depth16Bit);
    QVERIFY2(square.ok(), square.ok() ? "" : qPrintable(square.error()));
    QCOMPARE(square->size(), QSize(Side, Side));
    // Corners, edges and two inner points, at a depth where reduction changes the values.
    for (const QPoint pixel : {QPoint(0, 0), QPoint(255, 0), QPoint(255, 255), QPoint(17, 200), QPoint(128, 64)}) {
        const auto expected = palettes::GradientSquarePixel(base, pixel.x(), pixel.y(), colour::Depth16Bit);
        QVERIFY(expected.ok());
        QCOMPARE(PixelAt(*square, pixel.x(), pixel.y()), *expected);
    }
    // An empty listing, hidden entries included, shows the temporary file was removed once the
    // image was loaded.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestPaletteMaths::squareImageFailureSaysWhy_data()
{
    QTest::addColumn<QString>("tmpdir"); // below a fresh folder
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("said");
    QTest::newRow("missing folder") << QStringLiteral("missing/sub") << colour::Depth24Bit
                                    << QStringLiteral("missing/sub\" that TMPDIR names");
    QTest::newRow("a file as folder") << QStringLiteral("file") << colour::Depth24Bit
                                      << QStringLiteral("file\" that TMPDIR names");
    // The empty path with step 0 checks that a refused depth is reported by its value.
    QTest::newRow("no depth") << QString() << 0 << QStringLiteral("depth step 0");
}

void TestPaletteMaths::squareImageFailureSaysWhy()
{
    QFETCH(QString, tmpdir);
    QFETCH(int, step);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The plain file is made before TMPDIR is set, so the a-file-as-folder row meets an existing
    // non-directory.
    QFile file(folder.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("TMPDIR", QFile::encodeName(folder.filePath(tmpdir)));

    const auto square = palettes::GradientSquareImage(Compose(1, 2, 3), step);
    QVERIFY(!square.ok());
    // contains rather than equality, because the error also carries the folder path, which differs
    // on each run.
    QVERIFY2(square.error().contains(said), qPrintable(square.error()));
    // Only the plain file may remain: a failing build must leave nothing of its own behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList(QStringLiteral("file")));
}

void TestPaletteMaths::squareRejectsBadInput_data()
{
    QTest::addColumn<LongColor>("base");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("bufferFails");

    QTest::newRow("no colour") << colour::NoColor << 1 << 0 << 0 << true;
    // 16777216 is 2^24, one past 0xFFFFFF, the largest 24-bit colour.
    QTest::newRow("above white") << 16777216 << 1 << 0 << 0 << true;
    QTest::newRow("step 0") << colour::White << 0 << 0 << 0 << true;
    // -1 and 256 lie just outside the 0 to 255 range in each direction.
    QTest::newRow("left of the square") << colour::White << 1 << -1 << 0 << false;
    QTest::newRow("right of the square") << colour::White << 1 << 256 << 0 << false;
    QTest::newRow("below the square") << colour::White << 1 << 0 << 256 << false;
}

void TestPaletteMaths::squareRejectsBadInput()
{
    QFETCH(LongColor, base);
    QFETCH(int, step);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, bufferFails);

    // Every row must fail the pixel call.
    QVERIFY(!palettes::GradientSquarePixel(base, x, y, step).ok());
    QCOMPARE(!palettes::GradientSquareBuffer(base, step).ok(), bufferFails);
}

void TestPaletteMaths::gridCell_data()
{
    QTest::addColumn<palettes::GridLayout>("grid");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("right");
    QTest::addColumn<float>("bottom");

    const palettes::GridLayout web = palettes::WebGrid;
    const palettes::GridLayout cross = palettes::CrossPlatformGrid;
    // Web cells are 21.33 pixels square, filled row by row.
    QTest::newRow("web first") << web << 1 << 0 << 0 << 0.0f << 0.0f << 21.33333f << 21.33333f;
    QTest::newRow("web end of row 0") << web << 12 << 11 << 0 << 234.6667f << 0.0f << 256.0f << 21.33333f;
    QTest::newRow("web start of row 1") << web << 13 << 0 << 1 << 0.0f << 21.33333f << 21.33333f << 42.66667f;
    QTest::newRow("web aqua") << web << 3 << 2 << 0 << 42.66667f << 0.0f << 64.0f << 21.33333f;
    QTest::newRow("web last") << web << 140 << 7 << 11 << 149.3333f << 234.6667f << 170.6667f << 256.0f;
    // Cross-platform cells are 16 x 18.29 pixels, filled column by column.
    QTest::newRow("cross first") << cross << 1 << 0 << 0 << 0.0f << 0.0f << 16.0f << 18.28571f;
    QTest::newRow("cross end of column 0") << cross << 14 << 0 << 13 << 0.0f << 237.7143f << 16.0f << 256.0f;
    QTest::newRow("cross start of column 1") << cross << 15 << 1 << 0 << 16.0f << 0.0f << 32.0f << 18.28571f;
    // Cross-platform has 16 columns of 16 pixels and 14 rows of 256/14 = 18.286, filled column by
    // column: entry 100 is index 99 = 7·14 + 1, column 7, row 1.
    QTest::newRow("cross inner") << cross << 100 << 7 << 1 << 112.0f << 18.28571f << 128.0f << 36.57143f;
    QTest::newRow("cross last") << cross << 224 << 15 << 13 << 240.0f << 237.7143f << 256.0f << 256.0f;
}

void TestPaletteMaths::gridCell()
{
    QFETCH(palettes::GridLayout, grid);
    QFETCH(int, entry);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(float, right);
    QFETCH(float, bottom);

    const auto cell = palettes::CellOfEntry(grid, entry);
    QVERIFY(cell.ok());
    QCOMPARE(cell->column, column);
    QCOMPARE(cell->row, row);

    // CellSizeOf divides the 256 by 256 area among the grid's columns and rows; CellRectangle then
    // places the cell by its column and row.
    const auto corners = palettes::CellRectangle(palettes::CellSizeOf(grid, 256.0f, 256.0f), *cell);
    // Fuzzy float comparison: the expected values are given to 7 digits.
    QCOMPARE(corners.topLeft.x, left);
    QCOMPARE(corners.topLeft.y, top);
    QCOMPARE(corners.bottomRight.x, right);
    QCOMPARE(corners.bottomRight.y, bottom);
}

void TestPaletteMaths::gridCellsTileTheArea_data()
{
    QTest::addColumn<palettes::GridLayout>("grid");
    QTest::newRow("web") << palettes::WebGrid;
    QTest::newRow("cross-platform") << palettes::CrossPlatformGrid;
}

// Every entry gets a cell of its own, in the grid's visiting order, and neighbouring cells
// share their edge lines exactly.
void TestPaletteMaths::gridCellsTileTheArea()
{
    QFETCH(palettes::GridLayout, grid);
    // One cell size for the whole loop, so every rectangle comes from the same width and height.
    const palettes::CellSize size = palettes::CellSizeOf(grid, 256.0f, 256.0f);

    std::set<std::pair<int, int>> seen;
    // -1, -1 marks that no cell has been seen yet; it is read only from the second entry on.
    palettes::Cell previous{-1, -1};
    for (int entry = 1; entry <= grid.cellsDrawn; ++entry) {
        const auto cell = palettes::CellOfEntry(grid, entry);
        QVERIFY(cell.ok());
        QVERIFY(cell->column >= 0 && cell->column < grid.columns);
        QVERIFY(cell->row >= 0 && cell->row < grid.rows);
        // insert reports false for a column and row already taken, so two entries sharing a cell
        // fail here.
        QVERIFY(seen.insert({cell->column, cell->row}).second);
        if (entry > 1) {
            // along is the position within the current line, a row for row-by-row grids and a
            // column otherwise; each next entry must move one step along it or start the next line
            // at 0.
            const bool rowByRow = grid.order == palettes::VisitOrder::RowByRow;
            const int along = rowByRow ? cell->column : cell->row;
            const int previousAlong = rowByRow ? previous.column : previous.row;
            const int line = rowByRow ? cell->row : cell->column;
            const int previousLine = rowByRow ? previous.row : previous.column;
            QVERIFY((line == previousLine && along == previousAlong + 1)
                    || (line == previousLine + 1 && along == 0));
        }
        previous = *cell;

        const auto corners = palettes::CellRectangle(size, *cell);
        // The neighbours to the right and below may lie past the last column or row; only their
        // top-left corners are used.
        const auto right = palettes::CellRectangle(size, {cell->column + 1, cell->row});
        const auto below = palettes::CellRectangle(size, {cell->column, cell->row + 1});
        // Exact == rather than QCOMPARE's fuzzy float check, so even a one-step gap or overlap
        // between cells fails.
        QVERIFY(corners.bottomRight.x == right.topLeft.x);
        QVERIFY(corners.bottomRight.y == below.topLeft.y);
    }
    // Together with the insert check this shows cellsDrawn distinct cells.
    QCOMPARE(int(seen.size()), grid.cellsDrawn);
}

void TestPaletteMaths::gridRejectsEntriesItDoesNotShow()
{
    // Entries start at 1, so 0 is outside.
    QVERIFY(!palettes::CellOfEntry(palettes::WebGrid, 0).ok());
    QVERIFY(!palettes::CellOfEntry(palettes::WebGrid, 141).ok()); // row 11, columns 8 to 11 stay empty
    QVERIFY(!palettes::CellOfEntry(palettes::CrossPlatformGrid, 0).ok());
    // 16·14 = 224 fills the cross-platform grid, so 225 is past its end.
    QVERIFY(!palettes::CellOfEntry(palettes::CrossPlatformGrid, 225).ok());
    QVERIFY(!palettes::CellOfEntry(palettes::CrossPlatformGrid, -224).ok());
}

void TestPaletteMaths::stripBlackToWhite()
{
    // Black to white at full depth must give grey i in column i, with no rounding drift from end
    // to end.
    const auto colors = palettes::GradientStripColors(colour::Black, colour::White, colour::Depth24Bit);
    QVERIFY(colors.ok());
    for (int i = 0; i < palettes::GradientStripColumnCount; ++i)
        QCOMPARE((*colors)[i], Compose(i, i, i));
}

void TestPaletteMaths::stripColumn_data()
{
    QTest::addColumn<LongColor>("left");
    QTest::addColumn<LongColor>("right");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("column");
    QTest::addColumn<LongColor>("expected");

    const LongColor red = Compose(255, 0, 0);
    const LongColor blue = Compose(0, 0, 255);
    const LongColor mixed = Compose(100, 150, 200);
    // Column 128: red is 255 − 255·128/255 = 127 and blue is 255·128/255 = 128.
    QTest::newRow("red to blue, middle") << red << blue << 1 << 128 << Compose(127, 0, 128);
    QTest::newRow("red to blue, left end") << red << blue << 1 << 0 << red;
    QTest::newRow("red to blue, right end") << red << blue << 1 << 255 << blue;
    // Green 1·128/255 = 0.502 rounds to 1 and blue 2·128/255 = 1.004 to 1; at column 127 green
    // 0.498 falls to 0 while blue 0.996 rises to 1.
    QTest::newRow("rounding up") << colour::Black << Compose(0, 1, 2) << 1 << 128 << Compose(0, 1, 1);
    QTest::newRow("rounding down") << colour::Black << Compose(0, 1, 2) << 1 << 127 << Compose(0, 0, 1);
    // The ends are reduced too: at step 8, column 0 is the left colour with 100 and 150 brought
    // down to 96 and 144.
    QTest::newRow("left end reduced") << mixed << colour::White << 8 << 0 << Compose(96, 144, 200);
    // At step 51 the right end 100, 150, 200 becomes 51, 102, 153.
    QTest::newRow("right end reduced") << colour::White << mixed << 51 << 255 << Compose(51, 102, 153);
    // With the same colour at both ends every column is that colour, whatever the column.
    QTest::newRow("one colour at both ends") << mixed << mixed << 1 << 77 << mixed;
}

void TestPaletteMaths::stripColumn()
{
    QFETCH(LongColor, left);
    QFETCH(LongColor, right);
    QFETCH(int, step);
    QFETCH(int, column);
    QFETCH(LongColor, expected);

    const auto colors = palettes::GradientStripColors(left, right, step);
    QVERIFY(colors.ok());
    QCOMPARE((*colors)[column], expected);
}

void TestPaletteMaths::stripWebSafeBands()
{
    const auto colors = palettes::GradientStripColors(colour::Black, colour::White, colour::DepthWebSafe);
    QVERIFY(colors.ok());
    // Column i blends to grey i, so the bands follow the web-safe levels.
    const struct {
        int first;
        int last;
        int level;
    } bands[] = {{0, 50, 0}, {51, 101, 51}, {102, 152, 102}, {153, 203, 153}, {204, 253, 204}, {254, 255, 255}};
    // Every column of each band must carry that band's grey level.
    for (const auto &band : bands) {
        for (int i = band.first; i <= band.last; ++i)
            QCOMPARE((*colors)[i], Compose(band.level, band.level, band.level));
    }

    // Both ends have green 0, so green must stay 0 in every column while red and blue land on
    // multiples of 51.
    const auto redToBlue = palettes::GradientStripColors(Compose(255, 0, 0), Compose(0, 0, 255),
                                                         colour::DepthWebSafe);
    QVERIFY(redToBlue.ok());
    for (const LongColor color : *redToBlue) {
        QCOMPARE(colour::RedOf(color) % 51, 0);
        QCOMPARE(colour::GreenOf(color), 0);
        QCOMPARE(colour::BlueOf(color) % 51, 0);
    }
}

void TestPaletteMaths::stripRejectsNonColors()
{
    // NoColor is refused at either end, as is 2^24, one above white.
    QVERIFY(!palettes::GradientStripColors(colour::NoColor, colour::White, 1).ok());
    QVERIFY(!palettes::GradientStripColors(colour::Black, colour::NoColor, 1).ok());
    QVERIFY(!palettes::GradientStripColors(colour::Black, 16777216, 1).ok());
}

void TestPaletteMaths::rulerAtDefaultSize()
{
    // A 256 by 39 box: the step is 256/10 = 25.6, rounded to 26.
    const auto ruler = palettes::RulerGeometry(256.0f, 39.0f);
    QVERIFY(ruler.ok());
    QCOMPARE(ruler->baseline, 26.0f);
    QCOMPARE(ruler->tickTop, 21.0f);
    QCOMPARE(ruler->labelTop, 27.0f);
    QCOMPARE(ruler->step, 26);
    // Ten passes, x = 0 to 234: the first tick falls outside the box and its 0 is not printed.
    QCOMPARE(int(ruler->ticks.size()), 10);
    for (int k = 0; k < 10; ++k) {
        // Ticks sit one pixel left of each pass's x and labels six pixels left of it: pass 3 at x
        // = 78 puts its tick at 77 and its label at 72.
        QCOMPARE(ruler->ticks[k].tickX, 26 * k - 1);
        QCOMPARE(ruler->ticks[k].labelLeft, 26 * k - 6);
        QCOMPARE(ruler->ticks[k].label, k);
    }
    QCOMPARE(ruler->ticks[1].labelLeft, 20);
    QCOMPARE(ruler->ticks[9].tickX, 233);
    QCOMPARE(ruler->ticks[9].labelLeft, 228);
}

void TestPaletteMaths::rulerStep_data()
{
    QTest::addColumn<float>("width");
    // The step is width/10 rounded half to even: 15 gives 1.5 → 2, 25 gives 2.5 → 2, 255 gives
    // 25.5 → 26 and 265 gives 26.5 → 26. Passes are x = 0, step, 2·step and so on up to the width:
    // 15 with step 2 gives 0 to 14, eight passes.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("passes");

    // Widths whose step rounds to 0 or below yield no passes at all.
    QTest::newRow("no width") << 0.0f << 0 << 0;
    QTest::newRow("under 5 pixels") << 4.0f << 0 << 0;
    QTest::newRow("5 pixels, half to even") << 5.0f << 0 << 0;
    QTest::newRow("6 pixels") << 6.0f << 1 << 7;
    QTest::newRow("15 pixels, half to even") << 15.0f << 2 << 8;
    QTest::newRow("25 pixels, half to even") << 25.0f << 2 << 13;
    QTest::newRow("255 pixels") << 255.0f << 26 << 10;
    QTest::newRow("265 pixels, half to even") << 265.0f << 26 << 11;
    // -100/10 = -10 is kept as the step, but no pass is made.
    QTest::newRow("negative width") << -100.0f << -10 << 0;
    // 2147483520 is 2^31 − 128, the largest float below 2^31; ten steps of 214748352 equal it
    // exactly, so passes run from 0 to 10 steps, eleven in all.
    QTest::newRow("near the 32-bit limit") << 2147483520.0f << 214748352 << 11;
}

void TestPaletteMaths::rulerStep()
{
    QFETCH(float, width);
    QFETCH(int, step);
    QFETCH(int, passes);

    const auto ruler = palettes::RulerGeometry(width, 39.0f);
    QVERIFY(ruler.ok());
    QCOMPARE(ruler->step, step);
    QCOMPARE(int(ruler->ticks.size()), passes);
}

void TestPaletteMaths::rulerRejectsSizesThatAreNotNumbers()
{
    // Neither size may be NaN or infinite; 3.0e9 is finite, but its later passes would lie past
    // the 32-bit int range and it is refused as well.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    QVERIFY(!palettes::RulerGeometry(nan, 39.0f).ok());
    QVERIFY(!palettes::RulerGeometry(infinity, 39.0f).ok());
    QVERIFY(!palettes::RulerGeometry(256.0f, nan).ok());
    QVERIFY(!palettes::RulerGeometry(3.0e9f, 39.0f).ok());
}

void TestPaletteMaths::hueRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<LongColor>("expected");

    QTest::newRow("0, red") << 0 << Compose(255, 0, 0);
    QTest::newRow("41") << 41 << Compose(255, 0, 246);
    QTest::newRow("42, one above the ramp") << 42 << Compose(255, 0, 253);
    QTest::newRow("43") << 43 << Compose(252, 0, 255);
    QTest::newRow("85, blue") << 85 << Compose(0, 0, 255);
    QTest::newRow("86") << 86 << Compose(0, 6, 255);
    QTest::newRow("127") << 127 << Compose(0, 252, 255);
    QTest::newRow("128") << 128 << Compose(0, 255, 252);
    QTest::newRow("170, green") << 170 << Compose(0, 255, 0);
    QTest::newRow("171") << 171 << Compose(6, 255, 0);
    QTest::newRow("212") << 212 << Compose(252, 255, 0);
    QTest::newRow("213") << 213 << Compose(255, 252, 0);
    QTest::newRow("255, red") << 255 << Compose(255, 0, 0);
}

void TestPaletteMaths::hueRow()
{
    QFETCH(int, row);
    QFETCH(LongColor, expected);

    const auto color = palettes::HueBarColor(row);
    QVERIFY(color.ok());
    QCOMPARE(*color, expected);
}

void TestPaletteMaths::hueRejectsRowsOutsideTheBar()
{
    // Rows run 0 to 255; one step beyond either end is refused.
    QVERIFY(!palettes::HueBarColor(-1).ok());
    QVERIFY(!palettes::HueBarColor(256).ok());
}

// A file-size limit below the square's 196662 bytes: the build fails with the system's reason
// and its private temporary folder stays empty.
void TestPaletteMaths::squareImageUnderFileSizeLimit()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // TMPDIR is saved so it can be put back once both builds are done.
    const QByteArray savedTmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
    {
        // 64·1024 = 65536 bytes, well below the 196662 the square's file needs, so writing it must
        // fail.
        const FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.isSet());
        const auto square = palettes::GradientSquareImage(colour::Compose(0, 0, 255), colour::Depth24Bit);
        // The result tests false when it holds an error.
        QVERIFY(!square);
        // "File too large" is the usual system text for EFBIG, which a write past the limit
        // returns while the signal is ignored.
        QVERIFY2(square.error().contains(QStringLiteral("File too large")), qPrintable(square.error()));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // Once the limit's scope has ended the same build must succeed, so the failure above came from
    // the limit alone.
    QVERIFY(palettes::GradientSquareImage(colour::Compose(0, 0, 255), colour::Depth24Bit));
    qputenv("TMPDIR", savedTmpdir);
}

// As main does: a write past the file-size limit fails instead of ending the program.
void TestPaletteMaths::initTestCase()
{
    // QtTest calls initTestCase before the first test, so the limit test already runs with this in
    // place; POSIX raises SIGXFSZ on such writes, and its default action ends the process.
    image::IgnoreFileSizeLimitSignal();
}

// QTEST_APPLESS_MAIN supplies main without creating an application object; the moc include below
// provides the meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_APPLESS_MAIN(TestPaletteMaths)
#include "tst_palettemaths.moc"
