// The colour model's rule for what becomes current, without a window: a moving slider makes
// the shown colour current, a named colour newly chosen in the list is shown once more.

#include "colour/longcolor.h"
#include "colour/tables.h"
#include "state/colourmodel.h"

#include <QSignalSpy>
#include <QTest>

using colour::Compose;
using colour::LongColor;

namespace {

int Entry(std::string_view name)
{
    for (std::size_t i = 1; i < colour::NamedColors.size(); ++i)
        if (colour::NamedColors[i].name == name)
            return int(i);
    return -1;
}

constexpr LongColor Red = Compose(255, 0, 0);

} // namespace

class TestColourModel : public QObject {
    Q_OBJECT

private slots:
    void show_data();
    void show();
    void sliderMoveMakesReducedColourCurrent();
    void listChoiceOfASharedColourSettlesOnItsFirstName();
};

void TestColourModel::show_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<LongColor>("before");  // shown first, with the model's start-up colour current
    QTest::addColumn<LongColor>("current"); // then assigned as current, or NoColor for none
    QTest::addColumn<LongColor>("color");   // then shown
    QTest::addColumn<LongColor>("shown");
    QTest::addColumn<LongColor>("currentAfter");
    QTest::addColumn<int>("entry");

    QTest::newRow("no colour changes nothing") << 1 << Red << colour::NoColor << LongColor(-1) << Red << Red << Entry("red");
    QTest::newRow("fourth byte dropped") << 1 << colour::White << colour::NoColor << LongColor(16777471) << Red << Red
                                         << Entry("red");
    QTest::newRow("moved sliders make it current") << 1 << colour::White << colour::Black << Compose(1, 2, 3)
                                                   << Compose(1, 2, 3) << Compose(1, 2, 3) << 0;
    QTest::newRow("reduced, and current") << 51 << colour::White << colour::NoColor << Compose(100, 100, 100)
                                          << Compose(51, 51, 51) << Compose(51, 51, 51) << 0;
    // Web safe, red shown: #FF0001 reduces to red, no slider moves, so 65791 stays current and
    // is no named colour.
    QTest::newRow("entry that moves no slider") << 51 << Red << LongColor(65791) << LongColor(65791) << Red
                                                << LongColor(65791) << 0;
    // Web safe, red shown, coral current: a colour that reduces to red moves no slider, the list
    // moves to "coral", and its choice shows coral, reduced, which moves the sliders.
    QTest::newRow("list shows the current colour again") << 51 << Red << Compose(255, 127, 80) << Compose(254, 1, 1)
                                                         << Compose(255, 102, 51) << Compose(255, 102, 51) << 0;
}

void TestColourModel::show()
{
    QFETCH(int, step);
    QFETCH(LongColor, before);
    QFETCH(LongColor, current);
    QFETCH(LongColor, color);
    QFETCH(LongColor, shown);
    QFETCH(LongColor, currentAfter);
    QFETCH(int, entry);

    state::ColourModel model;
    model.setDepthStep(step);
    model.show(before);
    if (current != colour::NoColor)
        model.setCurrent(current);
    QSignalSpy refreshes(&model, &state::ColourModel::shownChanged);
    model.show(color);
    QCOMPARE(model.shown(), shown);
    QCOMPARE(model.current(), currentAfter);
    QCOMPARE(model.namedEntry(), entry);
    QCOMPARE(refreshes.count(), color < 0 ? 0 : 1);
}

// Web safe, 51 shown: the user's arrow puts red at 52, which shows as 51 and makes 51 current.
void TestColourModel::sliderMoveMakesReducedColourCurrent()
{
    state::ColourModel model;
    model.setDepthStep(51);
    model.show(Compose(51, 0, 0));
    model.slidersMoved(Compose(52, 0, 0));
    QCOMPARE(model.shown(), Compose(51, 0, 0));
    QCOMPARE(model.current(), Compose(51, 0, 0));
}

// "cyan" shares its colour with "aqua", which the list finds first.
void TestColourModel::listChoiceOfASharedColourSettlesOnItsFirstName()
{
    state::ColourModel model;
    model.show(colour::White);
    QSignalSpy refreshes(&model, &state::ColourModel::shownChanged);
    model.namedEntryChosen(Entry("cyan"));
    QCOMPARE(model.shown(), Compose(0, 255, 255));
    QCOMPARE(model.current(), Compose(0, 255, 255));
    QCOMPARE(model.namedEntry(), Entry("aqua"));
    QCOMPARE(refreshes.count(), 1);
}

QTEST_GUILESS_MAIN(TestColourModel)
#include "tst_colourmodel.moc"
