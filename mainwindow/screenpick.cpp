// Picking a colour from anywhere on the screen.

#include "frmcolorpicker.h"

#include "resources/pictures.h"
#include "screenpick/frmscreen.h"
#include "toolkit/busycursor.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

void frmColorPicker::btPickClick()
{
    if (PickFromScreen())
        btPick->setEnabled(false);
}

// Copies the screen while the pick window is still hidden, then covers the screen with the
// copy and brings this window back in front of it.
bool frmColorPicker::PickFromScreen()
{
    const toolkit::BusyCursor busy;
    const QImage copy = m_screenCapture ? m_screenCapture() : QImage();
    if (copy.isNull()) {
        qWarning("Cannot pick from the screen: this system does not let the program copy the screen");
        return false;
    }
    m_pickWindow = new frmScreen(copy, resources::PickCursor());
    connect(m_pickWindow, &frmScreen::colorHovered, this, &frmColorPicker::ShowColors);
    connect(m_pickWindow, &frmScreen::picked, this, &frmColorPicker::endPick);
    connect(m_pickWindow, &frmScreen::activated, this, [this] {
        show();
        raise();
        activateWindow();
    });
    // A window system that closes the pick window without a pick must not leave btPick dead.
    connect(m_pickWindow, &QObject::destroyed, btPick, [this] { btPick->setEnabled(true); });
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_pickWindow->showOver(screen ? screen->geometry() : QRect(QPoint(0, 0), copy.deviceIndependentSize().toSize()));
    return true;
}

void frmColorPicker::endPick(colour::LongColor picked)
{
    ShowColors(picked);
    btPick->setEnabled(true);
    if (m_pickWindow)
        m_pickWindow->close(); // deleted once its own mouse handling is over
}
