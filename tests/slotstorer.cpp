// Another running instance of the picker, for the slot-sharing tests: starts the window with
// the settings of the caller's environment and stores `count` colours into one slot by
// right-clicks, as fast as it can, the last being `last`. It says "ready" on its output once
// its window has read the slots, and stores when a line arrives on its input.
// Usage: slotstorer SLOT COUNT LAST

#include "pickerfixture.h"

#include <QApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const int slot = QByteArray(argv[1]).toInt();
    const int count = QByteArray(argv[2]).toInt();
    const colour::LongColor last = QByteArray(argv[3]).toInt();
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
    input.readLine();
    for (int i = count - 1; i >= 0; --i) {
        window.ShowColors((last + i) & colour::White);
        QTest::mouseClick(label, Qt::RightButton);
    }
    return label->backColor() == last ? 0 : 1;
}
