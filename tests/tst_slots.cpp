// The eleven memory slots: what they show at start-up, storing with a right or middle click,
// retrieving with a left click, and the settings file that keeps them between runs.

#include "pickerfixture.h"
#include "testenvironment.h"

#include "colour/longcolor.h"
#include "state/slotstore.h"
#include "toolkit/settingsstore.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QWindow>

#include <memory>

using colour::Compose;
using colour::LongColor;
using toolkit::ColorLabel;
using toolkit::PictureBox;

namespace {

using state::SlotCount;
const QString SlotToolTip = QStringLiteral("Right-click to remember, left-click to retrieve");

// "#123456" as a colour: red 0x12, green 0x34, blue 0x56.
constexpr LongColor Typed123456 = Compose(0x12, 0x34, 0x56);

ColorLabel *Slot(QWidget *window, int index)
{
    return Control<ColorLabel>(window, QStringLiteral("lbSlot%1").arg(index));
}

QList<LongColor> SlotColors(QWidget *window)
{
    QList<LongColor> colors;
    for (int i = 0; i < SlotCount; ++i)
        colors << Slot(window, i)->backColor();
    return colors;
}

QList<LongColor> AllWhite()
{
    return QList<LongColor>(SlotCount, White);
}

// The failure boxes the window shows.
QList<QMessageBox *> FailureNotices(const QWidget *window)
{
    return window->findChildren<QMessageBox *>(QStringLiteral("failureNotice"));
}

// Each notice's text and, on the next line, its informative text, oldest first.
QStringList NoticeTexts(const QWidget *window)
{
    QStringList texts;
    for (const QMessageBox *notice : FailureNotices(window))
        texts.append(notice->text() + QLatin1Char('\n') + notice->informativeText());
    return texts;
}

QString SettingsFileName()
{
    return toolkit::SettingsStore().fileName();
}

// The copies kept of damaged settings files, by name.
QStringList DamagedCopies()
{
    const QFileInfo file(SettingsFileName());
    return QDir(file.path()).entryList({file.fileName() + QStringLiteral(".bak*")}, QDir::Files, QDir::Name);
}

void RemoveSettingsFile()
{
    const QString name = SettingsFileName();
    for (const QString &copy : DamagedCopies())
        QFile::remove(QFileInfo(name).dir().filePath(copy));
    if (QFileInfo(name).isDir())
        QDir(name).removeRecursively();
    else
        QFile::remove(name);
}

// Puts a settings file in place as some earlier run or a damaged disk left it, dated long ago
// so that any rewrite shows in its time stamp; false when it cannot.
bool WriteSettingsFile(const QByteArray &contents)
{
    const QString name = SettingsFileName();
    if (!QDir().mkpath(QFileInfo(name).path()))
        return false;
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size()
        && file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QFileDevice::FileModificationTime);
}

QByteArray SettingsFileBytes()
{
    QFile file(SettingsFileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The keys and values of the [Slots] section of the settings file, as written on disk.
QMap<QString, QString> StoredSlots()
{
    QMap<QString, QString> stored;
    QFile file(SettingsFileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return stored;
    bool inSlots = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSlots = line == QLatin1String("[Slots]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inSlots && equals > 0)
            stored.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return stored;
}

QMap<QString, QString> Expected(const QList<LongColor> &colors)
{
    QMap<QString, QString> expected;
    for (int i = 0; i < colors.size(); ++i)
        expected.insert(QStringLiteral("Color%1").arg(i), QString::number(colors[i]));
    return expected;
}

} // namespace

class TestSlots : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunShowsWhiteAndWritesNothing();
    void storeWritesAllSlots_data();
    void storeWritesAllSlots();
    void storeTakesShownReducedColour();
    void leftClick_data();
    void leftClick();
    void leftClickRebuildsSquareWithGradientChosen_data();
    void leftClickRebuildsSquareWithGradientChosen();
    void damagedStoreLoadsWhite_data();
    void damagedStoreLoadsWhite();
    void unwritableStoreKeepsSlotsAndWarns();
    void damagedValuesCopiedOncePerState();
    void oneDamagedSlotIsNamedAlone();
    void unparseableFileCopiedOncePerState();

private:
    void restart();

    std::unique_ptr<frmColorPicker> m_window;
};

void TestSlots::init()
{
    RemoveSettingsFile();
}

void TestSlots::cleanup()
{
    QVERIFY(!QApplication::overrideCursor());
    m_window.reset();
    RemoveSettingsFile();
}

void TestSlots::restart()
{
    m_window.reset();
    m_window = StartPicker();
}

void TestSlots::firstRunShowsWhiteAndWritesNothing()
{
    restart();
    for (int i = 0; i < SlotCount; ++i) {
        ColorLabel *slot = Slot(m_window.get(), i);
        QCOMPARE(slot->backColor(), White);
        QCOMPARE(slot->text(), QStringLiteral(" "));
        QCOMPARE(slot->toolTip(), SlotToolTip);
        QCOMPARE(slot->grab().toImage().pixelColor(slot->rect().center()), QColor(Qt::white));
    }
    QVERIFY(!QFileInfo::exists(SettingsFileName()));
    m_window.reset();
    QVERIFY(!QFileInfo::exists(SettingsFileName()));
}

void TestSlots::storeWritesAllSlots_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("index");
    QTest::newRow("right click, first slot") << Qt::RightButton << Qt::KeyboardModifiers() << 0;
    QTest::newRow("middle click, last slot") << Qt::MiddleButton << Qt::KeyboardModifiers() << 10;
    QTest::newRow("right click with shift, middle slot")
        << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << 5;
}

// A store click keeps the shown colour in the slot and writes all eleven slots, white ones
// included; nothing else changes, and the next run shows the slot as stored.
void TestSlots::storeWritesAllSlots()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, index);
    restart();
    Enter(m_window.get(), "txCol1", QStringLiteral("#123456"));
    const LongColor current = m_window->currentColor();
    const QString decimal = Control<QLineEdit>(m_window.get(), QStringLiteral("txCol0"))->text();

    Click(Slot(m_window.get(), index), button, modifiers);

    QList<LongColor> expected = AllWhite();
    expected[index] = Typed123456;
    QCOMPARE(SlotColors(m_window.get()), expected);
    QCOMPARE(StoredSlots(), Expected(expected));
    QCOMPARE(ShownColor(m_window.get()), Typed123456);
    QCOMPARE(m_window->currentColor(), current);
    QCOMPARE(Control<QLineEdit>(m_window.get(), QStringLiteral("txCol0"))->text(), decimal);
    QVERIFY(ShowsPlainBackground(Control<PictureBox>(m_window.get(), QStringLiteral("lbColor"))));

    restart();
    QCOMPARE(SlotColors(m_window.get()), expected);
    QCOMPARE(ShownColor(m_window.get()), White);
    Click(Slot(m_window.get(), index));
    QCOMPARE(m_window->currentColor(), Typed123456);
    QCOMPARE(ShownColor(m_window.get()), Typed123456);
}

// Under the web-safe depth the slot keeps the colour as it is shown, reduced, and not the
// current colour: dark blue reduces to the blue already shown, so no slider moves and the
// current colour stays unreduced.
void TestSlots::storeTakesShownReducedColour()
{
    restart();
    Click(Control(m_window.get(), QStringLiteral("opModify2")));
    auto *named = Control<QComboBox>(m_window.get(), QStringLiteral("cbWeb"));
    named->setCurrentIndex(named->findText(QStringLiteral("navy")));
    named->setCurrentIndex(named->findText(QStringLiteral("darkblue")));
    const LongColor reduced = Compose(0, 0, 102);
    QCOMPARE(ShownColor(m_window.get()), reduced);
    QCOMPARE(m_window->currentColor(), Compose(0, 0, 139));

    Click(Slot(m_window.get(), 2), Qt::RightButton);
    QCOMPARE(Slot(m_window.get(), 2)->backColor(), reduced);
    QCOMPARE(StoredSlots().value(QStringLiteral("Color2")), QString::number(reduced));
    QCOMPARE(m_window->currentColor(), Compose(0, 0, 139));
}

void TestSlots::leftClick_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("strip");
    QTest::newRow("plain") << Qt::KeyboardModifiers() << false;
    QTest::newRow("shift draws a strip") << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("shift+ctrl") << (Qt::ShiftModifier | Qt::ControlModifier) << false;
    QTest::newRow("shift+alt") << (Qt::ShiftModifier | Qt::AltModifier) << false;
    QTest::newRow("ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("alt") << Qt::KeyboardModifiers(Qt::AltModifier) << false;
}

// A left click retrieves the slot's colour; with Shift alone it draws the strip from the
// current colour to it instead. Neither writes the store.
void TestSlots::leftClick()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, strip);
    QVERIFY(WriteSettingsFile(QByteArrayLiteral("[Slots]\nColor6=5649426\n")));
    const QByteArray stored = SettingsFileBytes();
    restart();
    QCOMPARE(Slot(m_window.get(), 6)->backColor(), Typed123456);
    Enter(m_window.get(), "txCol1", QStringLiteral("#FF8000"));
    const LongColor before = Compose(255, 128, 0);
    QCOMPARE(m_window->currentColor(), before);

    Click(Slot(m_window.get(), 6), Qt::LeftButton, modifiers);
    auto *lbColor = Control<PictureBox>(m_window.get(), QStringLiteral("lbColor"));
    QCOMPARE(ShownColor(m_window.get()), Typed123456);
    QCOMPARE(m_window->currentColor(), Typed123456);
    QCOMPARE(Slot(m_window.get(), 6)->backColor(), Typed123456);
    if (strip) {
        QCOMPARE(lbColor->point(QPointF(0, 5)), before);
        QCOMPARE(lbColor->point(QPointF(255, 10)), Typed123456);
    } else {
        QVERIFY(ShowsPlainBackground(lbColor));
    }
    QCOMPARE(SettingsFileBytes(), stored);
}

void TestSlots::leftClickRebuildsSquareWithGradientChosen_data()
{
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("panel closed") << false << Qt::KeyboardModifiers();
    QTest::newRow("panel closed, shift") << false << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("panel open") << true << Qt::KeyboardModifiers();
}

void TestSlots::leftClickRebuildsSquareWithGradientChosen()
{
    QFETCH(bool, panelOpen);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QVERIFY(WriteSettingsFile(QByteArrayLiteral("[Slots]\nColor6=5649426\n")));
    restart();
    auto *btPalette = Control(m_window.get(), QStringLiteral("btPalette"));
    Click(btPalette);
    Click(Control(m_window.get(), QStringLiteral("opPal0")));
    if (!panelOpen)
        Click(btPalette);
    QCOMPARE(m_window->Width(), panelOpen ? frmColorPicker::PanelOpenWidth : frmColorPicker::PanelClosedWidth);
    auto *pcMain = Control<PictureBox>(m_window.get(), QStringLiteral("pcMain"));
    QCOMPARE(pcMain->point(QPointF(255, 0)), White);

    Click(Slot(m_window.get(), 6), Qt::LeftButton, modifiers);
    QCOMPARE(pcMain->point(QPointF(255, 0)), Typed123456);
    QCOMPARE(pcMain->point(QPointF(255, 255)), colour::Black);
    QCOMPARE(pcMain->point(QPointF(0, 0)), White);
}

void TestSlots::damagedStoreLoadsWhite_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QList<LongColor>>("loaded");
    QTest::addColumn<bool>("unreadable"); // slot values that are no colour, or a file that cannot be parsed

    QList<LongColor> someKept = AllWhite();
    someKept[5] = 255;
    someKept[6] = 0;
    QTest::newRow("values that are no colour")
        << QByteArrayLiteral("[Slots]\nColor0=abc\nColor1=-5\nColor2=16777216\nColor3=12.5\nColor4=\n"
                             "Color5=255\nColor6=0\nColor7=16777215\nColor8=99999999999\nColor9=0x10\n"
                             "Color10=1e3\n")
        << someKept << true;
    static const char garbage[] = "\x00\xff\xfe\x01[[[\n=\n\\\\\\\n[Slots\nColor0\n==5\n\x7f\x80\x81\r\r\n]]]=[";
    QTest::newRow("garbage") << QByteArray(garbage, sizeof garbage - 1) << AllWhite() << true;
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0') << AllWhite() << true;
    QTest::newRow("another section") << QByteArrayLiteral("[Other]\nColor0=255\nColor1=0\n") << AllWhite() << false;
}

// A damaged store reads as white where it is damaged; start-up leaves the file as it is. The
// first store keeps a copy of the file beside it and says so once; it writes the stored slot
// and leaves the other values as they are.
void TestSlots::damagedStoreLoadsWhite()
{
    QFETCH(QByteArray, contents);
    QFETCH(QList<LongColor>, loaded);
    QFETCH(bool, unreadable);
    QVERIFY(WriteSettingsFile(contents));
    const QDateTime written = QFileInfo(SettingsFileName()).lastModified();

    restart();
    QCOMPARE(SlotColors(m_window.get()), loaded);
    restart();
    QCOMPARE(SlotColors(m_window.get()), loaded);
    QCOMPARE(SettingsFileBytes(), contents);
    QCOMPARE(QFileInfo(SettingsFileName()).lastModified(), written);
    // Told at start, before any store.
    QCOMPARE(FailureNotices(m_window.get()).size(), unreadable ? 1 : 0);

    if (unreadable)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
    Click(Slot(m_window.get(), 0), Qt::RightButton);
    Click(Slot(m_window.get(), 1), Qt::RightButton);
    QCOMPARE(FailureNotices(m_window.get()).size(), unreadable ? 2 : 0); // and where the copy is
    QCOMPARE(QFile::exists(SettingsFileName() + QStringLiteral(".bak")), unreadable);
    if (unreadable) {
        QFile copy(SettingsFileName() + QStringLiteral(".bak"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), contents);
    }
    QList<LongColor> stored = loaded;
    stored[0] = White;
    stored[1] = White;
    QCOMPARE(StoredSlots().value(QStringLiteral("Color0")), QStringLiteral("16777215"));
    QCOMPARE(StoredSlots().value(QStringLiteral("Color1")), QStringLiteral("16777215"));
    restart();
    QCOMPARE(SlotColors(m_window.get()), stored);
}

// When the settings file cannot be written (here a folder stands in its place, which stops
// root too) the slot still shows the stored colour and the window tells why, naming the file,
// once however often it fails. The next store that can be written saves every slot, that one
// included.
void TestSlots::unwritableStoreKeepsSlotsAndWarns()
{
    restart();
    Enter(m_window.get(), "txCol1", QStringLiteral("#123456"));
    const QString name = SettingsFileName();
    QVERIFY(QDir().mkpath(name));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(name)));
    Click(Slot(m_window.get(), 1), Qt::RightButton);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(name)));
    Click(Slot(m_window.get(), 1), Qt::RightButton);
    const QList<QMessageBox *> notices = FailureNotices(m_window.get());
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0]->informativeText().contains(name), qPrintable(notices[0]->informativeText()));
    QVERIFY(notices[0]->isVisible());
    QList<LongColor> expected = AllWhite();
    expected[1] = Typed123456;
    QCOMPARE(SlotColors(m_window.get()), expected);
    QCOMPARE(ShownColor(m_window.get()), Typed123456);
    QVERIFY(QFileInfo(name).isDir());

    QVERIFY(QDir(name).removeRecursively());
    Click(Control(m_window.get(), QStringLiteral("pcSmall3")));
    Click(Slot(m_window.get(), 2), Qt::MiddleButton);
    expected[2] = colour::Black;
    QCOMPARE(StoredSlots(), Expected(expected));
}

// A single damaged slot is told in the singular, at start, and again where its copy is kept
// once a store writes over the file.
void TestSlots::oneDamagedSlotIsNamedAlone()
{
    QVERIFY(WriteSettingsFile(QByteArrayLiteral("[Slots]\nColor2=abc\n")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Slot 3 held a value that could not be read.*left as it is")));
    restart();
    QCOMPARE(NoticeTexts(m_window.get()),
             QStringList{QStringLiteral("Slot 3 held a value that could not be read and shows white.\nThe settings file \"")
                         + SettingsFileName() + QStringLiteral("\" is left as it is. Before a slot is stored over it, a copy of it is kept beside it.")});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Slot 3 held a value that could not be read")));
    Click(Slot(m_window.get(), 0), Qt::RightButton);
    const QStringList told = NoticeTexts(m_window.get());
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[1].startsWith(QStringLiteral("Slot 3 held a value")) && told[1].endsWith(QStringLiteral(".conf.bak\".")),
             qPrintable(told[1]));
}

// Values that are no colour are copied once: later stores and later runs over the same damage,
// or over less of it once a damaged slot is stored over, keep no further copy; new damage does.
void TestSlots::damagedValuesCopiedOncePerState()
{
    const QByteArray damaged = QByteArrayLiteral("[Slots]\nColor3=abc\nColor4=#FF0000\nColor5=255\n");
    QVERIFY(WriteSettingsFile(damaged));
    const QRegularExpression told(QStringLiteral("Slots 4, 5 held values that could not be read"));

    restart();
    QTest::ignoreMessage(QtWarningMsg, told);
    Click(Slot(m_window.get(), 0), Qt::RightButton);
    Click(Slot(m_window.get(), 1), Qt::RightButton);
    QCOMPARE(DamagedCopies(), QStringList{QStringLiteral("ZorbelColorPicker.conf.bak")});
    QCOMPARE(FailureNotices(m_window.get()).size(), 2); // at start, and where the copy is

    // The next run is told again where the copy is, and keeps no second one.
    restart();
    QTest::ignoreMessage(QtWarningMsg, told);
    Click(Slot(m_window.get(), 2), Qt::RightButton);
    QCOMPARE(FailureNotices(m_window.get()).size(), 2);
    QVERIFY(NoticeTexts(m_window.get()).constLast().endsWith(QStringLiteral(".conf.bak\".")));
    Click(Slot(m_window.get(), 3), Qt::RightButton);
    QCOMPARE(DamagedCopies(), QStringList{QStringLiteral("ZorbelColorPicker.conf.bak")});

    // Damage that no copy holds yet is copied.
    QSettings(SettingsFileName(), QSettings::IniFormat).setValue(QStringLiteral("Slots/Color6"), QStringLiteral("x"));
    restart();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Slots 5, 7 held values")));
    Click(Slot(m_window.get(), 0), Qt::RightButton);
    QCOMPARE(DamagedCopies(), (QStringList{QStringLiteral("ZorbelColorPicker.conf.bak"), QStringLiteral("ZorbelColorPicker.conf.bak2")}));
    QFile copy(SettingsFileName() + QStringLiteral(".bak"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), damaged);
    QCOMPARE(StoredSlots().value(QStringLiteral("Color4")), QStringLiteral("#FF0000"));
}

// A file that cannot be parsed is copied before the first write over it; the same file again
// (here put back as it was) is not copied a second time.
void TestSlots::unparseableFileCopiedOncePerState()
{
    const QByteArray garbage("\x01\x02[[[\n=\n[Slots\n", 16);
    for (int run = 0; run < 2; ++run) {
        QVERIFY(WriteSettingsFile(garbage));
        restart();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings file could not be read")));
        Click(Slot(m_window.get(), run), Qt::RightButton);
        QCOMPARE(DamagedCopies(), QStringList{QStringLiteral("ZorbelColorPicker.conf.bak")});
        QCOMPARE(FailureNotices(m_window.get()).size(), 2); // at start, and where the copy is
        QCOMPARE(StoredSlots().value(QStringLiteral("Color%1").arg(run)), QStringLiteral("16777215"));
    }
    QFile copy(SettingsFileName() + QStringLiteral(".bak"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), garbage);
}

PICKER_GUI_TEST_MAIN(TestSlots)
#include "tst_slots.moc"
