/*
 * Loads and stores the program's settings through one IniFile each way. Reading replaces the
 * context's settings and then sets the work folder. Saving loads the existing file, adds the
 * settings and window placement, and writes it back, or does nothing if the load failed.
 */
#include "InitData.h"

#include "core/files/WorkFolders.h"
#include "core/program/ProgramContext.h"
#include "core/settings/IniFile.h"
#include "core/settings/WindowPlacement.h"

namespace core {

void readInitData(ProgramContext& context) {
    context.editSettings() = ReadProgramSettings(IniFile::load(context.settingsFile()));
    SetWorkFolder(context);
}

void saveInitData(const ProgramContext& context, const WindowPlacement& placement) {
    IniFile ini = IniFile::load(context.settingsFile());
    if (ini.readFailed())
        return;
    WriteProgramSettings(ini, context.settings());
    WriteWindowPlacement(ini, placement);
    ini.save(context.settingsFile());
}

} // namespace core
