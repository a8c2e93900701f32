// The colour forms in the main window: Ctrl+Shift+C copies in the copy form, "Copy as" in the
// three fields' menus, Ctrl+Shift+V reads a colour from the clipboard, and Ctrl+I opens the
// colour details window, which follows the shown colour.

#include "pickerfixture.h"
#include "testenvironment.h"

#include "details/detailswindow.h"
#include "screenpick/pickcolourspace.h"
#include "toolkit/settingsstore.h"
#include "toolkit/windowsettings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>

using colour::Compose;
using colour::LongColor;

namespace {

// Packed the way the copy forms below show it, red in the lowest byte: 0x99 * 65536 + 0x66 * 256 +
// 0x33 = 10027008 + 26112 + 51 = 10053171, the decimal text that both the menu and the paste table
// use for #336699.
constexpr LongColor Colour336699 = Compose(0x33, 0x66, 0x99);

// Asks a fresh store for its file name, so the tests remove and read back the same file the window
// writes to.
QString SettingsFile()
{
    return toolkit::SettingsStore().fileName();
}

// The menu that a right click on a field opened, once it shows.
QMenu *OpenFieldMenu(QWidget *window, int field)
{
    Click(Control<QLineEdit>(window, QStringLiteral("txCol%1").arg(field)), Qt::RightButton);
    // Stays null when no popup shows within five seconds; callers check it with QVERIFY, so the
    // wait's own result is dropped.
    QMenu *menu = nullptr;
    (void)QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 5000);
    return menu;
}

// Clicks the centre of the action's rectangle, so the menu's own mouse handling runs (opening a
// submenu, closing the popups) as it does for a user; trigger() bypasses all of that.
void ClickAction(QMenu *menu, QAction *action)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// Only visible boxes named failureNotice count, so a box that was hidden but still exists as a
// child is not reported as shown.
QList<QMessageBox *> VisibleNotices(const QWidget *window)
{
    QList<QMessageBox *> shown;
    for (QMessageBox *box : window->findChildren<QMessageBox *>(QStringLiteral("failureNotice")))
        if (box->isVisible())
            shown << box;
    return shown;
}

} // namespace

// Every test starts from init with no settings file and a new window; cleanup destroys the window,
// and with it any details window or notice it owns.
class TestFormKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copyAsInEveryField_data();
    void copyAsInEveryField();
    void copyFormIsRemembered();
    void pasteReadsColour_data();
    void pasteReadsColour();
    void pasteOfNoColourSaysWhyEachTime();
    void detailsOpenOnceAndFollow();
    void pickedValuesChosenInDetails();

private:
    frmColorPicker *window() const { return m_window.get(); }
    std::unique_ptr<frmColorPicker> m_window;
};

void TestFormKeys::init()
{
    // Removed before the window starts, so no copy form remembered by an earlier test carries over
    // and the first form, hex, is checked.
    QFile::remove(SettingsFile());
    m_window = StartPicker();
}

void TestFormKeys::cleanup()
{
    m_window.reset();
}

void TestFormKeys::copyAsInEveryField_data()
{
    // Indexes the fields txCol0 to txCol2; each one's context menu must offer the same "Copy as"
    // submenu.
    QTest::addColumn<int>("field");
    QTest::newRow("long") << 0;
    QTest::newRow("hex") << 1;
    QTest::newRow("rgb") << 2;
}

void TestFormKeys::copyAsInEveryField()
{
    QFETCH(int, field);
    Enter(window(), "txCol1", QStringLiteral("#336699"));
    QMenu *menu = OpenFieldMenu(window(), field);
    QVERIFY(menu);
    // The field's own entries stay.
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << action->text();
    QVERIFY2(entries.filter(QStringLiteral("Select All")).size() == 1, qPrintable(entries.join(QLatin1Char('|'))));
    QVERIFY(entries.filter(QStringLiteral("&Paste")).size() == 1);

    auto *copyAs = menu->findChild<QMenu *>(QStringLiteral("copyAsMenu"));
    QVERIFY(copyAs);
    QStringList forms;
    for (const QAction *action : copyAs->actions())
        forms << action->text();
    // The oklab and oklch entries compare equal to themselves here and are checked by prefix
    // below. Worked hsl: max 153/255 = 0.6, min 0.2, so L 40%, S 0.4 / 0.8 = 50%, and with blue
    // largest the hue is 60 * (0.2 - 0.4) / 0.4 + 240 = 210; hwb is white 20%, black 1 - 0.6 =
    // 40%.
    QCOMPARE(forms, (QStringList{"hex\t#336699", "rgb\t51,102,153", "decimal\t10053171", "css-hex\t#336699",
                                 "css-rgb\trgb(51 102 153)", "css-rgb-legacy\trgb(51, 102, 153)", "css-hsl\thsl(210 50% 40%)",
                                 "css-hwb\thwb(210 20% 40%)", forms.value(8), forms.value(9), "c-hex\t0x336699"}));
    QVERIFY(forms.value(8).startsWith(QLatin1String("oklab\toklab(49.9")));
    QVERIFY(forms.value(9).startsWith(QLatin1String("oklch\toklch(49.9")));
    QVERIFY(copyAs->actions().first()->isChecked());

    // Choosing a form by mouse copies it and makes it the copy form.
    ClickAction(menu, copyAs->menuAction());
    // The submenu opens asynchronously from the click, so the hsl entry has no geometry to click
    // until it shows.
    QTRY_VERIFY(copyAs->isVisible());
    QAction *hsl = copyAs->findChild<QAction *>(QStringLiteral("copyAs_css-hsl"));
    QVERIFY(hsl);
    ClickAction(copyAs, hsl);
    QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("hsl(210 50% 40%)"));
    QCOMPARE(toolkit::CopyForm(), colour::Form::CssHsl);
    // Both popups must be gone first, or OpenFieldMenu would find the old menu as the active popup
    // and return it.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The next menu marks it.
    menu = OpenFieldMenu(window(), field);
    QVERIFY(menu);
    QVERIFY(menu->findChild<QAction *>(QStringLiteral("copyAs_css-hsl"))->isChecked());
    menu->close();
}

void TestFormKeys::copyFormIsRemembered()
{
    Enter(window(), "txCol1", QStringLiteral("#336699"));
    QWidget *field = QApplication::focusWidget();
    QVERIFY(field);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // With no settings file the shortcut uses the default form, hex.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("#336699"));

    QMenu *menu = OpenFieldMenu(window(), 0);
    QVERIFY(menu);
    menu->findChild<QAction *>(QStringLiteral("copyAs_c-hex"))->trigger();
    menu->close();
    // Cleared so that the next comparison can only pass on text that the Exit button's shortcut
    // wrote.
    QApplication::clipboard()->clear();
    // From any control of the window.
    auto *exit = Control<QPushButton>(window(), QStringLiteral("btExit"));
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0x336699"));

    // The settings file keeps it under Formats, never among the slots; the next run uses it.
    const QSettings file(SettingsFile(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Formats/Copy")).toString(), QStringLiteral("c-hex"));
    for (const QString &key : file.allKeys())
        QVERIFY2(!key.startsWith(QLatin1String("Slots/")) || key.startsWith(QLatin1String("Slots/Color")), qPrintable(key));
    // The settings file is not removed here, so the new window reads Formats/Copy and copies
    // #0A0B0C in lower-case c-hex.
    m_window = StartPicker();
    Enter(window(), "txCol1", QStringLiteral("#0A0B0C"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0x0a0b0c"));
}

void TestFormKeys::pasteReadsColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LongColor>("color");
    // Each row pastes one written form; all but the named one must land on 0x336699, and
    // RebeccaPurple on 0x663399 despite its case and the spaces and line end around it.
    QTest::newRow("css rgb") << "rgb(51 102 153)" << Colour336699;
    QTest::newRow("named, any case, spaces") << "  RebeccaPurple \n" << Compose(0x66, 0x33, 0x99);
    QTest::newRow("hsl") << "hsl(210 50% 40%)" << Colour336699;
    QTest::newRow("alpha dropped") << "#33669980" << Colour336699;
    QTest::newRow("decimal") << "10053171" << Colour336699;
    QTest::newRow("R,G,B") << "51,102,153" << Colour336699;
}

void TestFormKeys::pasteReadsColour()
{
    QFETCH(QString, text);
    QFETCH(LongColor, color);
    QApplication::clipboard()->setText(text);
    // Focus on a slider rather than a text field, so the paste comes from the window's shortcut
    // and not from a field's own paste.
    auto *slider = Control<QWidget>(window(), QStringLiteral("scColor0"));
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ShownColor(window()), color);
    QCOMPARE(window()->currentColor(), color);
    QCOMPARE(Control<QLineEdit>(window(), QStringLiteral("txCol1"))->text(),
             QString::fromStdString(colour::HexText(color)));
    QVERIFY(VisibleNotices(window()).isEmpty());
}

void TestFormKeys::pasteOfNoColourSaysWhyEachTime()
{
    Enter(window(), "txCol1", QStringLiteral("#336699"));
    // Six hex digits with no leading # are not read as a colour: the shown colour and the hex
    // field stay as they were.
    QApplication::clipboard()->setText(QStringLiteral("3366cc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ShownColor(window()), Colour336699);
    QCOMPARE(Control<QLineEdit>(window(), QStringLiteral("txCol1"))->text(), QStringLiteral("#336699"));
    QList<QMessageBox *> notices = VisibleNotices(window());
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first()->informativeText().contains(QLatin1String("#3366cc")), qPrintable(notices.first()->informativeText()));
    QVERIFY(!notices.first()->isModal());
    // Guarded so that the box being deleted when a second notice replaces it can be observed
    // rather than left dangling.
    const QPointer<QMessageBox> first = notices.first();

    // Again: told again, in place of the first box.
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(!first);
    notices = VisibleNotices(window());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(ShownColor(window()), Colour336699);
}

void TestFormKeys::detailsOpenOnceAndFollow()
{
    Enter(window(), "txCol1", QStringLiteral("#336699"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
    auto *details = window()->findChild<details::DetailsWindow *>(QStringLiteral("frmDetails"));
    QVERIFY(details);
    QVERIFY(QTest::qWaitForWindowActive(details));
    auto *hex = Control<QLineEdit>(details, QStringLiteral("formText_hex"));
    QCOMPARE(hex->text(), QStringLiteral("#336699"));
    // Beside the main window, not over it.
    QVERIFY2(!details->frameGeometry().intersects(window()->frameGeometry()), qPrintable(QStringLiteral("%1 %2 %3 %4 / %5 %6 %7 %8").arg(details->x()).arg(details->y()).arg(details->width()).arg(details->height()).arg(window()->x()).arg(window()->y()).arg(window()->width()).arg(window()->height())));

    // It follows the colour shown in the main window.
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    Enter(window(), "txCol2", QStringLiteral("1,2,3"));
    // Checked at once, without waiting: entering the rgb triple updates the details window's hex
    // text in the same pass.
    QCOMPARE(hex->text(), QStringLiteral("#010203"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowActive(details));
    QCOMPARE(window()->findChildren<details::DetailsWindow *>().size(), 1);

    // Escape closes it; the fields' menus open it again.
    // To the details window itself: the application's focus may lag behind its activation.
    QTest::keyClick(details->focusWidget() ? details->focusWidget() : details, Qt::Key_Escape);
    // Escape only hides it: the same object is still a child of the window and shows again from
    // the menu below.
    QTRY_VERIFY(!details->isVisible());
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QMenu *menu = OpenFieldMenu(window(), 2);
    QVERIFY(menu);
    ClickAction(menu, menu->findChild<QAction *>(QStringLiteral("acFieldDetails")));
    QTRY_VERIFY(details->isVisible());
    QCOMPARE(window()->findChildren<details::DetailsWindow *>().size(), 1);
}

void TestFormKeys::pickedValuesChosenInDetails()
{
    // Depends on earlier tests having reset this choice, since it is read before the details
    // window opens.
    QCOMPARE(screenpick::CurrentPickedValues(), screenpick::PickedValues::AsOnScreen);
    QTest::keyClick(window(), Qt::Key_I, Qt::ControlModifier);
    auto *details = window()->findChild<details::DetailsWindow *>(QStringLiteral("frmDetails"));
    QVERIFY(details);
    QVERIFY(QTest::qWaitForWindowActive(details));
    auto *choice = Control<QComboBox>(details, QStringLiteral("cbPickedValues"));
    QCOMPARE(choice->currentIndex(), 0);
    choice->setFocus(Qt::TabFocusReason);
    // Index 0 is AsOnScreen and the next entry down is Srgb.
    QTest::keyClick(choice, Qt::Key_Down);
    QCOMPARE(screenpick::CurrentPickedValues(), screenpick::PickedValues::Srgb);
    // Read straight after the key press, so the choice must already be written, under
    // ColourManagement as "srgb".
    const QSettings file(SettingsFile(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("ColourManagement/PickedValues")).toString(), QStringLiteral("srgb"));
    // Back to the default for the other tests, through the window too.
    QTest::keyClick(choice, Qt::Key_Up);
    QCOMPARE(screenpick::CurrentPickedValues(), screenpick::PickedValues::AsOnScreen);
}

PICKER_GUI_TEST_MAIN(TestFormKeys)
#include "tst_formkeys.moc"
