#pragma once
// A backup disc put into an emulated drive as the user loads it.

#include "emulator/EmulatedDrive.h"

#include <string>

namespace restoretest {

// The disc's image put into the drive as a closed disc, and the drive asked once whether it is
// ready (as the load-disc dialog's OK does), which takes its report of the new medium.
inline void loadDiscImage(emu::EmulatedDrive& drive, const std::string& image) {
    drive.insert(emu::MediumSource::image(image, emu::MediumKind::DvdRom));
    drive.clearUnitAttention();
}

} // namespace restoretest
