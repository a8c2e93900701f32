#include "mainwindow/frmcolorpicker.h"
#include "pickerconfig.h"
#include "resources/pictures.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZorbelColorPicker"));
    QApplication::setApplicationVersion(QStringLiteral(PICKER_VERSION));
    QApplication::setWindowIcon(resources::WindowIcon());

    frmColorPicker window;
    window.load();
    return QApplication::exec();
}
