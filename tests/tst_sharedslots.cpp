// Slots shared between running instances: each store writes its own slot, never one that
// another instance stored, and every instance shows what the others store.

#include "pickerfixture.h"
#include "testenvironment.h"

#include <QProcess>
#include <QSettings>

using colour::Compose;
using colour::LongColor;

namespace {

QSettings Stored()
{
    return QSettings(QStringLiteral("ZorbelColorPicker"), QStringLiteral("ZorbelColorPicker"));
}

// Starts another instance and waits until its window has read the slots; false when it fails.
bool StartOtherInstance(QProcess &other, int slot, int count, LongColor last)
{
    other.start(QStringLiteral(SLOTSTORER), {QString::number(slot), QString::number(count), QString::number(last)});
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

PICKER_GUI_TEST_MAIN(TestSharedSlots)
#include "tst_sharedslots.moc"
