#pragma once
// Where the main window opens, from the placement stored in section MainWin (twips,
// 1440 per inch at the screen's logical resolution), and the placement written back.

#include "core/settings/WindowPlacement.h"

#include <QRectF>
#include <QSizeF>

namespace core {

inline constexpr int kMaximisedState = 2;

struct PlacementOnScreen {
    QRectF boundsTwips; // the normal bounds, outer edges; also the bounds a maximised
                        // window takes when the user restores it
    bool maximised = false;

    bool operator==(const PlacementOnScreen&) const = default;
};

// State 2 (and a settings file without section MainWin): maximised, with normal bounds
// of the screen's width less 50 and height less 500 twips at (0, 0). Any other state
// opens normal from the stored bounds, each one clamped: a width below 12000 or wider
// than the screen takes the screen's width, a height below 9000 or taller than the
// screen the screen's height, a left or top below 0 or beyond half the screen 0.
PlacementOnScreen placeMainWindow(const WindowPlacement& stored, const QSizeF& screenTwips);

// Twips per logical pixel at a logical resolution in dots per inch.
double twipsPerPixelAt(double logicalDpi);

} // namespace core
