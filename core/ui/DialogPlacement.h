#pragma once
// Where the program's modal dialogs open: centred on the screen, moved by an offset of
// their own in twips (1440 per inch at the screen's logical resolution).

class QWidget;

namespace core {

// Sizes the dialog to its contents and centres it on the screen of its parent (or the
// primary screen), then moves it left by leftTwips and up by upTwips. Where the platform
// does not let a program place its windows (Wayland), the desktop places it.
void placeDialogOnScreen(QWidget& dialog, double leftTwips = 0, double upTwips = 0);

} // namespace core
