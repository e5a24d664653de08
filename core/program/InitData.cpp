/*
 * Loads the program settings into the context at start, and writes them back with the window
 * placement.
 */
#include "InitData.h"

#include "core/program/ProgramContext.h"
#include "core/program/WorkFolders.h"
#include "core/settings/IniFile.h"
#include "core/settings/WindowPlacement.h"

namespace core {

void readInitData(ProgramContext& context) {
    context.editSettings() = readProgramSettings(IniFile::load(context.settingsFile()));
    setWorkFolder(context);
}

void saveInitData(const ProgramContext& context, const WindowPlacement& placement) {
    IniFile ini = IniFile::load(context.settingsFile());
    // Returning here keeps a settings file that exists but cannot be read from being overwritten.
    if (ini.readFailed())
        return;
    writeProgramSettings(ini, context.settings());
    writeWindowPlacement(ini, placement);
    ini.save(context.settingsFile());
}

} // namespace core
