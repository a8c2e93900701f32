/*
 * Runs --pick with one ScreenPick. Its signals are each connected to a handler: a pick prints the
 * colour and sets the exit code, a clipped pick only writes a note on stderr, a cancel or a
 * failure ends the run, and every handler except the clipped note quits the event loop.
 */
#include "oneshotpick.h"

#include "commandline.h"
#include "resources/pictures.h"
#include "screenpick/screenpick.h"
#include "startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace app {

int RunOneShotPick(OutputFormat format)
{
    // Starts as ExitNothingPicked so that a cancel, whose handler only quits, leaves that code in
    // place.
    int exitCode = ExitNothingPicked;
    screenpick::ScreenPick pick;
    pick.setPointer(resources::PickCursor());
    // exitCode is captured by reference; it and pick both outlive the event loop that runs the
    // handlers. format is captured by value.
    QObject::connect(&pick, &screenpick::ScreenPick::picked, &pick, [&exitCode, format](colour::LongColor picked) {
        const bool printed = PrintOutput(QString::fromStdString(PrintedColor(picked, format)) + u'\n',
                                         QCoreApplication::translate("OneShotPick", "the picked colour could not be printed"));
        exitCode = printed ? ExitSuccess : ExitNoOutput;
        QCoreApplication::quit();
    });
    // Standard output keeps the colour alone.
    QObject::connect(&pick, &screenpick::ScreenPick::pickedClipped, &pick, [](colour::LongColor screen) {
        // The note goes to stderr, prefixed with the program's file name, so that the printed
        // colour stays alone on standard output.
        std::fputs((QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                    + QCoreApplication::translate("OneShotPick", ": %1 on the screen lies outside sRGB; its sRGB value is clipped.\n")
                          .arg(QString::fromStdString(colour::HexText(screen))))
                       .toLocal8Bit()
                       .constData(),
                   stderr);
        std::fflush(stderr);
    });
    QObject::connect(&pick, &screenpick::ScreenPick::cancelled, &pick, [] { QCoreApplication::quit(); });
    // Sets the exit code before the modal message box, then quits once the box is closed.
    QObject::connect(&pick, &screenpick::ScreenPick::failed, &pick, [&exitCode](const QString &reason) {
        exitCode = ExitNoScreenCopy;
        QMessageBox::critical(nullptr, QCoreApplication::translate("OneShotPick", "Zorbel Color Picker"),
                              QCoreApplication::translate("OneShotPick", "Cannot pick a colour: the screen could not be copied.\n\n%1")
                                  .arg(reason));
        QCoreApplication::quit();
    });
    pick.start();
    // When start() leaves the pick neither open nor copying, the event loop is not entered and the
    // exit code set so far is returned.
    if (!pick.isOpen() && !pick.isCopying())
        return exitCode;
    QApplication::exec();
    return exitCode;
}

} // namespace app
