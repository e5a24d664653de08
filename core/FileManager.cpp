/*
 * Opens a file manager at the root of the mount holding the data folder. It tries the desktop's
 * URL handler first, then xdg-open found on the search path, and reports failure in a critical
 * prompt.
 */
#include "FileManager.h"

#include "core/AppState.h"
#include "core/Launcher.h"
#include "core/MessagePrompt.h"
#include "core/ProgramLookup.h"

#include <QStorageInfo>

namespace core {

void OpenExplorer(const AppState& state, Launcher& launcher, MessagePrompt& prompt) {
    const QStorageInfo storage(state.DataFolder);
    // An invalid storage falls back to the file system root.
    const QString root = storage.isValid() ? storage.rootPath() : QStringLiteral("/");
    if (launcher.openUrl(QUrl::fromLocalFile(root)))
        return;
    const QString opener = FindProgramOnPath(QStringLiteral("xdg-open"));
    if (!opener.isEmpty() && launcher.startDetached(opener, {root}))
        return;
    prompt.ask({QStringLiteral("Unable to open Windows Explorer."), kTitleError, MessageButtons::Ok,
                MessageIcon::Critical});
}

} // namespace core
