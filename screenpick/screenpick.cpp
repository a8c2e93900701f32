#include "screenpick.h"

#include "loupe.h"
#include "pickwindow.h"
#include "toolkit/busycursor.h"
#include "toolkit/log.h"
#include "toolkit/qtcolor.h"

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
    , m_copyMethod(CopyDesktop)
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
    if (m_x11)
        m_x11->releaseKeyboard();
    qDeleteAll(m_windows);
}

void ScreenPick::setCopyMethod(CopyMethod method)
{
    m_copyMethod = std::move(method);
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
    if (isOpen())
        return;
    QString reason;
    {
        const toolkit::BusyCursor busy;
        m_monitors = DesktopMonitors();
        CopyResult copy = m_copyMethod ? m_copyMethod(m_monitors)
                                       : CopyResult(QCoreApplication::translate("screenpick", "There is no way to copy the screen."));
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

void ScreenPick::openWindows()
{
    for (const Monitor &monitor : std::as_const(m_monitors)) {
        auto *window = new PickWindow(monitor.screen, m_pointer);
        m_copy->showIn(*window, monitor);
        connect(window, &PickWindow::pointerMoved, this, &ScreenPick::showAtPointer);
        connect(window, &PickWindow::pressed, this, &ScreenPick::pickAtPointer);
        connect(window, &PickWindow::keyPressed, this, &ScreenPick::handleKey);
        connect(window, &PickWindow::closeRequested, this, &ScreenPick::cancel);
        connect(window, &PickWindow::activated, this, [this] {
            if (m_frontWindow) {
                m_frontWindow->raise();
                m_frontWindow->requestActivate();
            }
        });
        m_windows.append(window);
        window->show();
    }
    m_loupe = std::make_unique<Loupe>();
    if (m_frontWindow) {
        m_frontWindow->raise();
        m_frontWindow->requestActivate();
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
    if (monitor)
        m_loupe->showAround(cells, hotSpot, monitor->deviceArea, monitor->scale);
    emit hovered(qAlpha(centre) ? toolkit::FromQColor(QColor(centre)) : colour::NoColor);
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
    const colour::LongColor color = m_copy->colorAt(QPoint(hotSpot.x, hotSpot.y));
    close();
    emit picked(color);
}

void ScreenPick::cancel()
{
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
    } else {
        // Without the X server only logical positions can be set; the nearest one will do.
        const DevicePoint to{pointerPosition().x + dx, pointerPosition().y + dy};
        const Monitor *monitor = monitorAt(to);
        const QPoint origin = monitor ? monitor->deviceArea.topLeft() : QPoint();
        const qreal scale = monitor ? monitor->scale : 1;
        QCursor::setPos(QPoint(int(LogicalFromDevice(to.x, origin.x(), scale)),
                               int(LogicalFromDevice(to.y, origin.y(), scale))));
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
}

} // namespace screenpick
