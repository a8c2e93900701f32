// Slots shared between running instances: each store writes its own slot, never one that
// another instance stored, and every instance shows what the others store.

#include "pickerfixture.h"
#include "testenvironment.h"

#include "state/slotstore.h"
#include "toolkit/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <list>

using colour::Compose;
using colour::LongColor;

namespace {

QSettings Stored()
{
    return QSettings(toolkit::SettingsApplication(), toolkit::SettingsApplication());
}

// Starts another instance and waits until its window has read the slots; false when it fails.
bool StartOtherInstance(QProcess &other, int slot, int count, LongColor last, int rounds = 1)
{
    other.start(QStringLiteral(SLOTSTORER),
                {QString::number(slot), QString::number(count), QString::number(last), QString::number(rounds)});
    if (!other.waitForStarted())
        return false;
    while (!other.canReadLine())
        if (!other.waitForReadyRead(30000))
            return false;
    return other.readLine() == "ready\n";
}

// Lets it store.
void Store(QProcess &other)
{
    other.write("go\n");
}

// Waits until it has stored a round; false when it does not.
bool RoundStored(QProcess &other)
{
    while (!other.canReadLine())
        if (!other.waitForReadyRead(30000))
            return false;
    return other.readLine() == "stored\n";
}

bool Finished(QProcess &other)
{
    return other.waitForFinished(120000) && other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0;
}

} // namespace

class TestSharedSlots : public QObject {
    Q_OBJECT

private slots:
    void storesOfTwoInstancesBothStay();
    void twoInstancesStoringAtOnceLoseNothing();
    void instancesStoringAtOnceFromNoFileLoseNothing_data();
    void instancesStoringAtOnceFromNoFileLoseNothing();
    void followsStoresFromBeforeTheSettingsFolderExists();
};

// A and B start with the same slots; A stores red in slot 4, then B stores green in slot 5:
// the file keeps both, and A shows B's slot soon after without a restart.
void TestSharedSlots::storesOfTwoInstancesBothStay()
{
    std::unique_ptr<frmColorPicker> a = StartPicker();
    QProcess b;
    QVERIFY(StartOtherInstance(b, 5, 1, Green));
    a->ShowColors(Red);
    Click(Control(a.get(), QStringLiteral("lbSlot4")), Qt::RightButton);
    Store(b);
    QVERIFY(Finished(b));

    QSettings stored = Stored();
    QCOMPARE(stored.value(QStringLiteral("Slots/Color4")).toString(), QString::number(Red));
    QCOMPARE(stored.value(QStringLiteral("Slots/Color5")).toString(), QString::number(Green));
    QTRY_COMPARE_WITH_TIMEOUT(Control<toolkit::ColorLabel>(a.get(), QStringLiteral("lbSlot5"))->backColor(), Green,
                              1000);

    // A's next store leaves B's slot as B stored it.
    a->ShowColors(Blue);
    Click(Control(a.get(), QStringLiteral("lbSlot6")), Qt::RightButton);
    QCOMPARE(Stored().value(QStringLiteral("Slots/Color5")).toString(), QString::number(Green));
    QCOMPARE(Stored().value(QStringLiteral("Slots/Color4")).toString(), QString::number(Red));
}

// Two instances storing into their own slots as fast as they can leave a file that holds
// every key, each instance's last colour in its slot.
void TestSharedSlots::twoInstancesStoringAtOnceLoseNothing()
{
    QProcess first;
    QProcess second;
    QVERIFY(StartOtherInstance(first, 2, 200, Compose(1, 2, 3)));
    QVERIFY(StartOtherInstance(second, 9, 200, Compose(7, 8, 9)));
    Store(first);
    Store(second);
    QVERIFY(Finished(first));
    QVERIFY(Finished(second));

    QSettings stored = Stored();
    QCOMPARE(stored.status(), QSettings::NoError);
    stored.beginGroup(QStringLiteral("Slots"));
    QCOMPARE(stored.childKeys().size(), 11);
    QCOMPARE(stored.value(QStringLiteral("Color2")).toString(), QString::number(Compose(1, 2, 3)));
    QCOMPARE(stored.value(QStringLiteral("Color9")).toString(), QString::number(Compose(7, 8, 9)));
}

void TestSharedSlots::instancesStoringAtOnceFromNoFileLoseNothing_data()
{
    QTest::addColumn<int>("instances");
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
}

// Instances that store at once into a settings store that does not exist yet, its folder
// included, round after round: every round ends with each instance's colour in its slot and
// every other slot white.
void TestSharedSlots::instancesStoringAtOnceFromNoFileLoseNothing()
{
    QFETCH(int, instances);
    const QString folder = QFileInfo(Stored().fileName()).absolutePath();
    constexpr int Rounds = 100;
    const auto slotOf = [](int instance) { return instance * 4; };
    const auto colorOf = [](int instance, int round) { return Compose(instance + 1, 0, 100) + round; };
    std::list<QProcess> others(instances);
    int instance = 0;
    for (QProcess &other : others) {
        QVERIFY(StartOtherInstance(other, slotOf(instance), 1, colorOf(instance, 0), Rounds));
        ++instance;
    }
    for (int round = 0; round < Rounds; ++round) {
        QVERIFY(QDir(folder).removeRecursively());
        for (QProcess &other : others)
            Store(other);
        for (QProcess &other : others)
            QVERIFY(RoundStored(other));

        QSettings stored = Stored();
        QCOMPARE(stored.status(), QSettings::NoError);
        stored.beginGroup(state::SlotSection());
        QCOMPARE(stored.childKeys().size(), state::SlotCount);
        QList<LongColor> expected(state::SlotCount, White);
        for (int i = 0; i < instances; ++i)
            expected[slotOf(i)] = colorOf(i, round);
        QList<LongColor> actual;
        for (int i = 0; i < state::SlotCount; ++i)
            actual.append(stored.value(state::SlotKey(i)).toInt());
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("round %1").arg(round)));
    }
    for (QProcess &other : others)
        QVERIFY(Finished(other));
}

// An instance started while the settings folder and its parent do not exist yet shows what
// another instance stores once it has made them.
void TestSharedSlots::followsStoresFromBeforeTheSettingsFolderExists()
{
    const QString parent = QFileInfo(QFileInfo(Stored().fileName()).absolutePath()).absolutePath();
    QVERIFY(QDir(parent).removeRecursively());
    std::unique_ptr<frmColorPicker> a = StartPicker();
    QVERIFY(!QFileInfo::exists(parent));
    QProcess b;
    QVERIFY(StartOtherInstance(b, 7, 1, Green));
    Store(b);
    QVERIFY(Finished(b));
    QTRY_COMPARE_WITH_TIMEOUT(Control<toolkit::ColorLabel>(a.get(), QStringLiteral("lbSlot7"))->backColor(), Green,
                              1000);
}

PICKER_GUI_TEST_MAIN(TestSharedSlots)
#include "tst_sharedslots.moc"
