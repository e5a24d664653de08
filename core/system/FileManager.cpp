/*
 * Opens a folder in the file manager by trying the desktop's URL handler first, then xdg-open
 * found on the search path, and reports a critical error only when both fail.
 */
#include "FileManager.h"

#include "core/system/Launcher.h"
#include "core/system/MessagePrompt.h"
#include "core/system/ProgramLookup.h"

#include <QDir>

namespace core {

void openExplorer(const QString& folder, Launcher& launcher, MessagePrompt& prompt) {
    // An empty folder becomes the home folder before either attempt.
    const QString shown = folder.isEmpty() ? QDir::homePath() : folder;
    if (launcher.openUrl(QUrl::fromLocalFile(shown)))
        return;
    const QString opener = findProgramOnPath(QStringLiteral("xdg-open"));
    if (!opener.isEmpty() && launcher.startDetached(opener, {shown}))
        return;
    prompt.ask({QStringLiteral("Unable to open the file manager."), kTitleError, MessageButtons::Ok,
                MessageIcon::Critical});
}

} // namespace core
