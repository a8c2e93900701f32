// The colour details window on its own, over a colour model and a slot store: the forms, the
// copy form, the contrast table, slots out to palette files and in from them, Escape, its place
// and the keyboard.

#include "testenvironment.h"

#include "colour/longcolor.h"
#include "colour/palettefile.h"
#include "details/detailswindow.h"
#include "details/placement.h"
#include "state/colourmodel.h"
#include "state/slotstore.h"
#include "toolkit/settingsstore.h"
#include "toolkit/windowsettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <array>
#include <memory>

using colour::Compose;
using colour::LongColor;

namespace {

using Slots = std::array<LongColor, colour::SlotCount>;

constexpr LongColor Colour336699 = Compose(0x33, 0x66, 0x99);

// Eleven colours, one per slot: the first five greys straddle WCAG's limits against white, as the
// contrast rows show, and the last, #336699, lets the shown colour meet itself in a slot.
const Slots SomeSlots = {Compose(0x76, 0x76, 0x76), Compose(0x77, 0x77, 0x77), Compose(0x59, 0x59, 0x59),
                         Compose(0x94, 0x94, 0x94), Compose(0x95, 0x95, 0x95), colour::White,
                         colour::Black, Compose(255, 0, 0), Compose(0, 255, 0), Compose(0, 0, 255),
                         Colour336699};

QString SettingsFile()
{
    // The file that a default SettingsStore writes; init deletes it so that the copy form, the
    // slots and the window's place start from nothing in each test.
    return toolkit::SettingsStore().fileName();
}

// The window over a model and a store of its own, as the main window holds them.
struct Details {
    Details()
    {
        // The store is loaded before the window is built over it, so slots stored by an earlier
        // Details are already in it.
        store.load();
        window = std::make_unique<details::DetailsWindow>(model, store, nullptr);
    }
    // The window is destroyed before the model and store it was built over.
    ~Details() { window.reset(); }

    template <typename T = QWidget>
    T *control(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        // A missing name stops the whole run with a message instead of leading to a later null
        // dereference.
        if (!found)
            qFatal("No control named %s", qPrintable(name));
        return found;
    }
    QString form(const char *name) const { return control<QLineEdit>(QStringLiteral("formText_") + QLatin1String(name))->text(); }
    QTableWidget *table() const { return control<QTableWidget>(QStringLiteral("contrastTable")); }
    QString status() const { return control<QLabel>(QStringLiteral("lbTransferStatus"))->text(); }
    Slots slotColours() const
    {
        Slots colors{};
        for (int i = 0; i < colour::SlotCount; ++i)
            colors[std::size_t(i)] = store.color(i);
        return colors;
    }
    void storeSlots(const Slots &colors)
    {
        for (int i = 0; i < colour::SlotCount; ++i)
            QVERIFY(store.store(i, colors[std::size_t(i)]));
    }
    // Shows a colour as the main window shows one it makes current.
    void showColour(LongColor color)
    {
        model.setCurrent(color);
        model.show(color);
    }
    // True once the window, placed by showBeside, has become the active window; every test checks
    // this before it uses the window.
    bool open()
    {
        window->showBeside();
        return QTest::qWaitForWindowActive(window.get());
    }

    state::ColourModel model;
    state::SlotStore store;
    std::unique_ptr<details::DetailsWindow> window;
};

// The dialog a click opened in the window, once it shows.
template <typename T>
T *WaitForDialog(QWidget *window, const QString &name)
{
    T *dialog = nullptr;
    (void)QTest::qWaitFor([&] { return (dialog = window->findChild<T *>(name)) && dialog->isVisible(); }, 5000);
    if (!dialog)
        qFatal("No dialog %s opened", qPrintable(name));
    return dialog;
}

} // namespace

class TestDetails : public QObject {
    Q_OBJECT
private slots:
    void init();
    void formsFollowShownColour_data();
    void formsFollowShownColour();
    void copyButtonMakesCopyForm();
    void contrastAgainstWhiteBlackAndSlots_data();
    void contrastAgainstWhiteBlackAndSlots();
    void exportThenImportGivesSlotsBack_data();
    void exportThenImportGivesSlotsBack();
    void exportToUnwritablePlaceSaysWhy();
    void importAsksFirst();
    void shorterFileLeavesOtherSlots();
    void importsGimpsOwnPalette();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();
    void escapeClosesAndPlaceIsRemembered_data();
    void escapeClosesAndPlaceIsRemembered();
    void fitsOnTheScreen();
    void placedBesideTheMainWindow_data();
    void placedBesideTheMainWindow();
    void keyboardReachesEveryControl();
    void pickedValuesChoice();

private:
    QString path(const QString &name) const { return m_files.filePath(name); }
    // Holds the files for the export and import tests under the working folder; QTemporaryDir
    // removes it along with the test object.
    QTemporaryDir m_files{QDir::currentPath() + QStringLiteral("/details-XXXXXX")};
};

void TestDetails::init()
{
    // QtTest runs init before each test function, so no test sees settings that another left
    // behind.
    QFile::remove(SettingsFile());
}

void TestDetails::formsFollowShownColour_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("text");
    // #336699 in each form, as the forms are defined.
    QTest::newRow("hex") << "hex" << "#336699";
    QTest::newRow("rgb") << "rgb" << "51,102,153";
    // The decimal form puts red in the low byte: 51 + 102 × 256 + 153 × 65536 = 10053171.
    QTest::newRow("decimal") << "decimal" << "10053171";
    QTest::newRow("css-hex") << "css-hex" << "#336699";
    QTest::newRow("css-rgb") << "css-rgb" << "rgb(51 102 153)";
    QTest::newRow("css-rgb-legacy") << "css-rgb-legacy" << "rgb(51, 102, 153)";
    // Max 153 and min 51 of 255 give lightness 40% and saturation 0.4 / 0.8 = 50%; hwb takes
    // whiteness from the min, 20%, and blackness from 1 − max, 40%.
    QTest::newRow("css-hsl") << "css-hsl" << "hsl(210 50% 40%)";
    QTest::newRow("css-hwb") << "css-hwb" << "hwb(210 20% 40%)";
    QTest::newRow("c-hex") << "c-hex" << "0x336699";
}

void TestDetails::formsFollowShownColour()
{
    QFETCH(QString, form);
    QFETCH(QString, text);
    Details details;
    details.showColour(colour::White);
    QVERIFY(details.open());
    // While it is open, every change of the shown colour shows at once.
    details.showColour(Colour336699);
    QCOMPARE(details.form(form.toLatin1().constData()), text);
    // The swatch label shows the colour through its Window palette role.
    QCOMPARE(details.control<QLabel>(QStringLiteral("lbDetailsColour"))->palette().color(QPalette::Window), QColor(0x33, 0x66, 0x99));
    // A colour shown while it was closed shows when it opens again.
    details.window->hide();
    details.showColour(colour::Black);
    details.window->showBeside();
    QCOMPARE(details.form("hex"), QStringLiteral("#000000"));
}

void TestDetails::copyButtonMakesCopyForm()
{
    Details details;
    details.showColour(Colour336699);
    QVERIFY(details.open());
    // With the settings file removed, the copy form is Hex and its name label marks it.
    QCOMPARE(toolkit::CopyForm(), colour::Form::Hex);
    QVERIFY(details.control<QLabel>(QStringLiteral("formName_hex"))->text().contains(QLatin1String("copy form")));

    // Clicking a form's copy button both puts its text on the clipboard and makes that form the
    // copy form.
    QTest::mouseClick(details.control<QPushButton>(QStringLiteral("formCopy_css-hsl")), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hsl(210 50% 40%)"));
    QCOMPARE(toolkit::CopyForm(), colour::Form::CssHsl);
    QVERIFY(details.control<QLabel>(QStringLiteral("formName_css-hsl"))->text().contains(QLatin1String("copy form")));
    QVERIFY(!details.control<QLabel>(QStringLiteral("formName_hex"))->text().contains(QLatin1String("copy form")));

    // Kept in the settings file under Formats, apart from the slots.
    const QSettings file(SettingsFile(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Formats/Copy")).toString(), QStringLiteral("css-hsl"));
    QVERIFY(!file.childGroups().contains(QStringLiteral("Slots")));
    // A new window marks it.
    Details again;
    QVERIFY(again.open());
    QVERIFY(again.control<QLabel>(QStringLiteral("formName_css-hsl"))->text().contains(QLatin1String("copy form")));
}

void TestDetails::contrastAgainstWhiteBlackAndSlots_data()
{
    QTest::addColumn<LongColor>("shown");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("against");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QStringList>("levels"); // AA, AAA normal; AA, AAA large; graphics
    QTest::addColumn<QColor>("other");
    const QStringList all = {"pass", "pass", "pass", "pass", "pass"};
    const QStringList none = {"fail", "fail", "fail", "fail", "fail"};
    QTest::newRow("black on white") << colour::Black << 0 << "White" << "21.00:1" << all << QColor(Qt::white);
    QTest::newRow("black on black") << colour::Black << 1 << "Black" << "1.00:1" << none << QColor(Qt::black);
    QTest::newRow("white on black") << colour::White << 1 << "Black" << "21.00:1" << all << QColor(Qt::black);
    // Greys on white about WCAG's limits: 4.54, 4.47, 7.00, 3.03 and 2.99 to one.
    QTest::newRow("#767676") << colour::White << 2 << "Slot 1" << "4.54:1" << QStringList{"pass", "fail", "pass", "pass", "pass"} << QColor(QColor(0x76, 0x76, 0x76));
    QTest::newRow("#777777") << colour::White << 3 << "Slot 2" << "4.47:1" << QStringList{"fail", "fail", "pass", "fail", "pass"} << QColor(QColor(0x77, 0x77, 0x77));
    QTest::newRow("#595959") << colour::White << 4 << "Slot 3" << "7.00:1" << all << QColor(QColor(0x59, 0x59, 0x59));
    QTest::newRow("#949494") << colour::White << 5 << "Slot 4" << "3.03:1" << QStringList{"fail", "fail", "pass", "fail", "pass"} << QColor(QColor(0x94, 0x94, 0x94));
    QTest::newRow("#959595") << colour::White << 6 << "Slot 5" << "2.99:1" << none << QColor(QColor(0x95, 0x95, 0x95));
    // Slot 11 holds #336699, so the shown #336699 against it is 1.00:1 and fails every level.
    QTest::newRow("slot 11") << Colour336699 << 12 << "Slot 11" << "1.00:1" << none << QColor(QColor(0x33, 0x66, 0x99));
}

void TestDetails::contrastAgainstWhiteBlackAndSlots()
{
    QFETCH(LongColor, shown);
    QFETCH(int, row);
    QFETCH(QString, against);
    QFETCH(QString, ratio);
    QFETCH(QStringList, levels);
    QFETCH(QColor, other);
    Details details;
    details.storeSlots(SomeSlots);
    details.showColour(shown);
    QVERIFY(details.open());
    QTableWidget *table = details.table();
    // There are thirteen rows: White in row 0, Black in row 1, and slot n in row n + 1. The
    // columns are name, sample, ratio, then one per level.
    QCOMPARE(table->rowCount(), 13);
    QCOMPARE(table->item(row, 0)->text(), against);
    QCOMPARE(table->item(row, 2)->text(), ratio);
    QStringList shownLevels;
    for (int column = 3; column < table->columnCount(); ++column)
        shownLevels << table->item(row, column)->text();
    QCOMPARE(shownLevels, levels);
    // The sample is text in the shown colour on the other.
    const QTableWidgetItem *sample = table->item(row, 1);
    QCOMPARE(sample->foreground().color(), QColor(colour::RedOf(shown), colour::GreenOf(shown), colour::BlueOf(shown)));
    QCOMPARE(sample->background().color(), other);
}

void TestDetails::exportThenImportGivesSlotsBack_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("gpl") << "GIMP palette (*.gpl)" << "slots" << QByteArray("GIMP Palette");
    QTest::newRow("ase") << "Adobe Swatch Exchange (*.ase)" << "slots" << QByteArray("ASEF");
    // The suffix typed wins over the filter.
    QTest::newRow("gpl by suffix") << "Adobe Swatch Exchange (*.ase)" << "slots.gpl" << QByteArray("GIMP Palette");
}

void TestDetails::exportThenImportGivesSlotsBack()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    // The file name carries the data tag, so each row writes its own file, such as gpl-slots or
    // gpl by suffix-slots.gpl.
    const QString target = path(QTest::currentDataTag() + QStringLiteral("-") + name);
    Details details;
    details.storeSlots(SomeSlots);
    QVERIFY(details.open());

    QTest::mouseClick(details.control<QPushButton>(QStringLiteral("btExportSlots")), Qt::LeftButton);
    auto *save = WaitForDialog<QFileDialog>(details.window.get(), QStringLiteral("exportDialog"));
    save->selectNameFilter(filter);
    // The filterSelected signal is sent by hand after selectNameFilter, so the window reacts as it
    // would to a user's choice of filter.
    emit save->filterSelected(filter);
    save->selectFile(target);
    static_cast<QDialog *>(save)->accept(); // the dialog's OK
    QTRY_VERIFY(details.status().startsWith(QLatin1String("Exported")));
    // The file is opened by the path that the status quotes, not by target, so the test follows
    // whatever name the window saved under.
    QFile written(details.status().section(QLatin1Char('"'), 1, 1));
    QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(details.status()));
    QVERIFY(written.readAll().startsWith(start));

    Slots other{};
    // Every slot is set to white first, so only a working import can bring SomeSlots back.
    other.fill(colour::White);
    details.storeSlots(other);
    QTest::mouseClick(details.control<QPushButton>(QStringLiteral("btImportSlots")), Qt::LeftButton);
    auto *open = WaitForDialog<QFileDialog>(details.window.get(), QStringLiteral("importDialog"));
    open->selectFile(written.fileName());
    static_cast<QDialog *>(open)->accept();
    auto *question = WaitForDialog<QMessageBox>(details.window.get(), QStringLiteral("importQuestion"));
    QVERIFY(question->text().contains(QLatin1String("slots 1 to 11")));
    QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
    QTRY_COMPARE(details.status(), QStringLiteral("Stored 11 colours."));
    QCOMPARE(details.slotColours(), SomeSlots);
    // Stored, as another instance reads them.
    state::SlotStore reader;
    reader.load();
    for (int i = 0; i < colour::SlotCount; ++i)
        QCOMPARE(reader.color(i), SomeSlots[std::size_t(i)]);
}

void TestDetails::exportToUnwritablePlaceSaysWhy()
{
    Details details;
    QSignalSpy failed(details.window.get(), &details::DetailsWindow::failed);
    QVERIFY(details.open());
    // exportTo is called directly, without the dialog; the folder in the path does not exist, so
    // the write cannot succeed.
    details.window->exportTo(path(QStringLiteral("no-such-folder/slots.css")), colour::PaletteFormat::Css);
    QVERIFY(details.status().contains(QLatin1String("were not exported")));
    // The failure shows both in the status and as exactly one failed signal, and no file is left
    // behind.
    QCOMPARE(failed.count(), 1);
    QVERIFY(!QFile::exists(path(QStringLiteral("no-such-folder/slots.css"))));
}

void TestDetails::importAsksFirst()
{
    QFile file(path(QStringLiteral("two.gpl")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("GIMP Palette\nName: Two\n#\n255 0 0\tRed\n0 0 255\tBlue\n");
    file.close();
    Details details;
    details.storeSlots(SomeSlots);
    QVERIFY(details.open());
    details.window->importFrom(file.fileName());
    auto *question = WaitForDialog<QMessageBox>(details.window.get(), QStringLiteral("importQuestion"));
    // Answering No must leave every slot as it was.
    QTest::mouseClick(question->button(QMessageBox::No), Qt::LeftButton);
    QTRY_VERIFY(details.status().startsWith(QLatin1String("Nothing was imported")));
    QCOMPARE(details.slotColours(), SomeSlots);
}

void TestDetails::shorterFileLeavesOtherSlots()
{
    QFile file(path(QStringLiteral("three.gpl")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The reader has to get past CRLF line ends, a Columns line, a comment, a blank line, leading
    // and doubled spaces, and tab-separated names; three colour lines remain.
    file.write("GIMP Palette\r\nName: Three\r\nColumns: 3\r\n# a comment\r\n\r\n 12  34 56\tFirst one\r\n0 0 0\r\n255 255 255\tLast\r\n");
    file.close();
    Details details;
    details.storeSlots(SomeSlots);
    details.showColour(colour::White);
    QVERIFY(details.open());
    details.window->importFrom(file.fileName());
    auto *question = WaitForDialog<QMessageBox>(details.window.get(), QStringLiteral("importQuestion"));
    QVERIFY(question->text().contains(QLatin1String("slots 1 to 3")));
    QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
    QTRY_VERIFY(details.status().startsWith(QLatin1String("Stored 3 colours.")));
    QVERIFY(details.status().contains(QLatin1String("slots 4 to 11 keep their colours")));
    Slots expected = SomeSlots;
    expected[0] = Compose(12, 34, 56);
    expected[1] = colour::Black;
    expected[2] = colour::White;
    QCOMPARE(details.slotColours(), expected);
    // The contrast table follows the stored slots.
    QCOMPARE(details.table()->item(3, 2)->text(), QStringLiteral("21.00:1"));
}

// A palette as GIMP installs it: the first eleven colour lines become the slots.
void TestDetails::importsGimpsOwnPalette()
{
    QFile file(QStringLiteral("/usr/share/gimp/2.0/palettes/Blues.gpl"));
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("GIMP's palettes are missing: install Debian's gimp-data (scripts/packages.sh does)");
    Slots expected{};
    int found = 0;
    // A colour line starts with three whole numbers after optional spaces; the header and Name
    // lines start with letters and do not match.
    const QRegularExpression colourLine(QStringLiteral("^\\s*(\\d+)\\s+(\\d+)\\s+(\\d+)"));
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QRegularExpressionMatch match = colourLine.match(QString::fromUtf8(line));
        if (match.hasMatch() && found < colour::SlotCount)
            expected[std::size_t(found++)] = Compose(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    }
    // The file must have at least eleven colour lines, so that every slot gets filled.
    QCOMPARE(found, colour::SlotCount);
    Details details;
    details.storeSlots(SomeSlots);
    QVERIFY(details.open());
    details.window->importFrom(file.fileName());
    auto *question = WaitForDialog<QMessageBox>(details.window.get(), QStringLiteral("importQuestion"));
    QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
    QTRY_VERIFY(details.status().startsWith(QLatin1String("Stored 11 colours.")));
    QCOMPARE(details.slotColours(), expected);
}

void TestDetails::unreadableFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // An empty reason checks no reason text, only the common start and the file name.
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("text") << QByteArray("body { color: red }\n") << "";
    QTest::newRow("gpl without colours") << QByteArray("GIMP Palette\nName: None\n#\n") << "";
    // An Adobe swatch file cut short inside its first block.
    QByteArray ase("ASEF\x00\x01\x00\x00\x00\x00\x00\x01\x00\x01\x00\x00\x00\x30\x00\x05", 20);
    QTest::newRow("truncated ase") << ase << "";
    // The header's 13 bytes plus MaxPaletteFileSize more bytes put the file 13 bytes over the
    // limit.
    QTest::newRow("too large") << QByteArray("GIMP Palette\n") + QByteArray(qsizetype(colour::MaxPaletteFileSize), '#') << "larger than";
    QTest::newRow("missing") << QByteArray("missing") << "";
    QTest::newRow("folder") << QByteArray("folder") << "folder";
}

void TestDetails::unreadableFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString file = path(QStringLiteral("unreadable-") + QTest::currentDataTag());
    // The missing row names a path that is never created, and the folder row puts a directory at
    // the path.
    if (bytes == "missing") {
        file += QStringLiteral("-not-there");
    } else if (bytes == "folder") {
        QVERIFY(QDir().mkpath(file));
    } else {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    Details details;
    details.storeSlots(SomeSlots);
    QFile settings(SettingsFile());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The settings are read after storeSlots has written them and before the import, so the final
    // comparison shows that a failed import writes nothing.
    const QByteArray before = settings.readAll();
    settings.close();
    QVERIFY(details.open());
    details.window->importFrom(file);
    QVERIFY2(details.status().startsWith(QLatin1String("Nothing was imported: ")), qPrintable(details.status()));
    QVERIFY(details.status().contains(QFileInfo(file).fileName()));
    QVERIFY(details.status().contains(reason));
    // No question was asked: a file that cannot be read is turned away before the user is asked to
    // overwrite slots.
    QVERIFY(!details.window->findChild<QMessageBox *>(QStringLiteral("importQuestion")));
    QCOMPARE(details.slotColours(), SomeSlots);
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll(), before);
}

void TestDetails::escapeClosesAndPlaceIsRemembered_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("form text") << "formText_oklch";
    QTest::newRow("copy button") << "formCopy_hex";
    QTest::newRow("picked values") << "cbPickedValues";
    QTest::newRow("contrast table") << "contrastTable";
}

void TestDetails::escapeClosesAndPlaceIsRemembered()
{
    QFETCH(QString, focus);
    QPoint placed;
    {
        Details details;
        QVERIFY(details.open());
        details.window->move(140, 170);
        // A move may take effect only once the window system applies it, so the position is waited
        // for.
        QTRY_COMPARE(details.window->pos(), QPoint(140, 170));
        placed = details.window->pos();
        QWidget *control = details.control(focus);
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        // Escape must close the window whichever control holds focus, the table and the combo box
        // included.
        QTest::keyClick(control, Qt::Key_Escape);
        QTRY_VERIFY(!details.window->isVisible());
    }
    Details again;
    QVERIFY(again.open());
    QTRY_COMPARE(again.window->pos(), placed);
}

// The whole window on the screen, every row and column of the table without scrolling: one
// group above the other where the screen is high enough, side by side on a low one.
void TestDetails::fitsOnTheScreen()
{
    Details details;
    QVERIFY(details.open());
    QVERIFY(details.window->screen()->availableGeometry().contains(details.window->frameGeometry()));
    QTableWidget *table = details.table();
    // Header lengths no greater than the viewport mean that every column and row shows without
    // scrolling.
    QVERIFY(table->horizontalHeader()->length() <= table->viewport()->width());
    QVERIFY(table->verticalHeader()->length() <= table->viewport()->height());
    const QWidget *forms = details.control(QStringLiteral("formsPanel"));
    // The forms panel gets at least the height it asks for, so no form is squeezed.
    QVERIFY(forms->height() >= forms->sizeHint().height());
}

void TestDetails::keyboardReachesEveryControl()
{
    Details details;
    QVERIFY(details.open());
    QList<QWidget *> controls;
    // Counted are the widgets shown in the window that take Tab focus, that do not pass focus to a
    // proxy, and that are not direct children of a scroll area, such as the table's viewport.
    for (QWidget *widget : details.window->findChildren<QWidget *>())
        if (widget->isVisibleTo(details.window.get()) && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()
            && !qobject_cast<QAbstractScrollArea *>(widget->parentWidget()))
            controls << widget;
    // Each form's text and copy button, the choice of picked values, the table, three buttons.
    QCOMPARE(controls.size(), 2 * 11 + 5);
    for (QWidget *control : controls)
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName() + QStringLiteral(" has no accessible name")));
    // Tab goes round every control.
    QSet<QWidget *> reached;
    controls.first()->setFocus(Qt::TabFocusReason);
    // Pressing Tab twice as many times as there are controls lets the focus chain go round more
    // than once.
    for (int i = 0; i < 2 * controls.size(); ++i) {
        QWidget *focused = details.window->focusWidget();
        QVERIFY(focused);
        reached.insert(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    for (QWidget *control : controls)
        QVERIFY2(reached.contains(control), qPrintable(control->objectName() + QStringLiteral(" is never reached by Tab")));
}

void TestDetails::pickedValuesChoice()
{
    Details details;
    QSignalSpy chosen(details.window.get(), &details::DetailsWindow::srgbPickedChosen);
    // The choice is set before the window opens; setting it from code emits nothing, as the spy's
    // count of 0 checks.
    details.window->setSrgbPicked(false);
    QVERIFY(details.open());
    auto *choice = details.control<QComboBox>(QStringLiteral("cbPickedValues"));
    QCOMPARE(choice->currentText(), QStringLiteral("as on screen"));
    QCOMPARE(chosen.count(), 0);
    choice->setFocus(Qt::TabFocusReason);
    // Down on the focused combo box selects the next item, which must emit srgbPickedChosen once,
    // with true.
    QTest::keyClick(choice, Qt::Key_Down);
    QCOMPARE(choice->currentText(), QStringLiteral("sRGB through the monitor's profile"));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toBool(), true);
}

PICKER_GUI_TEST_MAIN(TestDetails)
// The first side with room for the whole window, in the order right, left, below, above; with
// none, the place on the screen that hides the least of the main window.
void TestDetails::placedBesideTheMainWindow_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");
    const QSize size(300, 400);
    // The screen's free area is 0,0 to 1279,1023; the gap between the windows is 8 pixels.
    QTest::newRow("right") << QRect(100, 100, 600, 500) << size << QPoint(708, 100);
    QTest::newRow("left") << QRect(500, 100, 600, 500) << size << QPoint(192, 100);
    // At y 800 the 400-high window would pass the screen's bottom, so it slides up to 1024 − 400 =
    // 624.
    QTest::newRow("right, slid up to stay on the screen") << QRect(100, 800, 600, 200) << size << QPoint(708, 624);
    // A main window 1100 wide at x 100 leaves neither side room for 300 plus the gap, so the
    // window goes below at 50 + 500 + 8 = 558. In the next row below would overflow, so it goes
    // above at 500 − 8 − 400 = 92.
    QTest::newRow("below") << QRect(100, 50, 1100, 500) << size << QPoint(100, 558);
    QTest::newRow("above") << QRect(100, 500, 1100, 500) << size << QPoint(100, 92);
    // Neither side has room for a window 1000 wide, so it goes below at y 558; x 990 would
    // overflow, so it slides to 1280 − 1000 = 280.
    QTest::newRow("below, slid left to stay on the screen") << QRect(990, 50, 289, 500) << QSize(1000, 300) << QPoint(280, 558);
    // A main window of 1100 x 700 leaves 179 pixels beside it and 324 above or below: the
    // least of it is hidden from the bottom edge of the screen.
    QTest::newRow("no room: least covered") << QRect(100, 100, 1100, 700) << size << QPoint(100, 624);
}

void TestDetails::placedBesideTheMainWindow()
{
    QFETCH(QRect, main);
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    const QRect available(0, 0, 1280, 1024);
    const QPoint placed = details::PlaceBeside(main, size, available);
    QCOMPARE(placed, expected);
    // Whatever the case, the placed window must lie wholly inside the free area.
    QVERIFY(available.contains(QRect(placed, size)));
}

#include "tst_details.moc"
