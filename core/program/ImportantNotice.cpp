#include "core/program/ImportantNotice.h"

#include "core/program/ActionRun.h"
#include "core/program/ProgramContext.h"
#include "core/settings/IniFile.h"
#include "core/settings/IniValues.h"

namespace core {

bool NoticeWanted(const QString& settingsFile) {
    return IniFile::load(settingsFile).readNumber(kKeyNotice) == 0;
}

void CloseImportantNotice(const ProgramContext& context, NoticeClose how, bool showNoMore) {
    if (how == NoticeClose::StopAction)
        RunningAction::requestStop();
    if (showNoMore)
        WriteIniValue(kKeyNotice.section.toString(), kKeyNotice.key.toString(), QStringLiteral("1"),
                      context.settingsFile());
}

} // namespace core
