#pragma once
// Opening the desktop's file manager on a folder: the one that holds the item selected in
// the list the menu came from, else the user's home folder.

#include <QString>

namespace core {

class Launcher;
class MessagePrompt;

// Opens `folder` ("": the user's home folder) with the desktop's handler, else with
// xdg-open from the search path; when both fail, shows "Unable to open the file manager."
// (critical, "Error").
void openExplorer(const QString& folder, Launcher& launcher, MessagePrompt& prompt);

} // namespace core
