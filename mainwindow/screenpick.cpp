// Picking a colour from anywhere on the screen.

#include "frmcolorpicker.h"

#include "details/detailswindow.h"
#include "screenpick/monitorprofiles.h"
#include "screenpick/pickcolourspace.h"
#include "screenpick/screenpick.h"
#include "state/colourmodel.h"
#include "toolkit/failurenotice.h"
#include "toolkit/picturebox.h"

#include <QPushButton>
#include <QWindow>

void frmColorPicker::btPickClick()
{
    PickFromScreen();
}

// Copies the screen while the pick windows are still hidden, then covers every monitor with
// the copy and brings this window back in front of it (where the window system lets it).
// btPick stays disabled while the copy is made and while picking.
screenpick::ScreenPick &frmColorPicker::screenPick()
{
    if (!m_screenPick) {
        m_screenPick = new screenpick::ScreenPick(this);
        m_screenPick->setPointer(m_pickCursor);
        connect(m_screenPick, &screenpick::ScreenPick::hovered, this, &frmColorPicker::ShowColors);
        connect(m_screenPick, &screenpick::ScreenPick::picked, this, &frmColorPicker::endPick);
        connect(m_screenPick, &screenpick::ScreenPick::cancelled, this, &frmColorPicker::cancelPick);
        connect(m_screenPick, &screenpick::ScreenPick::failed, this, [this](const QString &reason) {
            btPick->setEnabled(true);
            m_failures->report(tr("The screen could not be copied, so no colour can be picked from it."), reason,
                               toolkit::FailureNotice::Repeat::EachTime);
        });
        // A monitor's colour profile that cannot be read: its colours count as sRGB.
        screenpick::MonitorProfiles &profiles = screenpick::SharedMonitorProfiles();
        const auto tell = [this](const QString &monitor, const QString &reason) {
            m_failures->report(tr("The colour profile of monitor %1 could not be read, so its colours are taken as sRGB.").arg(monitor),
                               reason);
        };
        connect(&profiles, &screenpick::MonitorProfiles::unreadable, this, tell);
        for (const auto &[monitor, reason] : profiles.unreadableProfiles())
            tell(monitor, reason);
    }
    return *m_screenPick;
}

bool frmColorPicker::PickFromScreen()
{
    screenpick::ScreenPick &pick = screenPick();
    pick.setCopyMethod(m_screenCapture);
    pick.setFrontWindow(windowHandle());
    QList<QWindow *> companions;
    if (m_details && m_details->isVisible())
        companions.append(m_details->windowHandle());
    pick.setCompanionWindows(companions);
    m_shownBeforePick = lbColor->backColor();
    m_currentBeforePick = m_colour->current();
    btPick->setEnabled(false);
    pick.start();
    return pick.isOpen() || pick.isCopying();
}

void frmColorPicker::endPick(colour::LongColor picked)
{
    ShowColors(picked);
    btPick->setEnabled(true);
}

// Escape: every view shows again what it showed before the pick, the current colour included.
void frmColorPicker::cancelPick()
{
    ShowColors(m_shownBeforePick);
    m_colour->setCurrent(m_currentBeforePick);
    btPick->setEnabled(true);
}

void frmColorPicker::closePick()
{
    delete m_screenPick;
    m_screenPick = nullptr;
}
