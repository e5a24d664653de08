/*
 * Clamps a stored window placement to the screen for opening the main window, and converts dots
 * per inch into twips per pixel.
 */
#include "core/interfaces/MainWindowPlacement.h"

namespace core {

namespace {

constexpr double kMinimumWidth = 12000;
constexpr double kMinimumHeight = 9000;
constexpr double kTwipsPerInch = 1440;

// An extent outside minimum to screen takes the full screen extent: on a 20000-twip screen a width
// of 10000 or 25000 becomes 20000.
double clampExtent(double value, double minimum, double screen) {
    return value < minimum || value > screen ? screen : value;
}

double clampOrigin(double value, double screen) {
    return value < 0 || value > screen / 2 ? 0 : value;
}

} // namespace

PlacementOnScreen placeMainWindow(const WindowPlacement& stored, const QSizeF& screenTwips) {
    const double screenWidth = screenTwips.width();
    const double screenHeight = screenTwips.height();
    if (stored.state == kMaximisedState)
        return {QRectF(0, 0, screenWidth - 50, screenHeight - 500), true};
    const double width = clampExtent(stored.width, kMinimumWidth, screenWidth);
    const double height = clampExtent(stored.height, kMinimumHeight, screenHeight);
    const double left = clampOrigin(stored.left, screenWidth);
    const double top = clampOrigin(stored.top, screenHeight);
    return {QRectF(left, top, width, height), false};
}

// At 96 dpi this gives 15; a zero or negative resolution falls back to that same 15.
double twipsPerPixelAt(double logicalDpi) {
    return logicalDpi > 0 ? kTwipsPerInch / logicalDpi : 15.0;
}

} // namespace core
