/*
 * Converts between a top-level window's outer bounds in pixels and twips measured from its
 * screen's top-left corner, with one scale from the screen's horizontal logical resolution for
 * both axes. Placing turns twips into pixels, strips the frame to get the inner size, clears the
 * maximised and minimised states before resizing, moves only where the platform allows, then
 * maximises again when asked. Reading goes the other way, from the normal geometry whenever the
 * window is not in its normal state.
 */
#include "shell/ui/WindowOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace shell::ui {

namespace {

const QScreen* screenOf(const QWidget& window) {
    // The primary screen can itself be null, which every caller checks.
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

QMargins frameMargins(const QWidget& window) {
    // Frame thickness per side, as the gap between the frame and the inner geometry; all zero
    // until the window system has framed the window.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

bool canPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

double windowTwipsPerPixel(const QWidget& window) {
    const QScreen* shown = screenOf(window);
    // 96 dpi when there is no screen at all.
    return core::twipsPerPixelAt(shown ? shown->logicalDotsPerInchX() : 96.0);
}

QSizeF screenSizeTwipsOf(const QWidget& window) {
    const QScreen* shown = screenOf(window);
    if (!shown)
        return {};
    return QSizeF(shown->geometry().size()) * windowTwipsPerPixel(window);
}

void placeWindowOnScreen(QWidget& window, const core::PlacementOnScreen& placement) {
    const double perPixel = windowTwipsPerPixel(window);
    const QRectF& twips = placement.boundsTwips;
    // At 96 dpi one pixel is 1440 / 96 = 15 twips, so 1440 twips across becomes 96 pixels.
    const QRect outer(qRound(twips.x() / perPixel), qRound(twips.y() / perPixel),
                      qRound(twips.width() / perPixel), qRound(twips.height() / perPixel));
    const QMargins frame = frameMargins(window);
    // The state is cleared first so that resize and move apply to the normal geometry.
    window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    window.resize(outer.size().shrunkBy(frame));
    if (canPlaceWindows()) {
        const QScreen* shown = screenOf(window);
        window.move(outer.topLeft() + (shown ? shown->geometry().topLeft() : QPoint()));
    }
    if (placement.maximised)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

core::WindowPlacement windowPlacementOnScreen(const QWidget& window) {
    core::WindowPlacement placement;
    const Qt::WindowStates states = window.windowState();
    // Minimised wins when both state bits are set.
    placement.state = states & Qt::WindowMinimized ? 1 : states & Qt::WindowMaximized ? 2 : 0;
    QRect inner = placement.state == 0 ? window.geometry() : window.normalGeometry();
    // normalGeometry may be empty for a window never shown in its normal state.
    if (inner.isEmpty())
        inner = window.geometry();
    const QScreen* shown = screenOf(window);
    // The frame is added back so the result is outer bounds, made relative to the screen's corner
    // as placeWindowOnScreen expects.
    const QRect outer = inner.marginsAdded(frameMargins(window))
                            .translated(shown ? -shown->geometry().topLeft() : QPoint());
    const double perPixel = windowTwipsPerPixel(window);
    placement.left = outer.x() * perPixel;
    placement.top = outer.y() * perPixel;
    placement.width = outer.width() * perPixel;
    placement.height = outer.height() * perPixel;
    return placement;
}

} // namespace shell::ui
