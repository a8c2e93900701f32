// A long session on the real window: a seeded random sequence of valid user actions, and after
// every action the checks of what must always hold. Any broken check ends the run with the seed
// that reproduces it.
//
// Usage: picker_soak [--seed N] [--actions N] [--verbose]
// The seed defaults to one taken from the clock; the number of actions to 1000.
#include "../pickerfixture.h"
#include "../testenvironment.h"

#include "colour/longcolor.h"
#include "state/slotstore.h"
#include "toolkit/settingsstore.h"
#include "image/filesizelimit.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <random>
#include <unistd.h>

using colour::LongColor;

namespace {

// The resident memory of this process in KiB.
long ResidentKiB()
{
    // statm gives its sizes in pages: the first field is the total program size and the second the
    // resident set. Both stay 0 when the file cannot be opened.
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        // Unless both fields are read, the result is 0 rather than a half-read value.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    // Converts pages to KiB. With 4096-byte pages the factor is 4, so 1500 resident pages read as
    // 6000 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Texts users type or paste: colour forms in every shape, numbers that are not colours, blanks,
// and characters from beyond ASCII.
const char32_t *const TextPieces[] = {
    U"#", U",", U".", U"-", U"+", U"e", U"E", U"D", U" ", U"\t", U"\n", U"0", U"1", U"7", U"9",
    U"255", U"128", U"16777215", U"2147483647", U"99999999999", U"FF", U"ff", U"80", U"7F", U"G",
    U"x", U"&H", U"nan", U"inf", U"1e3", U"1e999", U"-1", U"0.5", U"\u00e9", U"\u8272",
    U"\U0001F600", U"\u0301", U"\uFF11", U"\u05D0", U"\uFEFF", U"\u200B", U"\uFFFD",
};

// The buttons a random click may use, back and forward included; anyButton draws among them
// evenly.
const Qt::MouseButton Buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton,
                                   Qt::ForwardButton};
// The modifiers that anyModifiers may combine.
const Qt::KeyboardModifier Modifiers[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                          Qt::MetaModifier};

// Declared ahead so that Action can hold a function that takes it.
class Soak;

// A user action, and whether it is one for while a pick is open or while none is.
struct Action {
    // Appears in the history and in the failure message.
    const char *name;
    // True for the actions that need an open pick window; run draws only among the actions whose
    // flag matches whether a pick is open.
    bool whilePicking;
    // Likelihood relative to the other actions of its kind. The closed-pick weights add up to 99,
    // so clicking any control comes about 30 times in 99.
    int weight;
    // Each entry's lambda captures nothing, so it converts to a plain function pointer.
    void (*run)(Soak &soak);
};

class Soak : public QObject {
public:
    // The window and the environment are held by reference and must outlive the soak. The
    // generator is seeded once, so the whole sequence of draws follows from the seed.
    Soak(frmColorPicker &window, const TestEnvironment &environment, quint64 seed)
        : m_window(window)
        , m_environment(environment)
        , m_random(seed)
    {
        // The answering timer starts before any action, so a dialog opened by the first action is
        // already answered.
        answerModalDialogs();
    }

    // Runs `count` actions; the description of the first broken check, or nothing.
    QString run(int count, const std::function<void(int)> &progress);

    // Building blocks of the actions.
    int below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(m_random)); }
    // A whole percentage: chance(35) is true for 35 of the 100 values that below(100) can give.
    bool chance(int percent) { return below(100) < percent; }
    Qt::MouseButton anyButton() { return Buttons[below(int(std::size(Buttons)))]; }
    Qt::KeyboardModifiers anyModifiers();
    // A point in the widget's own coordinates, from (0, 0) up to one short of its width and
    // height.
    QPoint anyPointIn(const QWidget *widget) { return {below(widget->width()), below(widget->height())}; }
    QPoint anyPointIn(const QWindow *window) { return {below(window->width()), below(window->height())}; }
    QString oddText();
    template <typename T = QWidget>
    T *control(const QString &name) { return Control<T>(&m_window, name); }
    template <typename T = QWidget>
    T *control(const char *name, int index) { return Control<T>(&m_window, Named(name, index)); }
    // The pick window on the primary screen while a pick is open.
    QWindow *pickWindow() const;

    void clickAt(QWidget *widget, QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void click(QWidget *widget) { clickAt(widget, widget->rect().center(), Qt::LeftButton, {}); }
    void clickAnyControl();
    void openPanel();
    void clickPaletteArea();
    void dragOverPaletteArea();
    void typeIntoField();
    void pasteIntoField();
    void stepNamedColours();
    void moveSlider();
    void changeDepth();
    void changePalette();
    void startPick();
    void hoverOverPick();
    void endPickByClick();
    void endPickByKey();

    // Every step goes into the history. With --verbose it is also printed at once, so the last
    // printed line names the step being run.
    void note(const QString &what)
    {
        if (m_verbose)
            std::fprintf(stderr, "%s\n", qPrintable(what));
        m_history.push_back(what);
        // Only the last twelve notes are kept, enough to show what led to a broken check.
        if (m_history.size() > 12)
            m_history.pop_front();
    }
    void setVerbose(bool verbose) { m_verbose = verbose; }
    // The history as indented lines, the form main prints under "last actions".
    QString history() const { return QStringList(m_history.begin(), m_history.end()).join(QStringLiteral("\n  ")); }

private:
    void settle();
    QString brokenCheck() const;
    void answerModalDialogs();

    frmColorPicker &m_window;
    const TestEnvironment &m_environment;
    // With the same seed, the same draws come out in the same order, and so the same actions.
    std::mt19937_64 m_random;
    std::deque<QString> m_history;
    bool m_verbose = false;
};

// Every action a user may take, with its weight. While a pick is open only the pick's own
// actions apply; another way to end a pick (a key, say) is one more entry of that kind.
const Action Actions[] = {
    {"click any control", false, 30, [](Soak &s) { s.clickAnyControl(); }},
    {"click the palette area", false, 10, [](Soak &s) { s.clickPaletteArea(); }},
    {"drag over the palette area", false, 4, [](Soak &s) { s.dragOverPaletteArea(); }},
    {"click a slot", false, 10,
     [](Soak &s) {
         // Any of the eleven slots, lbSlot0 to lbSlot10.
         auto *slot = s.control("lbSlot", s.below(11));
         // Any button and modifiers at any point, so that stores, recalls and unhandled buttons
         // all come up.
         s.clickAt(slot, s.anyPointIn(slot), s.anyButton(), s.anyModifiers());
     }},
    {"type into a field", false, 8, [](Soak &s) { s.typeIntoField(); }},
    {"paste into a field", false, 8, [](Soak &s) { s.pasteIntoField(); }},
    {"copy and convert", false, 3,
     [](Soak &s) { s.click(s.control(s.chance(50) ? "btCopy" : "lbCol", s.below(3))); }},
    {"step the named-colour list", false, 4, [](Soak &s) { s.stepNamedColours(); }},
    {"move a slider", false, 6, [](Soak &s) { s.moveSlider(); }},
    {"change the depth", false, 4, [](Soak &s) { s.changeDepth(); }},
    {"change the palette", false, 4, [](Soak &s) { s.changePalette(); }},
    {"open or close the palette panel", false, 3, [](Soak &s) { s.click(s.control(QStringLiteral("btPalette"))); }},
    {"open the colour dialog", false, 2, [](Soak &s) { s.click(s.control(QStringLiteral("btDialog"))); }},
    {"open About with F1", false, 1,
     [](Soak &s) { QTest::keyClick(s.control("txCol", s.below(3)), Qt::Key_F1); }},
    {"start a pick", false, 2, [](Soak &s) { s.startPick(); }},
    {"hover over the pick window", true, 3, [](Soak &s) { s.hoverOverPick(); }},
    {"end the pick by a click", true, 2, [](Soak &s) { s.endPickByClick(); }},
    {"end the pick by Escape, Enter or Space", true, 2, [](Soak &s) { s.endPickByKey(); }},
};

// Half the draws give no modifiers. The other half try each of the four at 35 %, so even then none
// may be set, about 18 % of the time (0.65 to the fourth power).
Qt::KeyboardModifiers Soak::anyModifiers()
{
    Qt::KeyboardModifiers modifiers;
    if (chance(50))
        return modifiers;
    for (const Qt::KeyboardModifier modifier : Modifiers)
        if (chance(35))
            modifiers |= modifier;
    return modifiers;
}

QString Soak::oddText()
{
    QString text;
    // One text in twenty is long, 40 to 239 pieces; the rest have 0 to 7 pieces, so an empty text
    // comes up too.
    const int pieces = chance(5) ? 40 + below(200) : below(8);
    for (int i = 0; i < pieces; ++i)
        text += QString::fromUcs4(TextPieces[below(int(std::size(TextPieces)))]);
    return text;
}

// Found by object name among all top-level windows; only a visible one on the primary screen
// counts.
QWindow *Soak::pickWindow() const
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->objectName() == QLatin1String("frmScreen") && window->isVisible()
            && window->screen() == QGuiApplication::primaryScreen())
            return window;
    return nullptr;
}

// A press and release through the window system, as a user's click arrives.
void Soak::clickAt(QWidget *widget, QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Noted before the click, while the widget's name can still be read.
    note(QStringLiteral("    %1 click on %2 at (%3, %4), modifiers 0x%5")
             .arg(int(button)).arg(widget->objectName()).arg(position.x()).arg(position.y())
             .arg(int(modifiers), 0, 16));
    // A click that ends a pick deletes the pick window.
    const bool onMainWindow = widget->window() == &m_window;
    // The position is mapped into the top-level window, the coordinates QTest uses for a window
    // handle.
    QTest::mouseClick(widget->window()->windowHandle(), button, modifiers, widget->mapTo(widget->window(), position));
    // A middle click pastes the selection into the field under the pointer (which may overlap
    // the control aimed at); the user then finishes that entry.
    if (!onMainWindow)
        return;
    // Only the three colour fields are looked at. isModified is set by editing, so pressing Return
    // finishes a pasted entry the way typed text would be finished, before the check compares the
    // fields with the swatch.
    for (int i = 0; i < 3; ++i) {
        auto *field = control<QLineEdit>("txCol", i);
        if (field->isModified()) {
            note(QStringLiteral("    Return after \"%1\" came into %2").arg(field->text(), field->objectName()));
            QTest::keyClick(field, Qt::Key_Return);
        }
    }
}

// Any visible control of the window with any button and modifiers; only Exit's own click,
// which ends the session, is left out.
void Soak::clickAnyControl()
{
    // The narrow window cuts the palette panel off: its controls exist but lie outside.
    const auto inWindow = [this](const QWidget *widget, QPoint point) {
        // A point of the widget lies in the window when, mapped into the window, it falls inside
        // the window's rectangle.
        return m_window.rect().contains(widget->mapTo(&m_window, point));
    };
    QList<QWidget *> controls;
    // Only visible, named widgets whose top-left corner lies inside the window.
    for (QWidget *widget : m_window.findChildren<QWidget *>())
        if (widget->isVisible() && !widget->objectName().isEmpty() && inWindow(widget, QPoint(0, 0)))
            controls.append(widget);
    QWidget *target = controls.at(below(int(controls.size())));
    QPoint point = anyPointIn(target);
    // Drawn again until the point lies inside. The corner (0, 0) qualifies, so the loop ends once
    // it or another inside point comes up.
    while (!inWindow(target, point))
        point = anyPointIn(target);
    Qt::MouseButton button = anyButton();
    // A left click on Exit would end the session, so it becomes a right click.
    if (target->objectName() == QLatin1String("btExit") && button == Qt::LeftButton)
        button = Qt::RightButton;
    clickAt(target, point, button, anyModifiers());
}

void Soak::openPanel()
{
    // The panel is open when the window has its open width; clicking btPalette then would close
    // it.
    if (m_window.Width() == frmColorPicker::PanelOpenWidth)
        return;
    // btPalette switches the panel, and settle waits for the new width so that the next click
    // lands on the palette area.
    click(control(QStringLiteral("btPalette")));
    settle();
}

void Soak::clickPaletteArea()
{
    openPanel();
    // The main area seven times in ten, the vertical area otherwise.
    QWidget *area = control(chance(70) ? QStringLiteral("pcMain") : QStringLiteral("pcVertical"));
    clickAt(area, anyPointIn(area), anyButton(), anyModifiers());
}

void Soak::dragOverPaletteArea()
{
    openPanel();
    QWidget *area = control(QStringLiteral("pcMain"));
    // Press, moves and release all go to the main window's handle in its coordinates, so the drag
    // is one grab, as a user's drag is.
    QWindow *window = m_window.windowHandle();
    const Qt::MouseButton button = anyButton();
    const QPoint start = area->mapTo(&m_window, anyPointIn(area));
    note(QStringLiteral("    drag with %1 from (%2, %3)").arg(int(button)).arg(start.x()).arg(start.y()));
    QTest::mousePress(window, button, {}, start);
    // One to six moves between the press and the release.
    for (int i = 0, moves = 1 + below(6); i < moves; ++i) {
        // Now and then the pointer leaves the area while the button is held.
        const QPoint next = chance(20) ? QPoint(below(m_window.width()), below(m_window.height()))
                                       : area->mapTo(&m_window, anyPointIn(area));
        QTest::mouseMove(window, next);
    }
    // The release always falls inside the area, even after the pointer has left it.
    QTest::mouseRelease(window, button, {}, area->mapTo(&m_window, anyPointIn(area)));
}

void Soak::typeIntoField()
{
    auto *field = control<QLineEdit>("txCol", below(3));
    const QString text = oddText();
    note(QStringLiteral("    type \"%1\" into %2").arg(text, field->objectName()));
    // The click gives the field focus; Ctrl+A then selects everything, so the typed text replaces
    // what the field held.
    clickAt(field, field->rect().center(), Qt::LeftButton, {});
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // One key a character; keys beyond ASCII carry their text, as an input method sends them.
    for (const char32_t c : text.toStdU32String()) {
        // A newline becomes Return, which ends the entry partway; a tab becomes the Tab key.
        if (c == U'\n')
            QTest::keyClick(field, Qt::Key_Return);
        else if (c == U'\t')
            QTest::keyClick(field, Qt::Key_Tab);
        else if (c >= 0x20 && c < 0x7F)
            QTest::keyClick(field, char(c));
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
    // Return or the keypad's Enter, each half the time, ends the entry.
    QTest::keyClick(field, chance(50) ? Qt::Key_Return : Qt::Key_Enter);
}

void Soak::pasteIntoField()
{
    auto *field = control<QLineEdit>("txCol", below(3));
    const QString text = oddText();
    note(QStringLiteral("    paste \"%1\" into %2").arg(text, field->objectName()));
    // Set before the click, so both paste keys insert this text.
    QGuiApplication::clipboard()->setText(text);
    clickAt(field, field->rect().center(), Qt::LeftButton, {});
    // Half the time the paste replaces everything; otherwise it goes in at the cursor the click
    // left.
    if (chance(50))
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+V or Shift+Insert, each half the time.
    if (chance(50))
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    // Return ends the entry, so the next check sees what the field took up or gave back.
    QTest::keyClick(field, Qt::Key_Return);
}

void Soak::stepNamedColours()
{
    auto *list = control<QComboBox>(QStringLiteral("cbWeb"));
    // Arrow, page, Home and End keys step through the list; B and W jump by first letter, as a
    // combo box searches its items.
    const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End,
                            Qt::Key_B, Qt::Key_W};
    const Qt::Key key = keys[below(int(std::size(keys)))];
    note(QStringLiteral("    key 0x%1 on cbWeb").arg(int(key), 0, 16));
    QTest::keyClick(list, key);
}

void Soak::moveSlider()
{
    auto *slider = control<QScrollBar>("scColor", below(3));
    // Half the time a click, mostly with the left button and sometimes with any button.
    if (chance(50)) {
        clickAt(slider, anyPointIn(slider), chance(80) ? Qt::LeftButton : anyButton(), anyModifiers());
        return;
    }
    // Otherwise a key that a scroll bar handles: a step, a page or an end.
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    const Qt::Key key = keys[below(int(std::size(keys)))];
    note(QStringLiteral("    key 0x%1 on %2").arg(int(key), 0, 16).arg(slider->objectName()));
    QTest::keyClick(slider, key);
}

void Soak::changeDepth()
{
    // One of the three options, opModify0 to opModify2.
    auto *option = control("opModify", below(3));
    clickAt(option, option->rect().center(), Qt::LeftButton, {});
}

void Soak::changePalette()
{
    // The palette options lie on the panel, so the panel is opened first.
    openPanel();
    auto *option = control("opPal", below(3));
    clickAt(option, option->rect().center(), Qt::LeftButton, {});
}

void Soak::startPick()
{
    auto *button = control(QStringLiteral("btPick"));
    // Mostly a plain click; one in five carries random modifiers.
    clickAt(button, button->rect().center(), Qt::LeftButton, chance(20) ? anyModifiers() : Qt::KeyboardModifiers());
    // A pick window that is slow to show is only noted. The checks after settle decide whether the
    // run goes on.
    if (QWindow *pick = pickWindow(); pick && !QTest::qWaitForWindowExposed(pick, 2000))
        note(QStringLiteral("    the pick window was not exposed within 2 s"));
}

void Soak::hoverOverPick()
{
    // This action is chosen only while a pick is open, so the window exists here.
    QWindow *pick = pickWindow();
    const QPoint at = anyPointIn(pick);
    note(QStringLiteral("    hover at (%1, %2)").arg(at.x()).arg(at.y()));
    // Only a move, with no button held; ending the pick is left to the other two pick actions.
    QTest::mouseMove(pick, at);
}

void Soak::endPickByClick()
{
    QWindow *pick = pickWindow();
    const QPoint at = anyPointIn(pick);
    const Qt::MouseButton button = anyButton();
    note(QStringLiteral("    %1 click on the pick window at (%2, %3)").arg(int(button)).arg(at.x()).arg(at.y()));
    // The check after settle compares btPick with whether a pick window is still open, whatever
    // this button did.
    QTest::mouseClick(pick, button, anyModifiers(), at);
}

void Soak::endPickByKey()
{
    const Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space};
    const Qt::Key key = keys[below(int(std::size(keys)))];
    note(QStringLiteral("    key 0x%1 on the pick window").arg(int(key), 0, 16));
    // Sent to the pick's QWindow directly, because the pick window has no widget here.
    QTest::keyClick(pickWindow(), key);
}

// Menus and dialogs opened by an action are answered a moment later, the way a user would:
// menus closed, the colour dialog with a colour of its own or Cancel, anything else with its
// default answer.
void Soak::answerModalDialogs()
{
    // A child of the soak, so it is deleted with it. Every 10 ms it answers whatever is open.
    auto *timer = new QTimer(this);
    timer->setInterval(10);
    // Draws from the same generator as the actions, so a run's dialog colours come from its
    // generator too.
    connect(timer, &QTimer::timeout, this, [this] {
        // A context menu (some run their own event loop) or an open list goes as Escape would.
        if (QWidget *popup = QApplication::activePopupWidget()) {
            // Closing ends the popup without a choice, as Escape does.
            popup->close();
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        // With nothing modal open, or a modal widget not yet shown, the answer waits for a later
        // tick.
        if (!modal || !modal->isVisible())
            return;
        // The colour dialog is accepted with a random colour 60 % of the time and cancelled
        // otherwise.
        if (auto *dialog = qobject_cast<QColorDialog *>(modal)) {
            if (chance(60)) {
                dialog->setCurrentColor(QColor::fromRgb(below(256), below(256), below(256)));
                dialog->accept();
            } else {
                dialog->reject();
            }
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            // Any other dialog takes its default answer.
            dialog->accept();
        } else {
            // A modal widget that is not a dialog is closed.
            modal->close();
        }
    });
    timer->start();
}

// Lets the window handle what the action started; a change of the window's width reaches the
// window system a moment later, and the next click must land where the window now is.
void Soak::settle()
{
    // Lets queued events run first.
    QTest::qWait(2);
    QWindow *window = m_window.windowHandle();
    // Up to 100 waits of 10 ms, one second in all, for the native window to reach the widget's
    // size.
    for (int i = 0; i < 100 && window->size() != m_window.size(); ++i)
        QTest::qWait(10);
}

QString Soak::brokenCheck() const
{
    // Every check starts from the big swatch: the fields, sliders and slots must agree with it.
    const LongColor shown = ShownColor(&m_window);
    // Decimal, hex and RGB texts, in the order of txCol0 to txCol2.
    const QString texts[] = {QString::fromStdString(colour::DecimalText(shown)),
                             QString::fromStdString(colour::HexText(shown)),
                             QString::fromStdString(colour::RgbText(shown))};
    for (int i = 0; i < 3; ++i) {
        // Each field must show exactly what the formatter makes of the swatch, so an entry left
        // unfinished breaks the check.
        const QString text = Control<QLineEdit>(&m_window, Named("txCol", i))->text();
        if (text != texts[i])
            return QStringLiteral("txCol%1 shows \"%2\", the swatch %3").arg(i).arg(text, texts[i]);
    }
    // scColor0 to scColor2 stand for red, green and blue.
    const int channels[] = {colour::RedOf(shown), colour::GreenOf(shown), colour::BlueOf(shown)};
    for (int i = 0; i < 3; ++i) {
        const int value = Control<QScrollBar>(&m_window, Named("scColor", i))->value();
        if (value != channels[i])
            return QStringLiteral("scColor%1 stands at %2, the swatch has %3").arg(i).arg(value).arg(channels[i]);
    }

    const bool picking = pickWindow() != nullptr;
    // btPick must be enabled exactly when no pick window is open.
    if (Control(&m_window, QStringLiteral("btPick"))->isEnabled() == picking)
        return picking ? QStringLiteral("btPick is enabled while a pick is open")
                       : QStringLiteral("btPick is disabled with no pick open");

    // A busy pointer still set after the action has settled counts as a broken check.
    if (QApplication::overrideCursor())
        return QStringLiteral("the busy pointer is left on");

    // Every entry in the temporary folder counts, hidden and system ones too, so nothing may be
    // left there once an action settles.
    const QStringList left = QDir(m_environment.tempFolder())
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!left.isEmpty())
        return QStringLiteral("temporary files left: ") + left.join(QStringLiteral(", "));

    // Reads the slots' section and keys directly from the settings; sync brings in what the window
    // has written.
    QSettings settings(toolkit::SettingsApplication(), toolkit::SettingsApplication());
    settings.sync();
    settings.beginGroup(state::SlotSection());
    for (int i = 0; i < state::SlotCount; ++i) {
        const LongColor slot = Control<toolkit::ColorLabel>(&m_window, Named("lbSlot", i))->backColor();
        const QString key = state::SlotKey(i);
        // Until a slot is stored the file may hold nothing, and every slot shows white.
        const QString stored = settings.value(key, QString::number(colour::White)).toString();
        // Compared as decimal text, the form the file keeps.
        if (stored != QString::number(slot))
            return QStringLiteral("lbSlot%1 shows %2, the settings file holds \"%3\"").arg(i).arg(slot).arg(stored);
    }
    return {};
}

QString Soak::run(int count, const std::function<void(int)> &progress)
{
    // The state right after start-up is checked once, before any action.
    settle();
    if (const QString broken = brokenCheck(); !broken.isEmpty())
        return QStringLiteral("after start-up: ") + broken;
    for (int done = 1; done <= count; ++done) {
        // Whether a pick is open decides which kind of action may come next.
        const bool picking = pickWindow() != nullptr;
        int total = 0;
        for (const Action &action : Actions)
            total += action.whilePicking == picking ? action.weight : 0;
        // A weighted draw. With a pick open the weights are 3, 2 and 2, so a roll of 4 passes
        // hover (4 − 3 = 1) and lands on ending by a click.
        int roll = below(total);
        const Action *chosen = nullptr;
        for (const Action &action : Actions) {
            if (action.whilePicking != picking)
                continue;
            if (roll < action.weight) {
                chosen = &action;
                break;
            }
            roll -= action.weight;
        }
        // Noted before the action runs, so the history names the action that broke a check.
        note(QStringLiteral("%1: %2").arg(done).arg(QLatin1String(chosen->name)));
        chosen->run(*this);
        // Every action is followed by a settle and the full check; the first broken check ends the
        // run.
        settle();
        if (const QString broken = brokenCheck(); !broken.isEmpty())
            return QStringLiteral("after action %1 (%2): %3").arg(done).arg(QLatin1String(chosen->name), broken);
        // Progress is reported only for actions whose check held.
        progress(done);
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    TestEnvironment environment;
    // Without a runtime folder Qt makes one in the temporary folder, which must stay empty.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The runtime folder goes under the environment's root, readable and writable by its owner
        // only, and is set before the application object is made.
        const QString runtime = environment.root() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    image::IgnoreFileSizeLimitSignal();
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Drives the picker window with random user actions."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the action sequence."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("actions"), QStringLiteral("Number of actions (1000)."), QStringLiteral("N"),
                      QStringLiteral("1000")});
    parser.addOption({QStringLiteral("verbose"), QStringLiteral("Print every action as it starts.")});
    parser.process(app);
    bool seedOk = true;
    // A given seed must parse as an unsigned whole number. Without one the clock's milliseconds
    // are used, and the printed seed reproduces the run.
    const quint64 seed = parser.isSet(QStringLiteral("seed"))
        ? parser.value(QStringLiteral("seed")).toULongLong(&seedOk)
        : quint64(QDateTime::currentMSecsSinceEpoch());
    bool actionsOk = true;
    // The option's default of 1000 applies when --actions is not given.
    const int actions = parser.value(QStringLiteral("actions")).toInt(&actionsOk);
    // Bad numbers end with 2, apart from 1 for a broken check and 0 for a pass.
    if (!seedOk || !actionsOk || actions < 0) {
        std::fprintf(stderr, "soak: --seed and --actions take non-negative whole numbers\n");
        return 2;
    }

    // Printed before the window starts, so the seed is known however the run ends.
    std::printf("soak: seed %llu, %d actions\n", static_cast<unsigned long long>(seed), actions);
    const auto window = StartPicker();
    // The memory after start-up is the baseline for the readings taken during the run.
    std::printf("soak: resident memory after start-up %ld KiB\n", ResidentKiB());
    std::fflush(stdout);

    Soak soak(*window, environment, seed);
    soak.setVerbose(parser.isSet(QStringLiteral("verbose")));
    QElapsedTimer clock;
    clock.start();
    // About ten reports per run: 1000 actions report every 100, 25 every 2 (25 / 10), and fewer
    // than 10 report after every action.
    const int report = actions >= 10 ? actions / 10 : 1;
    const QString broken = soak.run(actions, [&](int done) {
        if (done % report == 0) {
            std::printf("soak: %d actions, %.1f s, resident memory %ld KiB\n", done,
                        double(clock.elapsed()) / 1000.0, ResidentKiB());
            std::fflush(stdout);
        }
    });
    // A failure prints the seed, where the run broke and the last twelve noted steps.
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "soak: FAILED with seed %llu %s\nlast actions:\n  %s\n",
                     static_cast<unsigned long long>(seed), qPrintable(broken), qPrintable(soak.history()));
        return 1;
    }
    std::printf("soak: passed, seed %llu, %d actions in %.1f s\n", static_cast<unsigned long long>(seed), actions,
                double(clock.elapsed()) / 1000.0);
    return 0;
}
