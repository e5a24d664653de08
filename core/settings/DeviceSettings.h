#pragma once
// The values of the settings section "Devices", one member per key with its
// default. The drives subsystem reads, replaces out-of-range values and writes
// them; everything else only reads them.

#include <QString>

#include <array>

namespace core {

struct DeviceSettings {
    int dvcType = 0; // 0 single drive, 1 several drives, 2 autoloader
    int dvcReadCD = 0;
    int dvcWriteCD = 0;
    int dvcReadDVD = 0;
    int dvcWriteDVD = 0;
    QString dvcS_Name;
    int dvcS_Eject = 1;
    int dvcS_SkipEjectFirst = 1;
    std::array<QString, 5> dvcM_Name; // keys dvcM_Name1 to dvcM_Name5
    int dvcM_ErrorMax = 1;
    int dvcM_Eject = 1;
    int dvcM_SkipEjectFirst = 0;
    QString dvcAL_Name;
    int dvcAL_ErrorMax = 1;
    int dvcAL_BadDisc = 1;
    std::array<QString, 5> dvcAL_Command; // keys dvcAL_Command0 to dvcAL_Command4

    // The eject option of the mode in use; the autoloader mode has none (0).
    int ejectOfMode() const { return dvcType == 0 ? dvcS_Eject : dvcType == 1 ? dvcM_Eject : 0; }
    // The failed-disc maximum of the mode in use; single-drive mode has none (0).
    int errorMaxOfMode() const {
        return dvcType == 1 ? dvcM_ErrorMax : dvcType == 2 ? dvcAL_ErrorMax : 0;
    }
};

} // namespace core
