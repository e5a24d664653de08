/*
 * Lists the help topics and opens a topic's HTML page, which is looked up beside the context's
 * help file, through the launcher.
 */
#include "HelpTopics.h"

#include "core/program/ProgramContext.h"
#include "core/system/Launcher.h"

#include <QFileInfo>

namespace core {

const QStringList& helpTopics() {
    static const QStringList topics = {kHelpContents,      kHelpStartPage,      kHelpBackupWindow,
                                       kHelpRestoreWindow, kHelpEraseDisc,      kHelpSplitAndSpan,
                                       kHelpFolderOptions, kHelpDefaultOptions, kHelpDeviceMode,
                                       kHelpItemSelector};
    return topics;
}

void showHelpTopic(const ProgramContext& context, const QString& topic, Launcher& launcher) {
    const QFileInfo help(context.helpFile());
    // A topic with a slash is refused, so the page is always looked up in the help file's own
    // folder.
    if (context.helpFile().isEmpty() || !help.isFile() || topic.isEmpty() || topic.contains(u'/'))
        return;
    // Example: help file /r/help/Contents.htm and topic "Device Mode" give /r/help/Device
    // Mode.htm, which opens only if it exists.
    const QString page = help.absolutePath() + u'/' + topic + QStringLiteral(".htm");
    if (QFileInfo(page).isFile())
        launcher.openUrl(QUrl::fromLocalFile(page));
}

} // namespace core
