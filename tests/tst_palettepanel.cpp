/*
 * GUI tests for the picker's palette panel. They cover the button that widens and narrows the
 * window, the web grid (12 columns, named colours from the combo) and the cross-platform grid (16
 * by 14), the white outline round the current colour's cells, and picking by click, by drag and
 * from the named-colour combo. Each test gets a fresh window from StartPicker() in init(), which
 * is dropped again in cleanup(). Coordinates are given in the palette area's inner space, without
 * its border; inWindow() turns them into window points, so mouse events go through the window
 * rather than straight to the widget.
 */
#include "pickerfixture.h"
#include "testenvironment.h"
#include "toolkit/qtcolor.h"

#include "colour/longcolor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>

#include <algorithm>
#include <cmath>

using colour::Compose;
using colour::LongColor;
using toolkit::PictureBox;

namespace {

// Orders points by row, then by column. Sorting expected cells with it matches the row-by-row
// order in which outlinedIn() reports cells; for example (8, 1) comes after (2, 0).
bool RowByRow(QPoint a, QPoint b)
{
    // Pairs compare their first members first, so y decides and x only breaks ties within a row.
    return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
}

} // namespace

class TestPalettePanel : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() before each test function and cleanup() after it, so no state carries
    // from one test to the next.
    void init();
    void cleanup();

    void panelButton_data();
    void panelButton();
    void choosingAGridOutlinesNothing_data();
    void choosingAGridOutlinesNothing();
    void gridOutlines_data();
    void gridOutlines();
    void emptyWebCells_data();
    void emptyWebCells();

    void pickInWebGrid_data();
    void pickInWebGrid();
    void namedPickKeepsCrossPlatformOutline();
    void dragFollowsThePointer_data();
    void dragFollowsThePointer();
    void namedColourList_data();
    void namedColourList();

private:
    QWidget *window() const { return m_window.get(); }
    PictureBox *pcMain() const { return Control<PictureBox>(window(), QStringLiteral("pcMain")); }
    QComboBox *cbWeb() const { return Control<QComboBox>(window(), QStringLiteral("cbWeb")); }
    // The cells used with this probe run to column 11 and row 11; webCell() lays names out 12 to a
    // row.
    GridProbe webGrid() const { return {pcMain(), 12, 12, 140}; }
    // Cells used with this probe reach column 15 and row 13.
    GridProbe crossPlatformGrid() const { return {pcMain(), 16, 14, 224}; }
    QPoint webCell(const QString &name) const;
    void openPanel() const;
    void choose(int palette) const;
    // The window point over a pixel of the palette area's inner area.
    QPoint inWindow(QPointF inner) const;
    void pressArea(QPointF inner, Qt::MouseButton button, Qt::KeyboardModifiers keys = {}) const;
    void clickArea(QPointF inner, Qt::MouseButton button, Qt::KeyboardModifiers keys = {}) const;

    // Owns the window under test. init() replaces it and cleanup() destroys it, so every accessor
    // above is valid only between the two.
    std::unique_ptr<frmColorPicker> m_window;
};

void TestPalettePanel::init()
{
    m_window = StartPicker();
}

void TestPalettePanel::cleanup()
{
    m_window.reset();
}

// Entry 0 of the combo is "[not in the list]" (Home selects it), so entry 1 is cell (0, 0) and
// entry 13 is (0, 1). If the name is missing, findText gives -1, and the result is (-2, 0), off
// the grid.
QPoint TestPalettePanel::webCell(const QString &name) const
{
    const int entry = cbWeb()->findText(name);
    return QPoint((entry - 1) % 12, (entry - 1) / 12);
}

// Every test that uses the panel calls this first; the comparison fails the test at once if the
// click did not give the open width.
void TestPalettePanel::openPanel() const
{
    QTest::mouseClick(Control(window(), QStringLiteral("btPalette")), Qt::LeftButton);
    QCOMPARE(m_window->Width(), frmColorPicker::PanelOpenWidth);
}

// Named("opPal", n) builds the radio button's object name. The tests use 0 (it loads a gradient
// picture), 1 (cross-platform grid) and 2 (web grid).
void TestPalettePanel::choose(int palette) const
{
    QTest::mouseClick(Control(window(), Named("opPal", palette)), Qt::LeftButton);
    QVERIFY(Control<QRadioButton>(window(), Named("opPal", palette))->isChecked());
}

// The border is added to both coordinates because inner points exclude it. toPoint() rounds, so a
// centre such as (10.6, 5.2) becomes (11, 5) before the shift and the mapping into the window.
QPoint TestPalettePanel::inWindow(QPointF inner) const
{
    const int border = pcMain()->borderWidth();
    return pcMain()->mapTo(window(), inner.toPoint() + QPoint(border, border));
}

// Mouse events go through the window, so Qt's delivery and its implicit grab apply.
void TestPalettePanel::pressArea(QPointF inner, Qt::MouseButton button, Qt::KeyboardModifiers keys) const
{
    QTest::mousePress(window()->windowHandle(), button, keys, inWindow(inner));
}

// Same route as pressArea(), with press and release at one point.
void TestPalettePanel::clickArea(QPointF inner, Qt::MouseButton button, Qt::KeyboardModifiers keys) const
{
    QTest::mouseClick(window()->windowHandle(), button, keys, inWindow(inner));
}

void TestPalettePanel::panelButton_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("caption");

    // Only the exact open width, 9200, closes the panel; any other width, such as 6000, opens it.
    QTest::newRow("narrow opens") << 4700 << 9200 << "&Palette <<<";
    QTest::newRow("wide closes") << 9200 << 4700 << "&Palette >>>";
    QTest::newRow("any other width opens") << 6000 << 9200 << "&Palette <<<";
}

// The button's first caption, "Pale&tte >>>", differs from the captions set after a click, so the
// first check runs before the click.
void TestPalettePanel::panelButton()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, caption);

    auto *button = Control<QPushButton>(window(), QStringLiteral("btPalette"));
    QCOMPARE(button->text(), QStringLiteral("Pale&tte >>>"));
    // The width is set only when it differs, so the row that starts at the start-up width tests
    // the window untouched.
    if (before != m_window->Width())
        m_window->setWidth(before);
    const int left = window()->frameGeometry().left();
    const QImage area = pcMain()->image();

    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(m_window->Width(), after);
    QCOMPARE(button->text(), caption);
    // The pixel width follows from the stored width by integer division: 9200 / 15 - 6 = 607 and
    // 4700 / 15 - 6 = 307.
    QCOMPARE(window()->width(), after / 15 - 6);
    // Resizing keeps the frame's left edge where it was.
    QCOMPARE(window()->frameGeometry().left(), left);
    // The palette area lies wholly inside the window only when it is open.
    QCOMPARE(window()->rect().contains(pcMain()->geometry()), after == 9200);
    // With a grid chosen the area shows the grid as it was last drawn.
    QCOMPARE(pcMain()->image(), area);
    if (after == 9200) {
        // Placed for the wide window at start-up, the open window is centred on the screen.
        const int offCentre = window()->frameGeometry().center().x() - window()->screen()->geometry().center().x();
        QVERIFY2(std::abs(offCentre) <= 2, qPrintable(QString::number(offCentre)));
    }
}

void TestPalettePanel::choosingAGridOutlinesNothing_data()
{
    QTest::addColumn<int>("palette");
    QTest::addColumn<LongColor>("colour"); // current, and in the grid

    QTest::newRow("PC / MAC") << 1 << Rgb(0xFFFFCC);
    QTest::newRow("IExplorer 4+") << 2 << Rgb(0x00FFFF);
}

// First the colour is shown in the chosen grid, which must outline a cell. Then the other grid is
// chosen and the first chosen again. The grid is drawn afresh without an outline, while the
// current colour stays as it was.
void TestPalettePanel::choosingAGridOutlinesNothing()
{
    QFETCH(int, palette);
    QFETCH(LongColor, colour);

    openPanel();
    choose(palette);
    m_window->ShowColors(colour);
    const GridProbe grid = palette == 1 ? crossPlatformGrid() : webGrid();
    QVERIFY(!grid.outlinedIn(White).isEmpty());

    // 3 - palette swaps 1 and 2.
    choose(3 - palette);
    choose(palette);

    QCOMPARE(m_window->currentColor(), colour);
    QCOMPARE(grid.outlinedIn(White), QList<QPoint>());
    QCOMPARE(grid.oddlyOutlined(), QList<QPoint>());
}

void TestPalettePanel::gridOutlines_data()
{
    QTest::addColumn<bool>("web");
    QTest::addColumn<LongColor>("mark");
    QTest::addColumn<QList<QPoint>>("outlined"); // in white, row by row

    QTest::newRow("web: aqua and cyan") << true << 16776960 << QList<QPoint>{{2, 0}, {8, 1}};
    QTest::newRow("web: fuchia and magenta") << true << 16711935 << QList<QPoint>{{9, 3}, {7, 6}};
    QTest::newRow("web: no colour") << true << -1 << QList<QPoint>{};
    QTest::newRow("web: a colour without a name") << true << Compose(1, 2, 3) << QList<QPoint>{};
    QTest::newRow("PC / MAC: white, nine times")
        << false << 16777215
        << QList<QPoint>{{0, 0}, {8, 13}, {9, 13}, {10, 13}, {11, 13}, {12, 13}, {13, 13}, {14, 13}, {15, 13}};
    QTest::newRow("PC / MAC: red") << false << Rgb(0xFF0000) << QList<QPoint>{{12, 1}};
    QTest::newRow("PC / MAC: no colour") << false << -1 << QList<QPoint>{};
    QTest::newRow("PC / MAC: a colour not in the grid") << false << Compose(1, 2, 3) << QList<QPoint>{};
}

// The grid is drawn directly with a mark colour. Exactly the listed cells must be outlined in
// white, no cell may carry any other outline, and each outlined cell must be filled with the mark.
void TestPalettePanel::gridOutlines()
{
    QFETCH(bool, web);
    QFETCH(LongColor, mark);
    QFETCH(QList<QPoint>, outlined);

    if (web)
        m_window->ShowWebPalette(mark);
    else
        m_window->ShowCrossPlatformPalette(mark);

    const GridProbe grid = web ? webGrid() : crossPlatformGrid();
    QCOMPARE(grid.outlinedIn(White), outlined);
    QCOMPARE(grid.oddlyOutlined(), QList<QPoint>());
    for (const QPoint cell : outlined)
        QCOMPARE(grid.fill(cell), mark);
}

void TestPalettePanel::emptyWebCells_data()
{
    QTest::addColumn<bool>("gradientUnder");
    QTest::newRow("background") << false;
    QTest::newRow("gradient square underneath") << true;
}

// The web grid leaves its last four cells as the clearing left them: the background, or the
// gradient square if one was loaded; a click there picks what shows.
void TestPalettePanel::emptyWebCells()
{
    QFETCH(bool, gradientUnder);

    openPanel();
    if (gradientUnder) {
        choose(0);
        QVERIFY(!pcMain()->picture().isNull());
    }
    choose(2);

    const GridProbe grid = webGrid();
    // (7, 11) is cell 139 counting from 0, the last filled cell; cells 8 to 11 of that row are the
    // empty ones.
    QCOMPARE(grid.fill(QPoint(7, 11)), Rgb(0x9ACD32)); // yellowgreen, the last name
    const QImage &picture = pcMain()->picture();
    // What the cleared area shows at a pixel: the loaded picture's pixel, converted to the colour
    // type, or the area's back colour.
    const auto underneath = [&](int x, int y) {
        return gradientUnder ? toolkit::FromQColor(QColor(picture.pixel(x, y))) : pcMain()->backColor();
    };
    // Every pixel from just inside column 8 of row 11 to the area's right and bottom edges must
    // show what lies underneath.
    for (int y = grid.y(11) + 1; y < pcMain()->scaleHeight(); ++y)
        for (int x = grid.x(8) + 1; x < pcMain()->scaleWidth(); ++x)
            QCOMPARE(pcMain()->point(QPointF(x, y)), underneath(x, y));

    const QPointF empty = grid.centre(QPoint(10, 11));
    clickArea(empty, Qt::LeftButton);
    // The colour expected is the one at the click point, with the centre's coordinates truncated
    // to whole pixels.
    const LongColor picked = underneath(int(empty.x()), int(empty.y()));
    QCOMPARE(ShownColor(window()), picked);
    QCOMPARE(m_window->currentColor(), picked);
}

void TestPalettePanel::pickInWebGrid_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QStringList>("outlined");
    QTest::addColumn<bool>("strip");

    const Qt::KeyboardModifiers none;
    QTest::newRow("coral") << "coral" << Qt::LeftButton << none << QStringList{"coral"} << false;
    QTest::newRow("aqua outlines its twin") << "aqua" << Qt::LeftButton << none << QStringList{"aqua", "cyan"} << false;
    QTest::newRow("right button") << "teal" << Qt::RightButton << none << QStringList{"teal"} << false;
    QTest::newRow("Ctrl") << "gold" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier)
                          << QStringList{"gold"} << false;
    QTest::newRow("Alt") << "olive" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::AltModifier)
                         << QStringList{"olive"} << false;
    QTest::newRow("Shift+Ctrl") << "navy" << Qt::LeftButton << (Qt::ShiftModifier | Qt::ControlModifier)
                                << QStringList{"navy"} << false;
    QTest::newRow("Shift draws a strip from the old colour")
        << "orchid" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << QStringList{"orchid"} << true;
}

// A click in a web cell (24-bit) makes its colour current and outlines its cell; Shift alone
// draws the gradient strip from the old current colour (white) to it instead.
void TestPalettePanel::pickInWebGrid()
{
    QFETCH(QString, name);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QStringList, outlined);
    QFETCH(bool, strip);

    openPanel();
    choose(2);
    // The combo's item data holds the colour of the named entry.
    const LongColor colour = cbWeb()->itemData(cbWeb()->findText(name)).toInt();
    const GridProbe grid = webGrid();

    clickArea(grid.centre(webCell(name)), button, keys);

    QCOMPARE(ShownColor(window()), colour);
    QCOMPARE(m_window->currentColor(), colour);
    // The combo shows the name that was clicked; a twin such as cyan is outlined but not selected.
    QCOMPARE(cbWeb()->currentText(), outlined.first());
    QList<QPoint> cells;
    for (const QString &outlinedName : outlined)
        cells.append(webCell(outlinedName));
    // webCell() gives the cells in name order; sorting them row by row matches outlinedIn(). For
    // example, aqua is (2, 0) and cyan is (8, 1).
    std::sort(cells.begin(), cells.end(), RowByRow);
    QCOMPARE(grid.outlinedIn(White), cells);

    const auto *lbColor = Control<PictureBox>(window(), QStringLiteral("lbColor"));
    // The colour strip's left end shows the old colour only when Shift drew a strip; its right end
    // always shows the new colour.
    QCOMPARE(lbColor->point(QPointF(0, 2)), strip ? White : colour);
    QCOMPARE(lbColor->point(QPointF(lbColor->scaleWidth() - 1, 2)), colour);
}

// In the cross-platform grid only a colour without a name redraws the grid, so picking red
// leaves the outline of the colour picked before. (From #FF66FF the sliders pass through
// fuchia on the way to red, which has a name too.)
void TestPalettePanel::namedPickKeepsCrossPlatformOutline()
{
    openPanel();
    const GridProbe grid = crossPlatformGrid();
    // Cell (15, 3) holds #FF66FF, which has no name, so the combo shows "[not in the list]" and
    // the grid is redrawn with that cell outlined.
    clickArea(grid.centre(QPoint(15, 3)), Qt::LeftButton);
    QCOMPARE(m_window->currentColor(), Rgb(0xFF66FF));
    QCOMPARE(cbWeb()->currentText(), QStringLiteral("[not in the list]"));
    QCOMPARE(grid.outlinedIn(White), QList<QPoint>({{15, 3}}));
    const QImage outlined = pcMain()->image();

    clickArea(grid.centre(QPoint(12, 1)), Qt::LeftButton);

    QCOMPARE(ShownColor(window()), Rgb(0xFF0000));
    QCOMPARE(m_window->currentColor(), Rgb(0xFF0000));
    QCOMPARE(cbWeb()->currentText(), QStringLiteral("red"));
    // Red at (12, 1) has a name, so the image keeps the outline at (15, 3).
    QCOMPARE(pcMain()->image(), outlined);
}

void TestPalettePanel::dragFollowsThePointer_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");

    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers();
    QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers();
    QTest::newRow("after a Shift+click") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

// Moving with the button held shows the colour under the pointer; out of the area there is
// none, and the last colour stays.
void TestPalettePanel::dragFollowsThePointer()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);

    openPanel();
    const GridProbe grid = crossPlatformGrid();
    const auto *lbColor = Control<PictureBox>(window(), QStringLiteral("lbColor"));

    // A press alone shows the colour of cell (1, 0), #FFFFCC. With Shift the strip starts from the
    // old white, as in pickInWebGrid.
    pressArea(grid.centre(QPoint(1, 0)), button, keys);
    QCOMPARE(ShownColor(window()), Rgb(0xFFFFCC));
    QCOMPARE(lbColor->point(QPointF(0, 2)), keys == Qt::ShiftModifier ? White : Rgb(0xFFFFCC));

    QTest::mouseMove(window()->windowHandle(), inWindow(grid.centre(QPoint(3, 5))));
    QCOMPARE(ShownColor(window()), Rgb(0x660099));
    QTest::mouseMove(window()->windowHandle(), inWindow(grid.centre(QPoint(10, 9))));
    QCOMPARE(ShownColor(window()), Rgb(0x339966));

    // A point 30 pixels left of the area's inner origin, checked to lie outside the area.
    const QPoint outside = inWindow(QPointF(-30, 100));
    QVERIFY(!pcMain()->geometry().contains(outside));
    QSignalSpy moves(pcMain(), &PictureBox::mouseMoved);
    QTest::mouseMove(window()->windowHandle(), outside);
    // The implicit grab from the press sends the move to the area even though the pointer is
    // outside it.
    QCOMPARE(moves.count(), 1); // the area holds the mouse while the button is down
    // The signal's third argument carries the inner position, here with a negative x.
    QCOMPARE(moves.first().at(2).toPointF(), QPointF(-30, 100));
    QCOMPARE(ShownColor(window()), Rgb(0x339966));
    QCOMPARE(m_window->currentColor(), Rgb(0x339966));
    // Releasing outside the area changes nothing; the last colour shown inside stays.
    QTest::mouseRelease(window()->windowHandle(), button, {}, outside);
    QCOMPARE(ShownColor(window()), Rgb(0x339966));
}

void TestPalettePanel::namedColourList_data()
{
    QTest::addColumn<QString>("typed"); // empty: the Home key
    QTest::addColumn<QString>("entry");
    QTest::addColumn<LongColor>("colour");

    // The Home key selects "[not in the list]", which leaves the start-up white current.
    QTest::newRow("[not in the list] changes nothing") << "" << "[not in the list]" << White;
    QTest::newRow("darkseagreen") << "darkseagreen" << "darkseagreen" << LongColor(9157775);
}

void TestPalettePanel::namedColourList()
{
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    QFETCH(LongColor, colour);

    openPanel();
    // Recorded before typing, so any redraw of the cross-platform grid would show as a difference.
    const QImage area = pcMain()->image();
    QComboBox *list = cbWeb();
    list->setFocus();
    if (typed.isEmpty())
        QTest::keyClick(list, Qt::Key_Home);
    else
        QTest::keyClicks(list, typed);

    QCOMPARE(list->currentText(), entry);
    QCOMPARE(m_window->currentColor(), colour);
    QCOMPARE(ShownColor(window()), colour);
    // The txCol0 field shows the colour as a plain decimal number.
    QCOMPARE(Control<QLineEdit>(window(), QStringLiteral("txCol0"))->text(), QString::number(colour));
    // Named colours do not redraw the cross-platform grid.
    QCOMPARE(pcMain()->image(), area);
}

// Builds main() for this test class; the macro comes from the test environment header.
PICKER_GUI_TEST_MAIN(TestPalettePanel)
#include "tst_palettepanel.moc"
