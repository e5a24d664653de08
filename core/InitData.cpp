#include "InitData.h"

#include "core/AppState.h"
#include "core/IniFile.h"
#include "core/WindowPlacement.h"
#include "core/WorkFolders.h"

namespace core {

void doReadInitData(AppState& state) {
    state.Settings = ReadProgramSettings(IniFile::load(state.SettingsFile));
    SetWorkFolder(state);
}

void doSaveInitData(const AppState& state, const WindowPlacement& placement) {
    IniFile ini = IniFile::load(state.SettingsFile);
    if (ini.readFailed())
        return;
    WriteProgramSettings(ini, state.Settings);
    WriteWindowPlacement(ini, placement);
    ini.save(state.SettingsFile);
}

} // namespace core
