/*
 * Loads the program settings from the settings file and then sets the work folders; saving writes
 * the settings and the window placement back into that file.
 */
#include "InitData.h"

#include "core/IniFile.h"
#include "core/ProgramContext.h"
#include "core/WindowPlacement.h"
#include "core/WorkFolders.h"

namespace core {

void doReadInitData(ProgramContext& context) {
    context.editSettings() = ReadProgramSettings(IniFile::load(context.settingsFile()));
    SetWorkFolder(context);
}

void doSaveInitData(const ProgramContext& context, const WindowPlacement& placement) {
    IniFile ini = IniFile::load(context.settingsFile());
    // A settings file that could not be read is left untouched rather than overwritten.
    if (ini.readFailed())
        return;
    WriteProgramSettings(ini, context.settings());
    WriteWindowPlacement(ini, placement);
    ini.save(context.settingsFile());
}

} // namespace core
