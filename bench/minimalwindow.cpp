// The yardstick for the program's start-up: the minimal Qt Widgets program, Qt's own "Hello
// world" (a push button shown at its natural size, for which it loads the fonts).

#include <QApplication>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QPushButton hello(QStringLiteral("Hello world!"));
    hello.show();
    return QApplication::exec();
}
