/*
 * Lists the help topic names and opens one topic as an .htm page beside the configured help file,
 * through the launcher.
 */
#include "HelpTopics.h"

#include "core/AppState.h"
#include "core/Launcher.h"

#include <QFileInfo>

namespace core {

const QStringList& HelpTopics() {
    static const QStringList topics = {kHelpContents,      kHelpStartPage,      kHelpBackupWindow,
                                       kHelpRestoreWindow, kHelpEraseDisc,      kHelpSplitAndSpan,
                                       kHelpFolderOptions, kHelpDefaultOptions, kHelpDeviceMode,
                                       kHelpItemSelector};
    return topics;
}

void ShowHelpTopic(const AppState& state, const QString& topic, Launcher& launcher) {
    const QFileInfo help(state.HelpFile);
    // A topic with a slash could reach outside the help folder, so it is refused; nothing happens
    // either when the help file is absent.
    if (state.HelpFile.isEmpty() || !help.isFile() || topic.isEmpty() || topic.contains(u'/'))
        return;
    const QString page = help.absolutePath() + u'/' + topic + QStringLiteral(".htm");
    if (QFileInfo(page).isFile())
        launcher.openUrl(QUrl::fromLocalFile(page));
}

} // namespace core
