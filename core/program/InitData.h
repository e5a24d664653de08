#pragma once
// Reading and saving the program settings of the main program.

namespace core {

class ProgramContext;
struct WindowPlacement;

// Reads the ProgramSettings from the settings file into the context (with their
// replacements) and resolves the work folder and the work subfolders. The main window
// then sets its two start-page check boxes from PlaySound and SystemTray.
void readInitData(ProgramContext& context);

// Writes the ProgramSettings and the window placement in one atomic save of the
// settings file. Failures are not reported; a settings file that exists but cannot be
// read is left as it is.
void saveInitData(const ProgramContext& context, const WindowPlacement& placement);

} // namespace core
