/*
 * GUI tests of the picker window, started fresh for every test by StartPicker in init and released
 * in cleanup so no state leaks between tests. Each test drives the window by keys, clicks or
 * ShowColors and then reads the result back through controls looked up by object name: the shown
 * colour, the current colour, the three field texts, the three slider values, the named-colour
 * list and the palette area image. They cover the start-up layout, colours outside the 24-bit
 * range, entry by typing or pasting followed by Enter or copy, slider clicks under each colour
 * depth, access keys, the small swatches, and a single notification per user change.
 */
#include "pickerfixture.h"
#include "testenvironment.h"

#include "colour/longcolor.h"
#include "state/colourmodel.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <climits>
#include <cmath>

using colour::Compose;
using colour::LongColor;
using toolkit::ColorLabel;
using toolkit::PictureBox;

namespace {

// 255 + 128 * 256 = 33023, the value the decimal field shows for this colour.
constexpr LongColor Orange = Compose(255, 128, 0);

// Designed positions are in twips, at 15 twips to the pixel and rounded: 585 twips become 39
// pixels.
int Pixels(int twips)
{
    return qRound(twips / 15.0);
}

// The option the style draws for a scroll bar as it stands, to find its arrows and trough.
QRect SubControlRect(const QScrollBar *bar, QStyle::SubControl subControl)
{
    // The option mirrors the bar's range, position and steps, so the style returns the same arrow
    // and trough rectangles it uses to hit-test a click; the add-page area lies between the thumb
    // and the add arrow, so a stale position would move it.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, subControl, bar);
}

QString FocusName()
{
    // Returns an empty name when nothing has the focus, so QTRY_COMPARE keeps polling instead of
    // dereferencing null.
    const QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

// Typed text goes key by key through the field's typing filter, with or without Alt held; Pasted
// goes in whole by Ctrl+V from the clipboard.
enum class Input { Typed, TypedWithAlt, Pasted };
// Enter presses Return in the field; CopyButton clicks the field's btCopy button and CopyLabel its
// lbCol label.
enum class Action { Enter, CopyButton, CopyLabel };

} // namespace

// Enum and sub-control values are used as QTest data columns, so they must be registered.
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(QStyle::SubControl)

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpState();
    void startUpPaletteArea_data();
    void startUpPaletteArea();
    void placesAndSizes_data();
    void placesAndSizes();

    void noColourChangesNothing_data();
    void noColourChangesNothing();
    void fourthByteIsDropped();
    void reducedEntryThatMovesNoSlider();
    void webGridOutlineFollowsNamedColoursOnly();

    void valueEntry_data();
    void valueEntry();
    void sliderClicks_data();
    void sliderClicks();
    void depthAppliesToTheNextColourShown();
    void eachChangeSetsEachViewOnce_data();
    void eachChangeSetsEachViewOnce();

    void accessKeysFocus_data();
    void accessKeysFocus();
    void accessKeysCopy_data();
    void accessKeysCopy();

    void smallSwatches_data();
    void smallSwatches();

private:
    QWidget *window() const { return m_window.get(); }
    QLineEdit *txCol(int index) const { return Control<QLineEdit>(window(), Named("txCol", index)); }
    QScrollBar *scColor(int index) const { return Control<QScrollBar>(window(), Named("scColor", index)); }
    QComboBox *cbWeb() const { return Control<QComboBox>(window(), QStringLiteral("cbWeb")); }
    PictureBox *pcMain() const { return Control<PictureBox>(window(), QStringLiteral("pcMain")); }
    // Index 0 is red, 1 green and 2 blue.
    QList<int> sliderValues() const { return {scColor(0)->value(), scColor(1)->value(), scColor(2)->value()}; }
    void click(const char *name, int index) const;

    std::unique_ptr<frmColorPicker> m_window;
};

void TestMainWindow::init()
{
    m_window = StartPicker();
}

void TestMainWindow::cleanup()
{
    m_window.reset();
}

void TestMainWindow::click(const char *name, int index) const
{
    // Clicks the centre of the control whose name is the prefix followed by the index, as
    // "opModify2".
    QTest::mouseClick(Control(window(), Named(name, index)), Qt::LeftButton);
}

void TestMainWindow::startUpState()
{
    QCOMPARE(window()->windowTitle(), QStringLiteral(" Kelvrin Skin Dev Color Picker"));
    const Qt::WindowFlags flags = window()->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes make the window fixed in size.
    QCOMPARE(window()->minimumSize(), window()->maximumSize());

    QCOMPARE(m_window->Width(), 4700);
    QCOMPARE(window()->size(), QSize(307, 296));
    const QRect client = window()->rect();
    QVERIFY(client.contains(Control(window(), QStringLiteral("Frame1"))->geometry()));
    // The palette area lies outside the client rectangle at start-up, so it is hidden until the
    // window widens.
    QVERIFY(!client.intersects(pcMain()->geometry()));
    // Placed for the wide window, so the narrow one sits left of the screen's centre.
    QVERIFY(window()->frameGeometry().center().x() < window()->screen()->geometry().center().x());

    QTRY_COMPARE(QApplication::focusWidget(), txCol(0));
    QCOMPARE(txCol(0)->text(), QStringLiteral("16777215"));
    QCOMPARE(txCol(1)->text(), QStringLiteral("#FFFFFF"));
    QCOMPARE(txCol(2)->text(), QStringLiteral("255,255,255"));
    QCOMPARE(ShownColor(window()), White);
    QCOMPARE(m_window->currentColor(), White);
    QCOMPARE(sliderValues(), QList<int>({255, 255, 255}));
    QVERIFY(Control<QRadioButton>(window(), QStringLiteral("opModify0"))->isChecked());
    QCOMPARE(Control<QRadioButton>(window(), QStringLiteral("opModify0"))->text(), QStringLiteral("24-bit color"));
    QVERIFY(Control<QRadioButton>(window(), QStringLiteral("opPal1"))->isChecked());
    QCOMPARE(Control<QRadioButton>(window(), QStringLiteral("opPal1"))->text(), QStringLiteral("PC / MAC"));

    // One entry for colours with no name plus 140 named colours, the same 140 the web grid draws.
    QCOMPARE(cbWeb()->count(), 141);
    QCOMPARE(cbWeb()->itemText(0), QStringLiteral("[not in the list]"));
    QCOMPARE(cbWeb()->currentText(), QStringLiteral("white"));

    // The four small swatches in one row at the top right of the big swatch, their top row
    // of pixels under the edge of its inner area.
    const auto *lbColor = Control<PictureBox>(window(), QStringLiteral("lbColor"));
    const int innerWidth = lbColor->scaleWidth();
    const char *const toolTips[] = {"Current color", "Invert color", "White", "Black"};
    const LongColor colours[] = {White, Black, White, Black};
    for (int i = 0; i < 4; ++i) {
        const auto *swatch = Control<ColorLabel>(window(), Named("pcSmall", i));
        QCOMPARE(swatch->parentWidget(), lbColor);
        QCOMPARE(swatch->toolTip(), QLatin1String(toolTips[i]));
        QCOMPARE(swatch->backColor(), colours[i]);
        const QPoint inner = swatch->pos() - QPoint(lbColor->borderWidth(), lbColor->borderWidth());
        // The four 8-pixel swatches sit side by side, the last ending at the inner right edge
        // (innerWidth - 8 for the fourth), one pixel above the inner area.
        QCOMPARE(inner, QPoint(innerWidth - 32 + 8 * i, -1));
        QCOMPARE(swatch->size(), QSize(8, 8));
    }
}

void TestMainWindow::startUpPaletteArea_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<LongColor>("colour");

    // Cells are given as (column, row).
    QTest::newRow("white, top left") << QPoint(0, 0) << Rgb(0xFFFFFF);
    QTest::newRow("first of column 1") << QPoint(1, 0) << Rgb(0xFFFFCC);
    QTest::newRow("red") << QPoint(12, 1) << Rgb(0xFF0000);
    QTest::newRow("cyan") << QPoint(15, 8) << Rgb(0x00FFFF);
    QTest::newRow("olive, bottom left") << QPoint(0, 13) << Rgb(0x999933);
    QTest::newRow("black, end of the greys") << QPoint(7, 13) << Rgb(0x000000);
    QTest::newRow("first filler") << QPoint(8, 13) << Rgb(0xFFFFFF);
    QTest::newRow("last grid colour") << QPoint(15, 12) << Rgb(0x999966);
}

// The hidden palette area holds the cross-platform grid, no cell outlined in white although
// white is current.
void TestMainWindow::startUpPaletteArea()
{
    QFETCH(QPoint, cell);
    QFETCH(LongColor, colour);

    const GridProbe grid{pcMain(), 16, 14, 224};
    QCOMPARE(grid.fill(cell), colour);
    // A black outline means the cell is not highlighted.
    QCOMPARE(grid.outline(cell), Black);
}

void TestMainWindow::placesAndSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("twips");

    QTest::newRow("lbColor") << "lbColor" << "frmColorPicker" << QRect(585, 45, 3900, 645);
    QTest::newRow("lbSlot10") << "lbSlot10" << "frmColorPicker" << QRect(4185, 810, 300, 285);
    QTest::newRow("txCol1") << "txCol1" << "Frame2" << QRect(570, 630, 1095, 330);
    QTest::newRow("btCopy2") << "btCopy2" << "Frame2" << QRect(1695, 1035, 420, 330);
    QTest::newRow("cbWeb") << "cbWeb" << "Frame2" << QRect(585, 1440, 1545, 315);
    QTest::newRow("scColor1") << "scColor1" << "Frame1" << QRect(630, 765, 1500, 240);
    QTest::newRow("opModify2") << "opModify2" << "Frame1" << QRect(90, 2070, 1995, 240);
    QTest::newRow("btPalette") << "btPalette" << "frmColorPicker" << QRect(2565, 3600, 1995, 375);
    QTest::newRow("pcMain") << "pcMain" << "frmColorPicker" << QRect(4635, 45, 3900, 3900);
    QTest::newRow("opPal2") << "opPal2" << "frmColorPicker" << QRect(7020, 4185, 1185, 195);
}

void TestMainWindow::placesAndSizes()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, twips);

    const QWidget *control = Control(window(), name);
    // Positions are relative to the parent, so the parent's name is checked first.
    QCOMPARE(control->parentWidget()->objectName(), container);
    // For cbWeb, 585, 1440, 1545 and 315 twips give 39, 96, 103 and 21 pixels.
    QCOMPARE(control->geometry(),
             QRect(Pixels(twips.x()), Pixels(twips.y()), Pixels(twips.width()), Pixels(twips.height())));
}

void TestMainWindow::noColourChangesNothing_data()
{
    QTest::addColumn<LongColor>("colour");
    QTest::newRow("-1") << LongColor(-1);
    QTest::newRow("most negative") << LongColor(INT_MIN);
}

void TestMainWindow::noColourChangesNothing()
{
    QFETCH(LongColor, colour);

    // A valid colour first, so that every view holds a known state; the snapshot below covers each
    // of them, the palette image included.
    m_window->ShowColors(Compose(10, 20, 30));
    const QStringList texts = {txCol(0)->text(), txCol(1)->text(), txCol(2)->text()};
    const QList<int> sliders = sliderValues();
    const int entry = cbWeb()->currentIndex();
    const QImage area = pcMain()->image();
    const LongColor current = m_window->currentColor();
    const LongColor inverted = Control<ColorLabel>(window(), QStringLiteral("pcSmall1"))->backColor();

    // A negative value is no colour and must leave every view and the current colour as they were.
    m_window->ShowColors(colour);

    QCOMPARE(ShownColor(window()), Compose(10, 20, 30));
    QCOMPARE(m_window->currentColor(), current);
    QCOMPARE(QStringList({txCol(0)->text(), txCol(1)->text(), txCol(2)->text()}), texts);
    QCOMPARE(sliderValues(), sliders);
    QCOMPARE(cbWeb()->currentIndex(), entry);
    QCOMPARE(Control<ColorLabel>(window(), QStringLiteral("pcSmall1"))->backColor(), inverted);
    QCOMPARE(pcMain()->image(), area);
}

void TestMainWindow::fourthByteIsDropped()
{
    m_window->ShowColors(16777471); // 0x010000FF
    // Only the low three bytes are kept, so the 1 in the fourth byte is lost and 255 red remains.
    QCOMPARE(ShownColor(window()), Red);
    QCOMPARE(txCol(0)->text(), QStringLiteral("255"));
    QCOMPARE(txCol(1)->text(), QStringLiteral("#FF0000"));
    QCOMPARE(sliderValues(), QList<int>({255, 0, 0}));
    QCOMPARE(m_window->currentColor(), Red);
    QCOMPARE(cbWeb()->currentText(), QStringLiteral("red"));
}

// Web-safe depth, red shown: '#FF0001' is shown as red, which moves no slider, so the
// current colour stays as typed and has no name.
void TestMainWindow::reducedEntryThatMovesNoSlider()
{
    // Depth 2 is web safe.
    click("opModify", 2);
    m_window->ShowColors(Red);
    QCOMPARE(sliderValues(), QList<int>({255, 0, 0}));

    QLineEdit *hex = txCol(1);
    hex->setFocus();
    hex->clear();
    QTest::keyClicks(hex, QStringLiteral("#FF0001"));
    // The spies start after typing, so they only see what Return does.
    QSignalSpy red(scColor(0), &QScrollBar::valueChanged);
    QSignalSpy green(scColor(1), &QScrollBar::valueChanged);
    QSignalSpy blue(scColor(2), &QScrollBar::valueChanged);
    QTest::keyClick(hex, Qt::Key_Return);

    // The typed colour is reduced to red for display, which the sliders already show, so none of
    // them may emit.
    QCOMPARE(red.count() + green.count() + blue.count(), 0);
    QCOMPARE(ShownColor(window()), Red);
    QCOMPARE(hex->text(), QStringLiteral("#FF0000"));
    QCOMPARE(hex->selectedText(), hex->text());
    // The current colour keeps the typed value, not the reduced one, and the first small swatch
    // shows it.
    QCOMPARE(m_window->currentColor(), Compose(255, 0, 1));
    QCOMPARE(Control<ColorLabel>(window(), QStringLiteral("pcSmall0"))->backColor(), Compose(255, 0, 1));
    QCOMPARE(cbWeb()->currentText(), QStringLiteral("[not in the list]"));
}

void TestMainWindow::webGridOutlineFollowsNamedColoursOnly()
{
    QTest::mouseClick(Control(window(), QStringLiteral("btPalette")), Qt::LeftButton);
    click("opPal", 2);
    const GridProbe grid{pcMain(), 12, 12, 140};
    // List entry 0 is the unnamed entry, so named colour n sits at grid index n - 1, laid out 12
    // per row: list index 13 gives cell (0, 1).
    const QPoint redCell((cbWeb()->findText("red") - 1) % 12, (cbWeb()->findText("red") - 1) / 12);
    QCOMPARE(grid.outline(redCell), Black);

    m_window->ShowColors(Red);
    QCOMPARE(grid.fill(redCell), Red);
    QCOMPARE(grid.outline(redCell), White);

    // A colour with no name must leave the grid's outline where it was, so the whole image is
    // compared.
    const QImage outlined = pcMain()->image();
    m_window->ShowColors(Compose(1, 2, 3));
    QCOMPARE(ShownColor(window()), Compose(1, 2, 3));
    QCOMPARE(cbWeb()->currentText(), QStringLiteral("[not in the list]"));
    QCOMPARE(pcMain()->image(), outlined);
}

void TestMainWindow::valueEntry_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<Input>("input");
    QTest::addColumn<QString>("text");
    // For Typed rows this shows what the filter let through; for Pasted rows it equals the text.
    QTest::addColumn<QString>("fieldText"); // what the field holds before the action
    QTest::addColumn<Action>("action");
    QTest::addColumn<LongColor>("shown");
    QTest::addColumn<LongColor>("current");
    QTest::addColumn<QString>("after"); // what the field holds after it

    const auto Typed = Input::Typed;
    const auto Pasted = Input::Pasted;
    const auto Enter = Action::Enter;
    const auto Copy = Action::CopyButton;
    const auto Label = Action::CopyLabel;

    QTest::newRow("typing drops letters in the decimal field")
        << 0 << Typed << "1a2B3 " << "123" << Enter << 123 << 123 << "123";
    QTest::newRow("typing with Alt held is filtered too")
        << 0 << Input::TypedWithAlt << "gz9" << "9" << Enter << 9 << 9 << "9";
    // keyClicks sends the '\b' as a Backspace key, which removes the 9.
    QTest::newRow("Backspace works while typing") << 0 << Typed << "1239\b" << "123" << Enter << 123 << 123 << "123";
    QTest::newRow("typing drops g and G in the hex field")
        << 1 << Typed << "#gG00fF00" << "#00fF00" << Enter << Green << Green << "#00FF00";
    QTest::newRow("typing drops spaces and letters in the R,G,B field")
        << 2 << Typed << "0, 0 ,x255" << "0,0,255" << Enter << Blue << Blue << "0,0,255";
    QTest::newRow("Enter on ff8000") << 1 << Typed << "ff8000" << "ff8000" << Enter << Orange << Orange << "#FF8000";
    QTest::newRow("Enter on pasted 12abc") << 0 << Pasted << "12abc" << "12abc" << Enter << 12 << 12 << "12";
    // Text that holds no number reads as 0 and becomes black, but copying the same text leaves the
    // white start-up colour alone.
    QTest::newRow("Enter on pasted abc") << 0 << Pasted << "abc" << "abc" << Enter << Black << Black << "0";
    QTest::newRow("copy of pasted abc") << 0 << Pasted << "abc" << "abc" << Copy << White << White << "abc";
    QTest::newRow("Enter on an empty field") << 0 << Typed << "" << "" << Enter << Black << Black << "0";
    // A value out of range reads as 0, that is black.
    QTest::newRow("Enter on 99999999999")
        << 0 << Typed << "99999999999" << "99999999999" << Enter << Black << Black << "0";
    // A negative result changes nothing, and the field gets back the current colour's text.
    QTest::newRow("Enter on pasted -5 changes nothing")
        << 0 << Pasted << "-5" << "-5" << Enter << White << White << "16777215";
    QTest::newRow("Enter on -1,0,0 changes nothing")
        << 2 << Pasted << "-1,0,0" << "-1,0,0" << Enter << White << White << "255,255,255";
    QTest::newRow("pasted non-ASCII hex is read in pairs of characters")
        << 1 << Pasted << QStringLiteral("\u00e90FF00") << QStringLiteral("\u00e90FF00") << Enter << Green << Green
        << "#00FF00";
    QTest::newRow("a character outside the BMP is one character")
        << 1 << Pasted << QStringLiteral("\U0001F600\U0001F600FF00") << QStringLiteral("\U0001F600\U0001F600FF00")
        << Copy << Green << Green << "#00FF00";
    QTest::newRow("Enter on pasted 255, 128, 0")
        << 2 << Pasted << "255, 128, 0" << "255, 128, 0" << Enter << Orange << Orange << "255,128,0";
    // 256 as red spills into green: 256 = 0 + 1 * 256, so the colour is 0,1,0.
    QTest::newRow("Enter on 256,0,0")
        << 2 << Typed << "256,0,0" << "256,0,0" << Enter << Compose(0, 1, 0) << Compose(0, 1, 0) << "0,1,0";
    // The fourth part overflows, which gives black here, not the unchanged state of the negative
    // rows.
    QTest::newRow("Enter on 255,255,255,255")
        << 2 << Typed << "255,255,255,255" << "255,255,255,255" << Enter << Black << Black << "0,0,0";
    // Copying converts the text as it stands: 2.5 rounds half to even to 2.
    QTest::newRow("copy of pasted 2.5") << 0 << Pasted << "2.5" << "2.5" << Copy << 2 << 2 << "2";
    QTest::newRow("copy of pasted -1") << 0 << Pasted << "-1" << "-1" << Copy << White << White << "-1";
    QTest::newRow("copy of 255,128,0")
        << 2 << Typed << "255,128,0" << "255,128,0" << Copy << Orange << Orange << "255,128,0";
    QTest::newRow("label copies pasted text with its spaces")
        << 2 << Pasted << "255, 128, 0" << "255, 128, 0" << Label << Orange << Orange << "255,128,0";
    QTest::newRow("label of the hex field")
        << 1 << Typed << "#00ff00" << "#00ff00" << Label << Green << Green << "#00FF00";
    QTest::newRow("label of the decimal field")
        << 0 << Typed << "65280" << "65280" << Label << Green << Green << "65280";
}

// Typing is filtered, pasting is not; Enter condenses and always assigns the current colour,
// copy-and-convert converts the text as it stands and puts it on the clipboard.
void TestMainWindow::valueEntry()
{
    QFETCH(int, field);
    QFETCH(Input, input);
    QFETCH(QString, text);
    QFETCH(QString, fieldText);
    QFETCH(Action, action);
    QFETCH(LongColor, shown);
    QFETCH(LongColor, current);
    QFETCH(QString, after);

    QClipboard *clipboard = QGuiApplication::clipboard();
    QLineEdit *edit = txCol(field);
    edit->setFocus();
    edit->clear();
    // Key events pass through the field's typing filter one by one; Ctrl+V puts the clipboard text
    // in whole, with no filter.
    if (input == Input::Typed) {
        QTest::keyClicks(edit, text);
    } else if (input == Input::TypedWithAlt) {
        QTest::keyClicks(edit, text, Qt::AltModifier);
    } else {
        clipboard->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(edit->text(), fieldText);

    // Taken after the input, so the Enter case can show that Return leaves the clipboard alone.
    const QString clipboardBefore = clipboard->text();
    switch (action) {
    case Action::Enter:
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(clipboard->text(), clipboardBefore);
        // After Enter the field's whole text is selected.
        QCOMPARE(edit->selectedText(), edit->text());
        break;
    case Action::CopyButton:
        click("btCopy", field);
        QCOMPARE(clipboard->text(), fieldText);
        break;
    case Action::CopyLabel:
        click("lbCol", field);
        QCOMPARE(clipboard->text(), fieldText);
        break;
    }
    QCOMPARE(ShownColor(window()), shown);
    QCOMPARE(m_window->currentColor(), current);
    QCOMPARE(edit->text(), after);
}

void TestMainWindow::sliderClicks_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStyle::SubControl>("place");
    QTest::addColumn<QList<int>>("values"); // every value the slider takes on the way, ascending
    QTest::addColumn<int>("red");

    // In 24-bit mode an arrow moves the bar by 1 (51 to 52) and the trough by 16 (51 to 67).
    QTest::newRow("24-bit, right arrow") << 0 << QStyle::SC_ScrollBarAddLine << QList<int>{52} << 52;
    QTest::newRow("24-bit, trough") << 0 << QStyle::SC_ScrollBarAddPage << QList<int>{67} << 67;
    // In web-safe mode the bar first takes the clicked value, then is set back to 51, so both
    // values show up and 51 remains.
    QTest::newRow("web safe, right arrow") << 2 << QStyle::SC_ScrollBarAddLine << QList<int>{51, 52} << 51;
    QTest::newRow("web safe, trough") << 2 << QStyle::SC_ScrollBarAddPage << QList<int>{51, 67} << 51;
}

void TestMainWindow::sliderClicks()
{
    QFETCH(int, depth);
    QFETCH(QStyle::SubControl, place);
    QFETCH(QList<int>, values);
    QFETCH(int, red);

    click("opModify", depth);
    m_window->ShowColors(Compose(51, 0, 0));
    QScrollBar *bar = scColor(0);
    QCOMPARE(bar->value(), 51);

    QSignalSpy changes(bar, &QScrollBar::valueChanged);
    const QRect area = SubControlRect(bar, place);
    // An empty rectangle would mean the style draws no such part, and the click would miss it.
    QVERIFY(!area.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, {}, area.center());

    // The reduction runs nested inside the change, so the spy sees the values inside out.
    QList<int> seen;
    for (const QList<QVariant> &change : changes)
        seen.append(change.at(0).toInt());
    // The set-back to 51 is emitted inside the handler of the first change and is recorded before
    // it; sorting makes the order of recording irrelevant.
    std::sort(seen.begin(), seen.end());
    QCOMPARE(seen, values);
    QCOMPARE(bar->value(), red);
    QCOMPARE(ShownColor(window()), Compose(red, 0, 0));
    QCOMPARE(m_window->currentColor(), Compose(red, 0, 0));
}

void TestMainWindow::depthAppliesToTheNextColourShown()
{
    m_window->ShowColors(Compose(100, 100, 100));
    // Depth 1 does not redraw the colour already shown; the fields and sliders keep 100.
    click("opModify", 1);
    QCOMPARE(ShownColor(window()), Compose(100, 100, 100));
    QCOMPARE(txCol(0)->text(), QString::number(Compose(100, 100, 100)));
    QCOMPARE(sliderValues(), QList<int>({100, 100, 100}));

    txCol(0)->setFocus();
    // Return reads the field again and shows it under the new depth, which turns 100 into 96 for
    // each channel.
    QTest::keyClick(txCol(0), Qt::Key_Return);
    QCOMPARE(ShownColor(window()), Compose(96, 96, 96));
    QCOMPARE(m_window->currentColor(), Compose(96, 96, 96));
    QCOMPARE(txCol(2)->text(), QStringLiteral("96,96,96"));
}

void TestMainWindow::accessKeysFocus_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("target");

    QTest::newRow("Alt+L") << Qt::Key_L << "txCol0";
    QTest::newRow("Alt+H") << Qt::Key_H << "txCol1";
    QTest::newRow("Alt+R") << Qt::Key_R << "txCol2";
    QTest::newRow("Alt+I") << Qt::Key_I << "cbWeb";
}

void TestMainWindow::accessKeysFocus()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, target);

    // The focus starts on btPick so the access key has to move it.
    Control(window(), QStringLiteral("btPick"))->setFocus();
    QTRY_COMPARE(FocusName(), QStringLiteral("btPick"));
    QTest::keyClick(window(), key, Qt::AltModifier);
    QTRY_COMPARE(FocusName(), target);
    // A field reached by its access key has all its text selected; the list has no such text.
    if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        QCOMPARE(edit->selectedText(), edit->text());
}

void TestMainWindow::accessKeysCopy_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<LongColor>("shown");

    QTest::newRow("Alt+1") << Qt::Key_1 << "255" << Red;
    QTest::newRow("Alt+2") << Qt::Key_2 << "#00FF00" << Rgb(0x00FF00);
    QTest::newRow("Alt+3") << Qt::Key_3 << "0,0,255" << Rgb(0x0000FF);
}

void TestMainWindow::accessKeysCopy()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, copied);
    QFETCH(LongColor, shown);

    // The fields are set without Enter, so the shown colour can only change by the copy itself.
    txCol(0)->setText(QStringLiteral("255"));
    txCol(1)->setText(QStringLiteral("#00FF00"));
    txCol(2)->setText(QStringLiteral("0,0,255"));
    Control(window(), QStringLiteral("btPick"))->setFocus();
    QTest::keyClick(window(), key, Qt::AltModifier);
    // A button's access key animates the press and clicks when it ends.
    QTRY_COMPARE(ShownColor(window()), shown);
    // The clipboard gets the field text, and the window shows the colour it stands for.
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestMainWindow::smallSwatches_data()
{
    QTest::addColumn<int>("swatch");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<LongColor>("current");
    QTest::addColumn<LongColor>("stripLeft"); // the big swatch's left column

    const Qt::KeyboardModifiers none;
    // Ctrl+Shift on the white swatch makes white current and leaves no strip, so the left column
    // is white too.
    QTest::newRow("Ctrl+Shift on White") << 2 << (Qt::ControlModifier | Qt::ShiftModifier) << White << White;
    // Shift alone makes white current but leaves the left column of the big swatch in the previous
    // orange.
    QTest::newRow("Shift on White draws a strip") << 2 << Qt::KeyboardModifiers(Qt::ShiftModifier) << White << Orange;
    QTest::newRow("Black") << 3 << none << Black << Black;
    // The inverse of orange: 255 - 255, 255 - 128 and 255 - 0 give 0, 127, 255.
    QTest::newRow("Invert color") << 1 << none << Compose(0, 127, 255) << Compose(0, 127, 255);
}

void TestMainWindow::smallSwatches()
{
    QFETCH(int, swatch);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(LongColor, current);
    QFETCH(LongColor, stripLeft);

    m_window->ShowColors(Orange);
    auto *small = Control<ColorLabel>(window(), Named("pcSmall", swatch));
    QTest::mouseClick(small, Qt::LeftButton, keys, small->rect().center());

    QCOMPARE(m_window->currentColor(), current);
    QCOMPARE(ShownColor(window()), current);
    const auto *lbColor = Control<PictureBox>(window(), QStringLiteral("lbColor"));
    // The point at x 0 samples the big swatch's left column, where a strip would be drawn.
    QCOMPARE(lbColor->point(QPointF(0, 2)), stripLeft);
}

void TestMainWindow::eachChangeSetsEachViewOnce_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<LongColor>("shown");
    QTest::newRow("typed value") << QStringLiteral("type") << Compose(0x12, 0x34, 0x56);
    QTest::newRow("slider step") << QStringLiteral("slider") << Compose(255, 255, 254);
    QTest::newRow("named colour") << QStringLiteral("list") << Compose(245, 245, 245); // "whitesmoke"
}

// One change by the user refreshes the display once: the model tells its views once, and each
// field, slider and the list takes its new value in one step, with no value on the way.
void TestMainWindow::eachChangeSetsEachViewOnce()
{
    QFETCH(QString, action);
    QFETCH(LongColor, shown);
    QCOMPARE(ShownColor(window()), White);
    QCOMPARE(cbWeb()->currentText(), QStringLiteral("white"));
    if (action == QLatin1String("type")) {
        // Focus and Ctrl+A select the whole start-up text, so typing replaces it; this runs before
        // the spies start so typing's own text changes are not counted.
        Click(txCol(1));
        QTest::keyClick(txCol(1), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(txCol(1), QStringLiteral("#123456"));
    }

    QSignalSpy refreshes(&m_window->colourModel(), &state::ColourModel::shownChanged);
    std::vector<std::unique_ptr<QSignalSpy>> fieldTexts;
    std::vector<std::unique_ptr<QSignalSpy>> sliderValues;
    QStringList textsBefore;
    for (int i = 0; i < 3; ++i) {
        fieldTexts.push_back(std::make_unique<QSignalSpy>(txCol(i), &QLineEdit::textChanged));
        sliderValues.push_back(std::make_unique<QSignalSpy>(scColor(i), &QScrollBar::valueChanged));
        textsBefore << txCol(i)->text();
    }
    // The local vector shadows the member function of the same name, so the member is called
    // through this.
    const QList<int> slidersBefore = this->sliderValues();
    QSignalSpy listChoices(cbWeb(), &QComboBox::currentIndexChanged);
    const int entryBefore = cbWeb()->currentIndex();

    if (action == QLatin1String("type")) {
        QTest::keyClick(txCol(1), Qt::Key_Return);
    } else if (action == QLatin1String("slider")) {
        // The sub-line arrow of the blue bar lowers blue from 255 to 254.
        QTest::mouseClick(scColor(2), Qt::LeftButton, {}, SubControlRect(scColor(2), QStyle::SC_ScrollBarSubLine).center());
    } else {
        cbWeb()->setFocus();
        // Down moves the list from white to the next entry.
        QTest::keyClick(cbWeb(), Qt::Key_Down);
    }

    QCOMPARE(ShownColor(window()), shown);
    QCOMPARE(refreshes.count(), 1);
    for (int i = 0; i < 3; ++i) {
        // A view whose value is unchanged must not emit at all, and a changed one exactly once,
        // with no value in between.
        QCOMPARE(fieldTexts[i]->count(), txCol(i)->text() == textsBefore[i] ? 0 : 1);
        QCOMPARE(sliderValues[i]->count(), scColor(i)->value() == slidersBefore[i] ? 0 : 1);
    }
    QCOMPARE(listChoices.count(), cbWeb()->currentIndex() == entryBefore ? 0 : 1);
}

PICKER_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
