#pragma once
// The discs behind drive letters: the medium of an emulated drive or of /dev/srN, opened
// through the shared drive-letter map and kept while it stays in the drive, so that many
// look-ups on one disc read its structures once.

#include "discfs/CdromDeviceSource.h"
#include "discfs/DriveLetterMap.h"
#include "discfs/IsoVolume.h"
#include "discfs/SectorSource.h"

#include <array>
#include <memory>
#include <mutex>

namespace discfs {

// The sectors of the disc in `drive`; a CD/DVD device read as `reading` says.
DiscResult<std::unique_ptr<SectorSource>>
openDriveMedium(const MappedDrive& drive, DeviceReading reading = DeviceReading::Kernel);

class DriveVolumes {
public:
    explicit DriveVolumes(DriveLetterMap map) : map_(std::move(map)) {}

    const DriveLetterMap& map() const { return map_; }

    // The volume of the disc in the drive with `letter` ('A' to 'Z', either case): the one
    // read before while that disc is still in the drive, else read now. NoDisc when no drive
    // has the letter.
    DiscResult<std::shared_ptr<IsoVolume>> volume(char letter);

    // The next volume() of `letter` reads its disc anew, and from then on a CD/DVD device's
    // disc is read from the drive itself: it may have been written to since the kernel
    // looked at it.
    void forget(char letter);

private:
    DriveLetterMap map_;
    std::mutex mutex_;
    std::array<std::shared_ptr<IsoVolume>, 26> opened_;
    std::array<bool, 26> fromDrive_{};
};

} // namespace discfs
