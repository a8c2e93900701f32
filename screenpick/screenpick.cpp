/*
 * Runs one colour pick, from copying the desktop to reporting a colour. start() reads the zoom and
 * aperture and then either copies the desktop at once or asks the portal, whose answer arrives
 * later in portalCopied or portalFailed. openWindows covers each monitor with a PickWindow and
 * routes its presses, keys, wheel and close requests into the same handlers that the public
 * methods use. Every move reaches showAtHotSpot, which reads a square of the copy, averages the
 * aperture and updates the loupe and hovered. pickAtPointer and cancel end through close(), which
 * deletes the windows later and resets the state that isOpen() and isCopying() test.
 */
#include "screenpick.h"

#include "loupe.h"
#include "pickwindow.h"
#include "portalscreenshot.h"
#include "toolkit/log.h"
#include "toolkit/qtcolor.h"
#include "toolkit/settingsstore.h"
#include "toolkit/windowsettings.h"

#if PICKER_HAVE_XCB
#include "x11input.h"
#endif

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace screenpick {

#if !PICKER_HAVE_XCB
// Built without XCB: a stand-in that the pick never creates.
class X11Input : public QObject {
public:
    DevicePoint pointer() const { return {}; }
    void movePointerBy(int, int) {}
    void releaseKeyboard() {}
    void followPointerOver(const QList<QWindow *> &) {}
};
#endif

namespace {

// Where the settings keep the loupe's zoom and the aperture.
const QString SettingsSection = QStringLiteral("Pick");
const QString ZoomKey = QStringLiteral("Zoom");
const QString ApertureKey = QStringLiteral("Aperture");

// A function-local static, shared by every ScreenPick in the process. It is empty until
// SetApertureForThisRun gets a valid side, and setAperture empties it again.
std::optional<int> &ApertureForThisRun()
{
    static std::optional<int> side;
    return side;
}

} // namespace

ScreenPick::ScreenPick(QObject *parent)
    : QObject(parent)
    , m_portalTimeout(PortalScreenshot::DefaultTimeout)
{
#if PICKER_HAVE_XCB
    // The X11 input is created only when Qt has an X11 connection. A null m_x11 selects the other
    // paths for the pointer, the keys and the keyboard grab.
    if (const X11Connection x11 = QtX11Connection()) {
        m_x11 = std::make_unique<X11Input>(x11);
        connect(m_x11.get(), &X11Input::keyPressed, this, &ScreenPick::handleKey);
        connect(m_x11.get(), &X11Input::pointerMoved, this, &ScreenPick::pointerSeenAt);
    }
#endif
}

ScreenPick::~ScreenPick()
{
    // Releases a grab and restores the caret even when the object goes while a pick is still open.
    if (m_x11)
        m_x11->releaseKeyboard();
    restoreCaretBlink();
}

// A text field's caret blinks by a timer that wakes the program twice a second; while a pick
// is open no field takes typing, so the caret stands still and an open pick costs no CPU at rest.
void ScreenPick::stopCaretBlink()
{
    // Without this guard, a second call would save the flash time of 0 that the first call set.
    if (m_caretFlashTime)
        return;
    m_caretFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void ScreenPick::restoreCaretBlink()
{
    if (!m_caretFlashTime)
        return;
    QGuiApplication::styleHints()->setCursorFlashTime(*m_caretFlashTime);
    m_caretFlashTime.reset();
}

void ScreenPick::SetApertureForThisRun(int side)
{
    // An invalid side is ignored, and the earlier value stays.
    if (IsAperture(side))
        ApertureForThisRun() = side;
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

void ScreenPick::setCompanionWindows(const QList<QWindow *> &windows)
{
    // Held as QPointers, so a companion destroyed elsewhere reads as null and is skipped.
    m_companions.clear();
    for (QWindow *window : windows)
        m_companions.append(window);
}

// The companions first, so that the front window ends on top and keeps the keys.
void ScreenPick::bringFrontWindowsForward()
{
    for (const QPointer<QWindow> &companion : std::as_const(m_companions))
        if (companion)
            companion->raise();
    if (m_frontWindow) {
        m_frontWindow->raise();
        m_frontWindow->requestActivate();
    }
}

QString ScreenPick::copyMethodUsed() const
{
    return m_copy ? m_copy->method() : QString();
}

void ScreenPick::start()
{
    // Calls are ignored while a pick is open or a portal answer is pending.
    if (isOpen() || isCopying())
        return;
    const toolkit::SettingsStore settings;
    m_zoom = ZoomFromText(settings.read(SettingsSection, ZoomKey, QString()).toStdString(), DefaultZoom);
    // The aperture set for this run wins over the one kept in the settings.
    m_aperture = ApertureForThisRun().value_or(
        ApertureFromText(settings.read(SettingsSection, ApertureKey, QString()).toStdString(), DefaultAperture));
    // A copy method that was set explicitly bypasses the portal.
    if (!m_copyMethod && PortalNeededHere()) {
        copyThroughPortal();
        return;
    }
    QString reason;
    {
        // The busy pointer is scoped to the copy and the opening of the windows, so it is gone
        // before failed is emitted.
        const toolkit::BusyCursor busy;
        const QList<Monitor> monitors = DesktopMonitors();
        CopyResult copy = m_copyMethod ? m_copyMethod(monitors) : CopyDesktop(monitors);
        if (copy)
            m_copy = std::move(*copy);
        else
            reason = copy.error();
        if (m_copy)
            openWindows(monitors);
    }
    if (!m_copy) {
        qCWarning(lcPicker, "Cannot pick from the screen: %ls", qUtf16Printable(reason));
        emit failed(reason);
    }
}

void ScreenPick::copyThroughPortal()
{
    // m_busy keeps the busy pointer up until endPortalRequest resets it.
    m_busy.emplace();
    m_portal = std::make_unique<PortalScreenshot>();
    m_portal->setTimeout(m_portalTimeout);
    connect(m_portal.get(), &PortalScreenshot::captured, this, &ScreenPick::portalCopied);
    connect(m_portal.get(), &PortalScreenshot::failed, this, &ScreenPick::portalFailed);
    m_portal->start();
}

// May run inside the client's own signal, so the client goes once that is over; going, it
// closes a request still running.
void ScreenPick::endPortalRequest()
{
    if (m_portal) {
        // Disconnecting first keeps a late signal from the portal out of the handlers. deleteLater
        // avoids deleting the client inside its own signal.
        m_portal->disconnect(this);
        m_portal.release()->deleteLater();
    }
    m_busy.reset();
}

void ScreenPick::portalCopied(const QImage &desktop)
{
    endPortalRequest();
    // The monitors as they are now, which the pick windows go on; a screen may have gone.
    const QList<Monitor> monitors = DesktopMonitors();
    m_copy = CopyFromDesktopImage(desktop, monitors, QStringLiteral("portal"));
    // Set before openWindows, which reads it to choose full-screen windows and the loupe drawn
    // inside them.
    m_fullScreen = true;
    openWindows(monitors);
}

void ScreenPick::portalFailed(const QString &reason)
{
    endPortalRequest();
    qCWarning(lcPicker, "Cannot pick from the screen: %ls", qUtf16Printable(reason));
    emit failed(reason);
}

void ScreenPick::openWindows(const QList<Monitor> &monitors)
{
    // The colour conversion depends on how the copy was made.
    m_conversion = PickConversion::ForCopy(m_copy->method());
    m_textForm = toolkit::CopyForm();
    for (const Monitor &monitor : monitors) {
        auto window = std::make_unique<PickWindow>(monitor.screen, m_pointer);
        m_copy->showIn(*window, monitor);
        // On X11 the server's own events tell every device pixel the pointer reaches.
        if (!m_x11)
            connect(window.get(), &PickWindow::pointerMoved, this, &ScreenPick::pointerSeenAt);
        // A press records where it happened and drops the keys' hot spot, so the pick reads the
        // pixel that was clicked.
        connect(window.get(), &PickWindow::pressed, this, [this](DevicePoint at) {
            m_seenPointer = at;
            m_keyHotSpot.reset();
            pickAtPointer();
        });
        connect(window.get(), &PickWindow::keyPressed, this, &ScreenPick::handleKey);
        connect(window.get(), &PickWindow::wheelTurned, this, &ScreenPick::zoomBy);
        connect(window.get(), &PickWindow::closeRequested, this, &ScreenPick::cancel);
        // Only outside full screen is the front window brought back whenever a pick window becomes
        // active.
        if (!m_fullScreen) {
            connect(window.get(), &PickWindow::activated, this, &ScreenPick::bringFrontWindowsForward);
        }
        if (m_fullScreen)
            window->showFullScreen();
        else
            window->show();
        // isOpen() becomes true with the first window stored here.
        m_covers.push_back({monitor, std::move(window)});
    }
    if (m_fullScreen) {
        // Nothing stays in front; the first pick window asks for the keys.
        m_covers.front().window->requestActivate();
    } else {
        m_loupe = std::make_unique<Loupe>();
        bringFrontWindowsForward();
    }
    stopCaretBlink();
    followPointer();
    // Up to 20 retries, 50 ms apart, give the window manager about a second to map the window.
    takeKeyboard(20);
}

// The X server reports the pointer's moves over the pick windows, and over the loupe, to which
// it may send them although the loupe lets clicks through; the loupe has its window once shown.
void ScreenPick::followPointer()
{
    if (!m_x11)
        return;
    QList<QWindow *> windows;
    for (const Cover &cover : m_covers)
        windows.append(cover.window.get());
    // The loupe's window handle exists only once the loupe is shown, so showAtHotSpot calls
    // followPointer again on the loupe's first show.
    if (m_loupe && m_loupe->windowHandle())
        windows.append(m_loupe->windowHandle());
    m_x11->followPointerOver(windows);
}

// A window manager maps the window a moment later; until then the keyboard cannot go to it.
void ScreenPick::takeKeyboard(int triesLeft)
{
#if PICKER_HAVE_XCB
    // Stops retrying once there is no X11 input, the pick has closed meanwhile, or the keyboard is
    // already held.
    if (!m_x11 || !isOpen() || m_x11->hasKeyboard())
        return;
    const auto grabbed = m_x11->grabKeyboard(m_covers.front().window->winId());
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

const ScreenPick::Cover *ScreenPick::coverAt(DevicePoint point) const
{
    // Returns the first cover whose area contains the point, or null for a point off every
    // monitor.
    for (const Cover &cover : m_covers)
        if (cover.monitor.deviceArea.contains(point.x, point.y))
            return &cover;
    return nullptr;
}

DevicePoint ScreenPick::pointerPosition() const
{
    // The order of precedence is the X server's pointer, then where a pick window last saw it,
    // then Qt's logical position converted to device pixels at the scale of the screen under it.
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

DevicePoint ScreenPick::hotSpot() const
{
    return m_keyHotSpot ? *m_keyHotSpot : pointerPosition();
}

bool ScreenPick::keysMoveOwnHotSpot() const
{
    return !m_x11 && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The pointer moved over a pick window: it takes the hot spot back from the keys.
void ScreenPick::pointerSeenAt(DevicePoint at)
{
    m_seenPointer = at;
    m_keyHotSpot.reset();
    // Redraws only when the point differs from the one last shown.
    if (!(at == m_shownAt))
        showAtHotSpot();
}

colour::LongColor ScreenPick::apertureColor(const QImage &square) const
{
    // The aperture is centred on the square's middle. For an aperture of 5, half is 2, and x and y
    // each run from middle−2 to middle+2, which is 25 pixels. Pixels outside the square, or
    // transparent ones off every monitor, go in as NoColor.
    const int middle = square.width() / 2;
    const int half = m_aperture / 2;
    std::vector<colour::LongColor> colors;
    colors.reserve(std::size_t(m_aperture * m_aperture));
    for (int y = middle - half; y <= middle + half; ++y) {
        for (int x = middle - half; x <= middle + half; ++x) {
            const QRgb pixel = square.valid(x, y) ? square.pixel(x, y) : 0;
            colors.push_back(qAlpha(pixel) ? toolkit::FromQColor(QColor(pixel)) : colour::NoColor);
        }
    }
    return MeanColor(colors);
}

void ScreenPick::showAtHotSpot()
{
    if (!isOpen())
        return;
    const DevicePoint at = hotSpot();
    m_shownAt = at;
    const Cover *cover = coverAt(at);
    const LoupeLayout layout = LoupeLayoutFor(cover ? cover->monitor.scale : 1, m_zoom);
    // One read of the copy serves the loupe's cells and the aperture.
    const int side = std::max(layout.cells, m_aperture);
    const QImage square = m_copy->pixels(QRect(at.x - side / 2, at.y - side / 2, side, side));
    const int inset = (side - layout.cells) / 2;
    LoupeFace face;
    face.cells = square.copy(inset, inset, layout.cells, layout.cells);
    face.hotSpot = at;
    face.layout = layout;
    face.aperture = m_aperture;
    face.color = apertureColor(square);
    const bool crosshair = m_keyHotSpot.has_value();
    const PickedColor shown = m_conversion.colorAt(face.color, QPoint(at.x, at.y));
    face.colourLines = LoupeColourLines(shown, m_textForm);
    // A line more for each colour line past the first.
    face.layout.textHeight += std::max<int>(0, int(face.colourLines.size()) - 1) * layout.textHeight / 2;
    if (m_fullScreen) {
        for (const Cover &each : m_covers) {
            // Only the window of the monitor under the hot spot draws the loupe. A hot spot off
            // every monitor hides it in all of them.
            if (cover != &each) {
                each.window->hideLoupe();
                continue;
            }
            const QRect area = each.monitor.deviceArea;
            const DevicePoint corner = LoupePosition(at, face.layout.width(), face.layout.height(),
                                                     {area.x(), area.y(), area.width(), area.height()}, Loupe::Gap(each.monitor.scale));
            const QPoint local(at.x - area.x(), at.y - area.y());
            // The crosshair shows only while the keys own the hot spot.
            each.window->showLoupe(face, QPoint(corner.x - area.x(), corner.y - area.y()),
                                   crosshair ? std::optional<QPoint>(local) : std::nullopt);
        }
    } else if (cover) {
        const bool wasShown = m_loupe->isVisible();
        m_loupe->showAround(face, cover->monitor.deviceArea, cover->monitor.scale);
        if (!wasShown)
            followPointer();
    }
    emit hovered(m_conversion.reported(shown));
}

void ScreenPick::pickAtPointer()
{
    if (!isOpen())
        return;
    const DevicePoint at = hotSpot();
    const int side = m_aperture;
    // The aperture's mean is taken over the device values, then converted.
    const colour::LongColor mean = apertureColor(m_copy->pixels(QRect(at.x - side / 2, at.y - side / 2, side, side)));
    const PickedColor color = m_conversion.colorAt(mean, QPoint(at.x, at.y));
    // The colour is computed before close() drops the copy. The pick is already closed when the
    // signals reach their receivers.
    close();
    if (m_conversion.reportsClipped(color))
        emit pickedClipped(color.screen);
    emit picked(m_conversion.reported(color));
}

void ScreenPick::cancel()
{
    // Cancelling while the portal is still answering drops the request, and nothing opens.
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
        // The server reports the move like any other, and the loupe follows it.
        m_x11->movePointerBy(dx, dy);
        return;
    }
    if (keysMoveOwnHotSpot()) {
        std::vector<DeviceRect> monitors;
        for (const Cover &cover : m_covers) {
            const QRect area = cover.monitor.deviceArea;
            monitors.push_back({area.x(), area.y(), area.width(), area.height()});
        }
        // The hot spot moves within the monitors' device rectangles, and the pointer itself stays
        // where it is.
        m_keyHotSpot = MoveHotSpot(hotSpot(), dx, dy, monitors);
    } else {
        // Without the X server only logical positions can be set; the nearest one will do.
        const DevicePoint to{pointerPosition().x + dx, pointerPosition().y + dy};
        const Cover *cover = coverAt(to);
        const QPoint origin = cover ? cover->monitor.deviceArea.topLeft() : QPoint();
        const qreal scale = cover ? cover->monitor.scale : 1;
        // Setting a logical position rounds, so the pointer may land on another device pixel.
        // m_seenPointer keeps the device point that was aimed at, which the next read uses.
        QCursor::setPos(QPoint(int(LogicalFromDevice(to.x, origin.x(), scale)),
                               int(LogicalFromDevice(to.y, origin.y(), scale))));
        m_seenPointer = to;
    }
    showAtHotSpot();
}

void ScreenPick::remember(const QString &key, int value)
{
    toolkit::SettingsStore settings;
    settings.write(SettingsSection, key, QString::number(value));
    // A failure to store the value is only logged, and the value still applies for this pick.
    if (const auto stored = settings.sync(); !stored)
        qCWarning(lcPicker, "The pick's %ls is not remembered: %ls", qUtf16Printable(key), qUtf16Printable(stored.error()));
}

void ScreenPick::zoomBy(int steps)
{
    const int zoom = ClampedZoom(m_zoom + steps);
    // A clamp that leaves the zoom unchanged writes nothing and redraws nothing.
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    remember(ZoomKey, m_zoom);
    if (isOpen())
        showAtHotSpot();
}

void ScreenPick::setAperture(int side)
{
    if (!IsAperture(side))
        return;
    // An explicit choice clears this run's aperture, so later starts read the settings.
    ApertureForThisRun().reset();
    m_aperture = side;
    remember(ApertureKey, m_aperture);
    if (isOpen())
        showAtHotSpot();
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
    case KeyAction::Zoom:
        zoomBy(action.dx);
        break;
    case KeyAction::Aperture:
        setAperture(action.dx);
        break;
    case KeyAction::None:
        break;
    }
}

// Runs inside the handlers of the pick windows, so they go once those are over.
void ScreenPick::close()
{
    // Resetting this makes the next pick draw even at the same point.
    m_shownAt = {-1, -1};
    if (m_x11) {
        m_x11->releaseKeyboard();
        m_x11->followPointerOver({});
    }
    for (Cover &cover : m_covers) {
        // Disconnecting before the deferred deletion keeps later signals from a closing window out
        // of the handlers.
        cover.window->disconnect(this);
        cover.window->hide();
        cover.window.release()->deleteLater();
    }
    m_covers.clear();
    if (m_loupe) {
        m_loupe->hide();
        m_loupe.release()->deleteLater();
    }
    m_copy.reset();
    m_fullScreen = false;
    m_seenPointer.reset();
    m_keyHotSpot.reset();
    restoreCaretBlink();
}

} // namespace screenpick
