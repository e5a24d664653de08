#pragma once
// Opening the desktop's file manager on the root of the file system that holds the
// program's data folder.

namespace core {

class AppState;
class Launcher;
class MessagePrompt;

// Opens the folder with the desktop's handler, else with xdg-open from the search
// path; when both fail, shows "Unable to open Windows Explorer." (critical, "Error").
void OpenExplorer(const AppState& state, Launcher& launcher, MessagePrompt& prompt);

} // namespace core
