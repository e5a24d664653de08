#pragma once
// The main window's placement as section MainWin of the settings file stores it:
// the window state (0 normal, 1 minimised, 2 maximised) and the normal bounds in twips.
// The clamps applied to the stored bounds belong to the main window.

namespace core {

class IniFile;

struct WindowPlacement {
    int state = 2;
    double left = 0;
    double top = 0;
    double width = 12000;
    double height = 9000;
};

// The stored values as read (state from one character, bounds from five), unclamped.
WindowPlacement readWindowPlacement(const IniFile& ini);

// Writes the state as decimal text and the bounds as single-precision numbers.
void writeWindowPlacement(IniFile& ini, const WindowPlacement& placement);

} // namespace core
