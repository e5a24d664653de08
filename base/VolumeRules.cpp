#include "base/VolumeRules.h"

#include <initializer_list>

namespace base {

namespace {

// statfs's f_type of the volumes that renumber their files (linux/magic.h, fs/smb).
constexpr long kFuse = 0x65735546;   // every FUSE mount: exFAT or NTFS drivers, phones, sshfs
constexpr long kExfat = 0x2011BAB0;  // the kernel's exFAT
constexpr long kMsdos = 0x4d44;      // the kernel's FAT (vfat, msdos)
constexpr long kCifs = 0xFF534D42;   // CIFS
constexpr long kSmb2 = 0xFE534D42;   // SMB2 and SMB3
constexpr long kSmbClassic = 0x517B; // the old smbfs

} // namespace

VolumeRules VolumeRules::ofKind(long kind) {
    // f_type is a signed long on some ABIs: compare its low 32 bits.
    const auto low = static_cast<unsigned long>(kind) & 0xFFFFFFFFul;
    for (const long renumbering : {kFuse, kExfat, kMsdos, kCifs, kSmb2, kSmbClassic})
        if (low == static_cast<unsigned long>(renumbering))
            return {.stableNumbers = false};
    return {};
}

} // namespace base
