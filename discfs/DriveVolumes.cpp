#include "DriveVolumes.h"

#include "discfs/CdromDeviceSource.h"
#include "discfs/EmulatedMediumSource.h"

namespace discfs {

namespace {

template <class Source>
DiscResult<std::unique_ptr<SectorSource>> asSource(DiscResult<std::unique_ptr<Source>> opened) {
    if (!opened)
        return opened.error();
    return std::unique_ptr<SectorSource>(std::move(*opened));
}

} // namespace

DiscResult<std::unique_ptr<SectorSource>> openDriveMedium(const MappedDrive& drive) {
    switch (drive.kind) {
    case DriveKind::Emulated:
        return asSource(EmulatedMediumSource::open(drive.path));
    case DriveKind::Real:
        return asSource(CdromDeviceSource::open(drive.path));
    }
    return discError(DiscErrorKind::NoDisc);
}

DiscResult<std::shared_ptr<IsoVolume>> DriveVolumes::volume(char letter) {
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z')
        return discError(DiscErrorKind::NoDisc, "no drive " + std::string(1, letter) + ":");
    const MappedDrive* drive = map_.find(letter);
    if (!drive)
        return discError(DiscErrorKind::NoDisc, "no drive " + std::string(1, letter) + ":");

    const std::lock_guard lock(mutex_);
    std::shared_ptr<IsoVolume>& slot = opened_[static_cast<std::size_t>(letter - 'A')];
    if (slot && slot->isCurrent())
        return slot;
    slot.reset();
    auto source = openDriveMedium(*drive);
    if (!source)
        return source.error();
    auto opened = IsoVolume::open(std::move(*source));
    if (!opened)
        return opened.error();
    slot = *opened;
    return slot;
}

} // namespace discfs
