#pragma once
// The one drive-letter map that the engine and the programs share. Emulated drives (while
// DISCWRIGHT_EMULATOR names a folder) carry the letter their configuration gives; /dev/srN gets
// 'D' + N, or the next free letter when that one is taken. A letter never names two devices,
// and a drive that would need a letter beyond "Z" is not listed.

#include "discfs/SysfsDrives.h"
#include "discfs/SystemRoots.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace discfs {

enum class DriveKind { Real, Emulated };

struct MappedDrive {
    char letter = 0;
    DriveKind kind = DriveKind::Real;
    std::filesystem::path path; // /dev/srN, or the emulated drive's folder
    std::string vendor;
    std::string product;
    std::string revision;
    std::optional<ScsiHostAddress> address;
    std::string mountId;
};

class DriveLetterMap {
public:
    // Maps the drives under `roots` and the emulated drives of `emulatorFolder`.
    static DriveLetterMap build(const SystemRoots& roots,
                                const std::optional<std::filesystem::path>& emulatorFolder);

    // The map of this machine: /sys, /dev and the folder of DISCWRIGHT_EMULATOR.
    static DriveLetterMap ofSystem();

    // The drives in letter order.
    const std::vector<MappedDrive>& drives() const { return drives_; }

    const MappedDrive* find(char letter) const;

    // The mount identifier of the drive with `letter`; "" when there is none.
    std::string mountIdFor(char letter) const;

private:
    std::vector<MappedDrive> drives_;
};

} // namespace discfs
