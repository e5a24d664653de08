#pragma once
// A top-level window on its screen in twips (1440 per inch at the screen's logical
// resolution): the scale and the screen's size, which both programs' windows use, and a plain
// placement from twips and back, which the restore kit's window (maximised at its first
// activation, never saved) uses; the main window places itself knowing its frame.

#include "core/interfaces/MainWindowPlacement.h"
#include "core/settings/WindowPlacement.h"

#include <QSizeF>

class QWidget;

namespace shell::ui {

// Only where the platform lets a program place its windows (not on Wayland).
bool canPlaceWindows();

// Twips per pixel on the window's screen (the primary screen before it has one).
double windowTwipsPerPixel(const QWidget& window);

// The size of the window's screen in twips; empty without a screen.
QSizeF screenSizeTwipsOf(const QWidget& window);

// Outer bounds in twips from the screen's corner, then maximised when asked. Where the
// platform does not let a program place its windows (Wayland), only the size is set.
void placeWindowOnScreen(QWidget& window, const core::PlacementOnScreen& placement);

// The window's outer bounds in twips (its normal bounds while maximised or minimised) and
// its state: 0 normal, 1 minimised, 2 maximised.
core::WindowPlacement windowPlacementOnScreen(const QWidget& window);

} // namespace shell::ui
