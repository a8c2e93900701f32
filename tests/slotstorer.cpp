// Another running instance of the picker, for the slot-sharing tests: starts the window with
// the settings of the caller's environment and, for each line that arrives on its input, stores
// `count` colours into one slot by right-clicks, as fast as it can, the last being `last` in the
// first round, `last` + 1 in the second and so on; it answers "stored" after each round. It says
// "ready" on its output once its window has read the slots, and ends after `rounds` rounds.
// Usage: slotstorer SLOT COUNT LAST [ROUNDS]

#include "pickerfixture.h"

#include <QApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 4 && argc != 5)
        return 2;
    const int slot = QByteArray(argv[1]).toInt();
    const int count = QByteArray(argv[2]).toInt();
    const colour::LongColor last = QByteArray(argv[3]).toInt();
    const int rounds = argc == 5 ? QByteArray(argv[4]).toInt() : 1;
    frmColorPicker window;
    window.load();
    auto *label = window.findChild<toolkit::ColorLabel *>(Named("lbSlot", slot));
    if (!label)
        return 2;
    QFile input;
    QFile output;
    if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(stdout, QIODevice::WriteOnly))
        return 2;
    output.write("ready\n");
    output.flush();
    for (int round = 0; round < rounds; ++round) {
        // The first colour is shown before the signal comes, so that instances signalled
        // together store together.
        window.ShowColors((last + round + count - 1) & colour::White);
        input.readLine();
        for (int i = count - 1; i >= 0; --i) {
            window.ShowColors((last + round + i) & colour::White);
            QTest::mouseClick(label, Qt::RightButton);
        }
        output.write("stored\n");
        output.flush();
    }
    return label->backColor() == ((last + rounds - 1) & colour::White) ? 0 : 1;
}
