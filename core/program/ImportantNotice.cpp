/*
 * Reads the notice switch from the settings file and applies a close: a stop for the current run,
 * and, if asked, writing 1 to switch the notice off.
 */
#include "core/program/ImportantNotice.h"

#include "core/program/ActionRun.h"
#include "core/program/ProgramContext.h"
#include "core/settings/IniFile.h"
#include "core/settings/IniValues.h"

namespace core {

bool noticeWanted(const QString& settingsFile) {
    return IniFile::load(settingsFile).readNumber(kKeyNotice) == 0;
}

void closeImportantNotice(const ProgramContext& context, NoticeClose how, bool showNoMore) {
    if (how == NoticeClose::StopAction)
        RunningAction::requestStop();
    if (showNoMore)
        writeIniValue(kKeyNotice.section.toString(), kKeyNotice.key.toString(), QStringLiteral("1"),
                      context.settingsFile());
}

} // namespace core
