/*
 * Starts the program. PrepareStart either returns an exit code, which main returns at once, or the
 * request to carry on with. The font configuration is then read on its own thread while the
 * QApplication connects to the display, the application's identity and the request's picking
 * options are set, and either the one-shot pick or the main window runs in the event loop.
 */
#include "fontconfiguration.h"
#include "image/filesizelimit.h"
#include "mainwindow/frmcolorpicker.h"
#include "oneshotpick.h"
#include "pickerconfig.h"
#include "resources/pictures.h"
#include "screenpick/screenpick.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const auto start = app::PrepareStart(argc, argv);
    if (!start)
        return start.error();

    std::jthread fontConfiguration = app::StartReadingFontConfiguration();
    // A file that outgrows the size limit fails to be written instead of ending the program.
    image::IgnoreFileSizeLimitSignal();
    QApplication application(argc, argv);
    // Joined before any text is laid out, so Qt does not read the configuration a second time.
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    QApplication::setApplicationName(QStringLiteral("ZorbelColorPicker"));
    QApplication::setApplicationVersion(QStringLiteral(PICKER_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(PICKER_APP_ID)); // the Wayland app id
    QApplication::setWindowIcon(resources::WindowIcon());
    app::ApplyColourSpace(*start);
    // An aperture of 0 means none was given, so the remembered one is kept.
    if (start->aperture)
        screenpick::ScreenPick::SetApertureForThisRun(start->aperture);
    if (start->action == app::Request::Action::Pick)
        return app::RunOneShotPick(start->format);

    frmColorPicker window;
    window.load();
    return QApplication::exec();
}
