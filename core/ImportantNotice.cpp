/*
 * Stops the running action when the notice closes through StopAction, and records the "show no
 * more" choice in the settings file.
 */
#include "core/ImportantNotice.h"

#include "core/ActionRun.h"
#include "core/IniFile.h"
#include "core/IniValues.h"
#include "core/ProgramContext.h"

namespace core {

bool NoticeWanted(const QString& settingsFile) {
    return IniFile::load(settingsFile).readNumber(kKeyNotice) == 0;
}

void CloseImportantNotice(const ProgramContext& context, NoticeClose how, bool showNoMore) {
    if (how == NoticeClose::StopAction)
        RunningAction::requestStop();
    // Writes 1 to the notice key, so NoticeWanted stops answering true.
    if (showNoMore)
        WriteIniValue(kKeyNotice.section.toString(), kKeyNotice.key.toString(), QStringLiteral("1"),
                      context.settingsFile());
}

} // namespace core
