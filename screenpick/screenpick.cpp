#include "screenpick.h"

#include "loupe.h"
#include "pickwindow.h"
#include "portalscreenshot.h"
#include "toolkit/log.h"
#include "toolkit/qtcolor.h"
#include "toolkit/windowsettings.h"

#if PICKER_HAVE_XCB
#include "x11input.h"
#endif

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace screenpick {

#if !PICKER_HAVE_XCB
// Built without XCB: a stand-in that the pick never creates.
class X11Input : public QObject {
public:
    DevicePoint pointer() const { return {}; }
    quintptr windowUnderPointer() const { return 0; }
    void movePointerBy(int, int) {}
    void releaseKeyboard() {}
};
#endif

ScreenPick::ScreenPick(QObject *parent)
    : QObject(parent)
    , m_portalTimeout(PortalScreenshot::DefaultTimeout)
{
#if PICKER_HAVE_XCB
    if (const X11Connection x11 = QtX11Connection()) {
        m_x11 = std::make_unique<X11Input>(x11);
        connect(m_x11.get(), &X11Input::keyPressed, this, &ScreenPick::handleKey);
    }
#endif
    m_follow.setInterval(15);
    connect(&m_follow, &QTimer::timeout, this, &ScreenPick::followPointer);
}

ScreenPick::~ScreenPick()
{
    delete m_portal; // closes a running request
    if (m_x11)
        m_x11->releaseKeyboard();
    qDeleteAll(m_windows);
}

void ScreenPick::setCopyMethod(CopyMethod method)
{
    m_copyMethod = std::move(method);
}

void ScreenPick::setPortalTimeout(std::chrono::milliseconds timeout)
{
    m_portalTimeout = timeout;
}

void ScreenPick::setPointer(const QCursor &pointer)
{
    m_pointer = pointer;
}

void ScreenPick::setFrontWindow(QWindow *window)
{
    m_frontWindow = window;
}

QString ScreenPick::copyMethodUsed() const
{
    return m_copy ? m_copy->method() : QString();
}

void ScreenPick::start()
{
    if (isOpen() || isCopying())
        return;
    if (!m_copyMethod && PortalNeededHere()) {
        copyThroughPortal();
        return;
    }
    QString reason;
    {
        const toolkit::BusyCursor busy;
        m_monitors = DesktopMonitors();
        CopyResult copy = m_copyMethod ? m_copyMethod(m_monitors) : CopyDesktop(m_monitors);
        if (copy)
            m_copy = std::move(*copy);
        else
            reason = copy.error();
        if (m_copy)
            openWindows();
    }
    if (!m_copy) {
        qCWarning(lcPicker, "Cannot pick from the screen: %ls", qUtf16Printable(reason));
        emit failed(reason);
    }
}

void ScreenPick::copyThroughPortal()
{
    m_busy.emplace();
    m_portal = new PortalScreenshot(this);
    m_portal->setTimeout(m_portalTimeout);
    connect(m_portal, &PortalScreenshot::captured, this, &ScreenPick::portalCopied);
    connect(m_portal, &PortalScreenshot::failed, this, &ScreenPick::portalFailed);
    m_portal->start();
}

// May run inside the client's own signal, so the client goes once that is over; going, it
// closes a request still running.
void ScreenPick::endPortalRequest()
{
    if (m_portal) {
        m_portal->disconnect(this);
        m_portal->deleteLater();
        m_portal = nullptr;
    }
    m_busy.reset();
}

void ScreenPick::portalCopied(const QImage &desktop)
{
    endPortalRequest();
    // The monitors as they are now, which the pick windows go on; a screen may have gone.
    m_monitors = DesktopMonitors();
    m_copy = CopyFromDesktopImage(desktop, m_monitors, QStringLiteral("portal"));
    m_fullScreen = true;
    openWindows();
}

void ScreenPick::portalFailed(const QString &reason)
{
    endPortalRequest();
    qCWarning(lcPicker, "Cannot pick from the screen: %ls", qUtf16Printable(reason));
    emit failed(reason);
}

void ScreenPick::openWindows()
{
    m_conversion = PickConversion::ForCopy(m_copy->method());
    m_textForm = toolkit::CopyForm();
    for (const Monitor &monitor : std::as_const(m_monitors)) {
        auto *window = new PickWindow(monitor.screen, m_pointer);
        m_copy->showIn(*window, monitor);
        connect(window, &PickWindow::pointerMoved, this, [this](DevicePoint at) {
            m_seenPointer = at;
            showAtPointer();
        });
        connect(window, &PickWindow::pressed, this, [this](DevicePoint at) {
            m_seenPointer = at;
            pickAtPointer();
        });
        connect(window, &PickWindow::keyPressed, this, &ScreenPick::handleKey);
        connect(window, &PickWindow::closeRequested, this, &ScreenPick::cancel);
        if (!m_fullScreen) {
            connect(window, &PickWindow::activated, this, [this] {
                if (m_frontWindow) {
                    m_frontWindow->raise();
                    m_frontWindow->requestActivate();
                }
            });
        }
        m_windows.append(window);
        if (m_fullScreen)
            window->showFullScreen();
        else
            window->show();
    }
    if (m_fullScreen) {
        // Nothing stays in front; the first pick window asks for the keys.
        m_windows.first()->requestActivate();
    } else {
        m_loupe = std::make_unique<Loupe>();
        if (m_frontWindow) {
            m_frontWindow->raise();
            m_frontWindow->requestActivate();
        }
    }
    takeKeyboard(20);
    if (m_x11)
        m_follow.start();
}

// A window manager maps the window a moment later; until then the keyboard cannot go to it.
void ScreenPick::takeKeyboard(int triesLeft)
{
#if PICKER_HAVE_XCB
    if (!m_x11 || !isOpen() || m_x11->hasKeyboard())
        return;
    const auto grabbed = m_x11->grabKeyboard(m_windows.first()->winId());
    if (grabbed)
        return;
    if (triesLeft > 0)
        QTimer::singleShot(50, this, [this, triesLeft] { takeKeyboard(triesLeft - 1); });
    else
        qCWarning(lcPicker, "The pick works without its keys: %ls", qUtf16Printable(grabbed.error()));
#else
    Q_UNUSED(triesLeft);
#endif
}

const Monitor *ScreenPick::monitorAt(DevicePoint point) const
{
    for (const Monitor &monitor : m_monitors)
        if (monitor.deviceArea.contains(point.x, point.y))
            return &monitor;
    return nullptr;
}

DevicePoint ScreenPick::pointerPosition() const
{
    if (m_x11)
        return m_x11->pointer();
    if (m_seenPointer)
        return *m_seenPointer;
    const QPoint logical = QCursor::pos();
    const QScreen *screen = QGuiApplication::screenAt(logical);
    if (!screen)
        return {logical.x(), logical.y()};
    const QPoint origin = screen->geometry().topLeft();
    const qreal scale = screen->devicePixelRatio();
    return {DeviceFromLogical(logical.x(), origin.x(), scale), DeviceFromLogical(logical.y(), origin.y(), scale)};
}

void ScreenPick::showAtPointer()
{
    if (!isOpen())
        return;
    const DevicePoint hotSpot = pointerPosition();
    m_shownAt = hotSpot;
    const Monitor *monitor = monitorAt(hotSpot);
    const LoupeLayout layout = LoupeLayoutFor(monitor ? monitor->scale : 1);
    const int half = layout.cells / 2;
    const QImage cells = m_copy->pixels(QRect(hotSpot.x - half, hotSpot.y - half, layout.cells, layout.cells));
    const QRgb centre = cells.pixel(half, half);
    const PickedColor centreColor = m_conversion.colorAt(qAlpha(centre) ? toolkit::FromQColor(QColor(centre)) : colour::NoColor,
                                                         QPoint(hotSpot.x, hotSpot.y));
    if (m_fullScreen) {
        for (qsizetype i = 0; i < m_windows.size(); ++i) {
            const Monitor &shownOn = m_monitors.at(i);
            if (monitor != &shownOn) {
                m_windows.at(i)->hideLoupe();
                continue;
            }
            const QRect area = shownOn.deviceArea;
            const DevicePoint corner = LoupePosition(hotSpot, layout.width(), layout.height(),
                                                     {area.x(), area.y(), area.width(), area.height()}, Loupe::Gap(shownOn.scale));
            m_windows.at(i)->showLoupe(cells, hotSpot, layout, QPoint(corner.x - area.x(), corner.y - area.y()),
                                       LoupeColourLines(centreColor, m_textForm));
        }
    } else if (monitor) {
        m_loupe->setColourLines(LoupeColourLines(centreColor, m_textForm));
        m_loupe->showAround(cells, hotSpot, monitor->deviceArea, monitor->scale);
    }
    emit hovered(m_conversion.reported(centreColor));
}

void ScreenPick::followPointer()
{
    const quintptr under = m_x11->windowUnderPointer();
    // The loupe lets the pointer through to the copy beneath it.
    const bool overLoupe = m_loupe && m_loupe->windowHandle() && m_loupe->windowHandle()->winId() == under;
    const bool overCopy = overLoupe || std::any_of(m_windows.cbegin(), m_windows.cend(), [under](const PickWindow *window) {
                              return window->winId() == under;
                          });
    if (overCopy && !(pointerPosition() == m_shownAt))
        showAtPointer();
}

void ScreenPick::pickAtPointer()
{
    if (!isOpen())
        return;
    const DevicePoint hotSpot = pointerPosition();
    const QPoint at(hotSpot.x, hotSpot.y);
    const PickedColor color = m_conversion.colorAt(m_copy->colorAt(at), at);
    close();
    if (m_conversion.reportsClipped(color))
        emit pickedClipped(color.screen);
    emit picked(m_conversion.reported(color));
}

void ScreenPick::cancel()
{
    if (isCopying()) {
        endPortalRequest();
        emit cancelled();
        return;
    }
    if (!isOpen())
        return;
    close();
    emit cancelled();
}

void ScreenPick::movePointerBy(int dx, int dy)
{
    if (!isOpen())
        return;
    if (m_x11) {
        m_x11->movePointerBy(dx, dy);
    } else if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // A Wayland client cannot move the pointer.
        return;
    } else {
        // Without the X server only logical positions can be set; the nearest one will do.
        const DevicePoint to{pointerPosition().x + dx, pointerPosition().y + dy};
        const Monitor *monitor = monitorAt(to);
        const QPoint origin = monitor ? monitor->deviceArea.topLeft() : QPoint();
        const qreal scale = monitor ? monitor->scale : 1;
        QCursor::setPos(QPoint(int(LogicalFromDevice(to.x, origin.x(), scale)),
                               int(LogicalFromDevice(to.y, origin.y(), scale))));
        m_seenPointer = to;
    }
    showAtPointer();
}

void ScreenPick::handleKey(PickKey key, bool shift)
{
    const KeyAction action = ActionForKey(key, shift);
    switch (action.kind) {
    case KeyAction::Nudge:
        movePointerBy(action.dx, action.dy);
        break;
    case KeyAction::Pick:
        pickAtPointer();
        break;
    case KeyAction::Cancel:
        cancel();
        break;
    case KeyAction::None:
        break;
    }
}

// Runs inside the handlers of the pick windows, so they go once those are over.
void ScreenPick::close()
{
    m_follow.stop();
    m_shownAt = {-1, -1};
    if (m_x11)
        m_x11->releaseKeyboard();
    for (PickWindow *window : std::as_const(m_windows)) {
        window->disconnect(this);
        window->hide();
        window->deleteLater();
    }
    m_windows.clear();
    if (m_loupe) {
        m_loupe->hide();
        m_loupe.release()->deleteLater();
    }
    m_copy.reset();
    m_monitors.clear();
    m_fullScreen = false;
    m_seenPointer.reset();
}

} // namespace screenpick
