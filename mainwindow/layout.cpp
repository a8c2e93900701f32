// The main window's controls, their places and settings, start-up and shutdown.

#include "frmcolorpicker.h"

#include "colour/depth.h"
#include "colour/tables.h"
#include "resources/pictures.h"
#include "screenpick/desktopcopy.h"
#include "state/colourmodel.h"
#include "toolkit/channelslider.h"
#include "toolkit/colorfield.h"
#include "toolkit/colorlabel.h"
#include "toolkit/failurenotice.h"
#include "toolkit/mousecodes.h"
#include "toolkit/optiongroupfocus.h"
#include "toolkit/picturebox.h"
#include "toolkit/qtcolor.h"
#include "toolkit/twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>
#include <map>

using colour::LongColor;
using toolkit::ColorField;
using toolkit::ColorLabel;
using toolkit::PictureBox;
using toolkit::TwipsRect;

namespace {

// The window as designed: an inner area of 9045 x 4440 twips in a frame of 3 pixels a side.
constexpr int DesignedInnerWidth = 9045;
constexpr int DesignedInnerHeight = 4440;
constexpr int FramePixels = 3;
// The frame is added for both sides in twips, so setWidth can convert back to pixels and subtract
// 2 * FramePixels; for DesignedWidth that leaves the inner width of 9045 twips in pixels, when the
// conversion is exact.
constexpr int DesignedWidth = DesignedInnerWidth + 2 * FramePixels * toolkit::TwipsPerPixel;

// What typing may put into each field: decimal, #RRGGBB, R,G,B.
const QString AllowedCharacters[] = {
    QStringLiteral("0123456789"),
    QStringLiteral("#0123456789abcdefABCDEF"),
    QStringLiteral("0123456789,"),
};

// Only marked for translation here; tr is applied where the text is set on pcMain and pcVertical.
const char *const GradientToolTip = QT_TR_NOOP("Shift + click to make a gradient");

// Returns the same pointer, so that creating, naming, placing in twips and storing a control fit
// in one expression.
template <typename Widget>
Widget *Place(Widget *widget, const QString &name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(TwipsRect(left, top, width, height));
    return widget;
}

// Joins a base name and an index, for example "lbSlot" and 3 give "lbSlot3".
QString Indexed(const char *name, int index)
{
    return QLatin1String(name) + QString::number(index);
}

// Three option buttons of one group in `parent`, named `name`0 to 2 and placed in twips, the
// first one selected; a click calls `clicked` with the option's index. The keyboard enters the
// group at its selected option.
template <typename Clicked>
QButtonGroup *OptionGroup(QWidget *parent, const char *name, const char *const (&captions)[3],
                          const QRect (&places)[3], std::array<QRadioButton *, 3> &options, Clicked clicked)
{
    // The group and the buttons belong to parent and are deleted with it.
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < 3; ++i) {
        auto *option = Place(new QRadioButton(frmColorPicker::tr(captions[i]), parent), Indexed(name, i),
                             places[i].x(), places[i].y(), places[i].width(), places[i].height());
        group->addButton(option, i);
        // Each lambda keeps its own copy of i and of clicked, so every option reports its own
        // index; using parent as the context drops the connection when parent goes.
        QObject::connect(option, &QRadioButton::clicked, parent, [clicked, i] { clicked(i); });
        options[i] = option;
    }
    // setChecked does not emit clicked, so no callback runs for this initial choice.
    options[0]->setChecked(true);
    new toolkit::OptionGroupFocus(group);
    return group;
}

// Reads the colour for a role from the application palette at this moment.
LongColor SystemColor(QPalette::ColorRole role)
{
    return toolkit::FromQColor(QApplication::palette().color(role));
}

} // namespace

frmColorPicker::frmColorPicker(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_colour(new state::ColourModel(this))
    , m_failures(std::make_unique<toolkit::FailureNotice>(this))
    , m_pickCursor(resources::PickCursor())
{
    // Connected before any control exists, so no shownChanged from the model can be missed once
    // controls are made.
    connect(m_colour, &state::ColourModel::shownChanged, this, &frmColorPicker::showColour);
    setObjectName(QStringLiteral("frmColorPicker"));
    setWindowTitle(tr(" Kelvrin Skin Dev Color Picker"));
    // The layout is fixed in twips; a small, narrow font keeps every text inside its control.
    setFont(QFont(QStringLiteral("Arial"), 8));
    // Starts at the designed width, wide, before the controls are placed; load narrows it later.
    setWidth(DesignedWidth);
    // The controls must exist before arrangeTabOrder and the key actions refer to them.
    createControls();
    arrangeTabOrder();
    createHelpKey();
    createFormKeys();
}

// The screen pick window has this window as its parent, but closePick also clears m_screenPick.
frmColorPicker::~frmColorPicker()
{
    closePick();
}

colour::LongColor frmColorPicker::currentColor() const
{
    return m_colour->current();
}

int frmColorPicker::colorStep() const
{
    return m_colour->depthStep();
}

// Keeps the width in twips as well as applying it, so the twips value can be compared later
// without any rounding from pixels. Height is always the inner height, whatever the width.
void frmColorPicker::setWidth(int twips)
{
    m_widthTwips = twips;
    setFixedSize(toolkit::TwipsToPixels(twips) - 2 * FramePixels,
                 toolkit::TwipsToPixels(DesignedInnerHeight));
}

void frmColorPicker::setScreenCapture(ScreenCapture capture)
{
    m_screenCapture = std::move(capture);
}

// createSlotStore comes first, so m_slots already exists when GetSlots runs during load.
void frmColorPicker::createControls()
{
    createSlotStore();
    createColorDisplay();
    createSlots();
    createEntryFrame();
    createSliderFrame();
    createButtons();
    createPalettePanel();
}

void frmColorPicker::createColorDisplay()
{
    lbGetColor = Place(new QLabel(tr("Color:"), this), QStringLiteral("lbGetColor"), 45, 90, 510, 330);

    // Placed by its top-left corner alone: the zero-size twips rectangle only supplies a position,
    // since the box gets its size when it is created.
    lbColor = new PictureBox(QSize(256, 39), 2, this);
    lbColor->move(TwipsRect(585, 45, 0, 0).topLeft());
    lbColor->setObjectName(QStringLiteral("lbColor"));
    lbColor->setBackColor(colour::Black);
    lbColor->setCursor(m_pickCursor);
    // The two int arguments of mousePressed are dropped; only the position picks a colour.
    connect(lbColor, &PictureBox::mousePressed, this,
            [this](int, int, QPointF position) { lbColorMouseDown(position); });

    const char *const toolTips[] = {QT_TR_NOOP("Current color"), QT_TR_NOOP("Invert color"), QT_TR_NOOP("White"),
                                    QT_TR_NOOP("Black")};
    // The current and invert swatches start in the system base colour until ShowColors fills them.
    const LongColor colors[] = {SystemColor(QPalette::Base), SystemColor(QPalette::Base), colour::White,
                                colour::Black};
    // Twips from the big swatch's inner corner; translated by the border width so they sit inside
    // it. ArrangeSmall moves them all into one row during load.
    const QPoint corners[] = {{0, 0}, {0, 360}, {3645, 0}, {3645, 405}};
    for (int i = 0; i < 4; ++i) {
        auto *swatch = new ColorLabel(QString(), lbColor);
        swatch->setObjectName(Indexed("pcSmall", i));
        swatch->setGeometry(TwipsRect(corners[i].x(), corners[i].y(), 120, 120)
                                .translated(lbColor->borderWidth(), lbColor->borderWidth()));
        swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
        swatch->setLineWidth(1);
        swatch->setBackColor(colors[i]);
        swatch->setToolTip(tr(toolTips[i]));
        // The arrow cursor replaces the pick cursor of the big swatch while over a small swatch.
        swatch->setCursor(Qt::ArrowCursor);
        connect(swatch, &ColorLabel::mousePressed, this,
                [this, i](int button, int shift) { pcSmallMouseDown(i, button, shift); });
        pcSmall[i] = swatch;
    }
}

void frmColorPicker::createSlots()
{
    Label1 = Place(new QLabel(tr("Slots:"), this), QStringLiteral("Label1"), 60, 825, 465, 285);
    for (int i = 0; i < int(lbSlot.size()); ++i) {
        // The first ten slots go 360 twips apart from 600, so slot 9 is at 3840; any further slot
        // sits at 4185.
        const int left = i < 10 ? 600 + 360 * i : 4185;
        auto *slot = Place(new ColorLabel(QStringLiteral("1"), this), Indexed("lbSlot", i), left, 810, 300, 285);
        slot->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        slot->setLineWidth(1);
        slot->setAlignment(Qt::AlignCenter);
        slot->setBackColor(SystemColor(QPalette::Base));
        slot->setCursor(m_pickCursor);
        // Only the first slot gets a tooltip here; GetSlots later gives every slot the same one.
        if (i == 0)
            slot->setToolTip(slotToolTip());
        connect(slot, &ColorLabel::mousePressed, this,
                [this, i](int button, int shift) { lbSlotMouseDown(i, button, shift); });
        lbSlot[i] = slot;
    }
}

void frmColorPicker::createEntryFrame()
{
    Frame2 = Place(new QGroupBox(this), QStringLiteral("Frame2"), 45, 1215, 2220, 2355);
    const char *const captions[] = {QT_TR_NOOP("&Long:"), QT_TR_NOOP("&Hex:"), QT_TR_NOOP("&RGB:")};
    // Each label sits 45 twips below the top of its field.
    const int tops[] = {225, 630, 1035};
    for (int i = 0; i < 3; ++i) {
        const int top = tops[i];
        auto *label = Place(new ColorLabel(tr(captions[i]), Frame2), Indexed("lbCol", i), 90, top + 45,
                            i == 2 ? 645 : 600, i == 2 ? 330 : 285);
        label->setAutoFillBackground(false);
        auto *field = Place(new ColorField(AllowedCharacters[i], Frame2), Indexed("txCol", i), i == 1 ? 570 : 585,
                            top, 1095, 330);
        field->setText(QStringLiteral("0"));
        // Enter applies the field first, then selects its text so the next typing replaces it.
        connect(field, &ColorField::entered, this, [this, i] {
            SetColors(i);
            SelectAll(i);
        });
        label->setBuddy(field);
        // The captions "&1" to "&3" make Alt+1 to Alt+3 press the copy buttons.
        auto *copy = Place(new QPushButton(tr("&%1").arg(i + 1), Frame2), Indexed("btCopy", i), 1695, top,
                           420, 330);
        copy->setToolTip(tr("Copy to Clipboard / Convert"));
        // Clicking the caption does the same as its copy button.
        connect(label, &ColorLabel::clicked, this, [this, i] { copyAndConvert(i); });
        connect(copy, &QPushButton::clicked, this, [this, i] { copyAndConvert(i); });
        lbCol[i] = label;
        txCol[i] = field;
        btCopy[i] = copy;
    }

    Label2 = Place(new QLabel(tr("&IE 4+"), Frame2), QStringLiteral("Label2"), 90, 1485, 420, 195);
    cbWeb = Place(new QComboBox(Frame2), QStringLiteral("cbWeb"), 585, 1440, 1545, 315);
    cbWeb->setEditable(false);
    cbWeb->setMaxVisibleItems(20);
    cbWeb->setToolTip(tr("Lists the colors supported by Internet Explorer 4+"));
    Label2->setBuddy(cbWeb);
    // This signal also fires for changes made in code; cbWebClick ignores those while
    // m_followingModel is set.
    connect(cbWeb, &QComboBox::currentIndexChanged, this, [this] { cbWebClick(); });
}

void frmColorPicker::createSliderFrame()
{
    Frame1 = Place(new QGroupBox(this), QStringLiteral("Frame1"), 2340, 1215, 2220, 2355);
    const char *const captions[] = {QT_TR_NOOP("R"), QT_TR_NOOP("G"), QT_TR_NOOP("B")};
    // Each channel label shows its pure channel colour, with white text set below.
    const LongColor backgrounds[] = {colour::Compose(255, 0, 0), colour::Compose(0, 255, 0), colour::Compose(0, 0, 255)};
    QFont channelFont(QStringLiteral("Arial"));
    channelFont.setPointSizeF(8.25);
    channelFont.setBold(true);
    for (int i = 0; i < 3; ++i) {
        const int top = 315 + 450 * i;
        auto *label = Place(new ColorLabel(tr(captions[i]), Frame1), Indexed("lbRGB", i), 90, top, 510, 240);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(channelFont);
        label->setBackColor(backgrounds[i]);
        label->setForeColor(colour::White);
        lbRGB[i] = label;

        auto *slider = Place(new toolkit::ChannelSlider(Frame1), Indexed("scColor", i), 630, top, 1500, 240);
        slider->setRange(0, 255);
        slider->setSingleStep(1);
        slider->setPageStep(16);
        slider->setTracking(false); // dragging the thumb changes nothing until it is released
        // The slider's new value is not passed on; scColorChange reads the sliders itself.
        connect(slider, &QScrollBar::valueChanged, this, [this] { scColorChange(); });
        scColor[i] = slider;
    }

    const char *const depths[] = {QT_TR_NOOP("24-bit color"), QT_TR_NOOP("16-bit color"), QT_TR_NOOP("Web safe color")};
    const QRect places[] = {{90, 1620, 1995, 240}, {90, 1845, 1995, 240}, {90, 2070, 1995, 240}};
    m_opModifyGroup = OptionGroup(Frame1, "opModify", depths, places, opModify, [this](int i) { opModifyClick(i); });
}

void frmColorPicker::createButtons()
{
    btPick = Place(new QPushButton(tr("&Pick from screen"), this), QStringLiteral("btPick"), 45, 3600, 2175, 375);
    btDialog = Place(new QPushButton(tr("Color &dialog..."), this), QStringLiteral("btDialog"), 45, 4005, 2175, 375);
    btPalette = Place(new QPushButton(tr("Pale&tte >>>"), this), QStringLiteral("btPalette"), 2565, 3600, 1995, 375);
    btExit = Place(new QPushButton(tr("E&xit"), this), QStringLiteral("btExit"), 2565, 4005, 1995, 375);
    connect(btPick, &QPushButton::clicked, this, &frmColorPicker::btPickClick);
    connect(btDialog, &QPushButton::clicked, this, &frmColorPicker::btDialogClick);
    connect(btPalette, &QPushButton::clicked, this, &frmColorPicker::btPaletteClick);
    // close leads to closeEvent, which ends the program.
    connect(btExit, &QPushButton::clicked, this, &frmColorPicker::close);
}

void frmColorPicker::createPalettePanel()
{
    pcMain = new PictureBox(QSize(256, 256), 2, this);
    pcMain->move(TwipsRect(4635, 45, 0, 0).topLeft());
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setToolTip(tr(GradientToolTip));
    pcMain->setCursor(m_pickCursor);
    // Connected directly because the handler takes the same button, shift and position arguments.
    connect(pcMain, &PictureBox::mousePressed, this, &frmColorPicker::pcMainMouseDown);
    connect(pcMain, &PictureBox::mouseMoved, this, [this](int, int, QPointF position) { pcMainMouseMove(position); });
    // Every argument of the release is ignored; it only ends the drag.
    connect(pcMain, &PictureBox::mouseReleased, this, [this] { pcMainMouseUp(); });

    pcVertical = new PictureBox(QSize(18, 256), 2, this);
    pcVertical->move(TwipsRect(8640, 45, 0, 0).topLeft());
    pcVertical->setObjectName(QStringLiteral("pcVertical"));
    pcVertical->setPicture(resources::HueBarImage());
    pcVertical->setToolTip(tr(GradientToolTip));
    pcVertical->setCursor(m_pickCursor);
    // The hue bar acts on release, not on press, and passes the modifier state on.
    connect(pcVertical, &PictureBox::mouseReleased, this,
            [this](int, int shift, QPointF position) { pcVerticalMouseUp(shift, position); });

    const char *const captions[] = {QT_TR_NOOP("Gradient"), QT_TR_NOOP("PC / MAC"), QT_TR_NOOP("IExplorer 4+")};
    const QRect places[] = {{4680, 4185, 1050, 195}, {5850, 4185, 1095, 195}, {7020, 4185, 1185, 195}};
    // OptionGroup selects "Gradient" here, but load switches the choice to "PC / MAC".
    m_opPalGroup = OptionGroup(this, "opPal", captions, places, opPal, [this](int i) { opPalClick(i); });
}

// Keyboard focus follows the designed tab indexes.
void frmColorPicker::arrangeTabOrder()
{
    // std::map keeps its keys sorted, so the chain follows ascending tab index however the entries
    // are listed; gaps are skipped. Sliders go blue, green, red and copy buttons go 3, 2, 1 by
    // these indexes.
    const std::map<int, QWidget *> order = {
        {2, txCol[0]}, {4, txCol[1]}, {6, txCol[2]}, {8, cbWeb}, {9, btPick},
        {23, btDialog}, {24, btExit}, {25, btPalette}, {27, scColor[2]}, {28, scColor[1]},
        {29, scColor[0]}, {34, btCopy[2]}, {35, btCopy[1]}, {36, btCopy[0]}, {43, opPal[0]},
        {44, opPal[1]}, {45, opPal[2]}, {46, opModify[0]}, {47, opModify[1]}, {48, opModify[2]},
    };
    // Each widget is chained after the one before it; controls not in the map keep Qt's default
    // order.
    QWidget *previous = nullptr;
    for (const auto &[index, widget] : order) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// F1 shows the About box from any control of this window, whatever modifier keys are held;
// keys typed in other windows never reach it.
void frmColorPicker::createHelpKey()
{
    auto *help = new QAction(this);
    QList<QKeySequence> keys;
    // The four low bits of held choose Shift, Control, Alt and Meta, so all 16 combinations get a
    // shortcut; held = 5, for example, gives Shift+Alt+F1.
    for (int held = 0; held < 16; ++held) {
        Qt::KeyboardModifiers modifiers;
        modifiers.setFlag(Qt::ShiftModifier, held & 1);
        modifiers.setFlag(Qt::ControlModifier, held & 2);
        modifiers.setFlag(Qt::AltModifier, held & 4);
        modifiers.setFlag(Qt::MetaModifier, held & 8);
        keys.append(QKeySequence(QKeyCombination(modifiers, Qt::Key_F1)));
    }
    help->setShortcuts(keys);
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, &frmColorPicker::showAbout);
    addAction(help);
}

// Lines the four small swatches up in one row at the top right of the big swatch, one pixel
// above its inner area, whose edge cuts off their top row.
void frmColorPicker::ArrangeSmall()
{
    // For i = 1 pcSmall[3] is put flush with the inner right edge, and each lower index goes one
    // swatch width further left, so pcSmall[0] ends at innerWidth minus four widths.
    const int innerWidth = lbColor->scaleWidth();
    for (int i = 1; i <= 4; ++i) {
        ColorLabel *swatch = pcSmall[4 - i];
        const QPoint inner(innerWidth - i * swatch->width(), -1);
        swatch->move(inner + QPoint(lbColor->borderWidth(), lbColor->borderWidth()));
        // The y of -1 puts the top row under the border; clipping hides that part.
        lbColor->clipToInnerArea(swatch);
    }
}

// Centres the window as designed, wide; narrowing it later keeps the left edge.
void frmColorPicker::centreForDesignedSize()
{
    // Only the primary screen is used; with none, the window stays where it is.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->geometry();
    const QSize designed(toolkit::TwipsToPixels(DesignedWidth),
                         toolkit::TwipsToPixels(DesignedInnerHeight) + 2 * FramePixels);
    // Example: a screen 1920 pixels wide at x 0 and a designed width of 620 pixels put the left
    // edge at 650.
    move(available.x() + (available.width() - designed.width()) / 2,
         available.y() + (available.height() - designed.height()) / 2);
}

// The entries go into the list's model in one insertion, which costs a fraction of adding them
// one by one: start-up fills the list.
void frmColorPicker::FillColorTables()
{
    QList<QStandardItem *> entries;
    entries.reserve(qsizetype(colour::NamedColors.size()));
    for (const colour::NamedColor &entry : colour::NamedColors) {
        // Names are read as Latin-1 with their explicit length, so they need no terminating zero.
        auto *item = new QStandardItem(QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size())));
        // The colour is kept with the entry, and ShowWebPalette reads it back through itemData.
        item->setData(entry.color, Qt::UserRole);
        entries.append(item);
    }
    // A QComboBox without its own model uses a QStandardItemModel, which this cast relies on.
    auto *model = qobject_cast<QStandardItemModel *>(cbWeb->model());
    model->invisibleRootItem()->appendRows(entries);
}

void frmColorPicker::load()
{
    // A current colour is set first, so every later view step has one to show.
    m_colour->setCurrent(colour::White);
    // The small swatches are moved only after the big swatch exists with its final inner size.
    ArrangeSmall();
    // Centred while still at the designed width; the narrowing below keeps the left edge.
    centreForDesignedSize();
    GetSlots();
    FillColorTables();
    // The depth step is set before any palette or gradient is drawn with it.
    m_colour->setDepthStep(colour::Depth24Bit);
    // setChecked does not emit clicked, so the palette is drawn by calling opPalClick directly.
    opPal[1]->setChecked(true);
    opPalClick(1);
    setWidth(PanelClosedWidth);
    show();
    // Colours are shown once the window is visible.
    ShowColors(m_colour->current());
    // Reported after show, so the notice appears over the window and not behind it.
    tellUnreadableSlots();
}

// However the window closes, the program ends at once, the pick window with it.
void frmColorPicker::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The pick window is closed before quit, so it does not outlive this window.
    closePick();
    QCoreApplication::quit();
}

bool frmColorPicker::isGradientChosen() const
{
    // Option 0 of the palette group is "Gradient".
    return opPal[0]->isChecked();
}
