#pragma once
// The values of the settings section "Devices", one member per key with its
// default. The drives subsystem reads, replaces out-of-range values and writes
// them; everything else only reads them.

#include <QString>

#include <array>

namespace core {

struct DeviceSettings {
    int deviceMode = 0; // 0 single drive, 1 several drives, 2 autoloader
    int readCdSpeed = 0;
    int writeCdSpeed = 0;
    int readDvdSpeed = 0;
    int writeDvdSpeed = 0;
    QString singleDrive;
    int singleEject = 1;
    int singleSkipEjectFirst = 1;
    std::array<QString, 5> severalDrives; // keys dvcM_Name1 to dvcM_Name5
    int severalErrorMax = 1;
    int severalEject = 1;
    int severalSkipEjectFirst = 0;
    QString autoloaderDrive;
    int autoloaderErrorMax = 1;
    int autoloaderBadDisc = 1;
    std::array<QString, 5> autoloaderCommands; // keys dvcAL_Command0 to dvcAL_Command4

    // The eject option of the mode in use; the autoloader mode has none (0).
    int ejectOfMode() const {
        return deviceMode == 0 ? singleEject : deviceMode == 1 ? severalEject : 0;
    }
    // The failed-disc maximum of the mode in use; single-drive mode has none (0).
    int errorMaxOfMode() const {
        return deviceMode == 1 ? severalErrorMax : deviceMode == 2 ? autoloaderErrorMax : 0;
    }
};

} // namespace core
