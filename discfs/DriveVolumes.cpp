/*
 * Opens disc media through the letter map and caches one IsoVolume per letter slot under one
 * mutex. volume() hands back the cached volume while it is current and otherwise opens and parses
 * the medium again. forget() empties a slot and switches it to reading from the drive.
 */
#include "DriveVolumes.h"

#include "discfs/CdromDeviceSource.h"
#include "discfs/EmulatedMediumSource.h"

namespace discfs {

namespace {

template <class Source>
DiscResult<std::unique_ptr<SectorSource>> asSource(DiscResult<std::unique_ptr<Source>> opened) {
    // A failure passes its error through; a success is upcast to the SectorSource interface.
    if (!opened)
        return opened.error();
    return std::unique_ptr<SectorSource>(std::move(*opened));
}

// The slot of a drive letter ('A' to 'Z', either case); nothing for anything else.
std::optional<std::size_t> slotOf(char letter) {
    // Lower case is mapped to upper, so 'e' and 'E' share slot 4.
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z')
        return std::nullopt;
    return static_cast<std::size_t>(letter - 'A');
}

} // namespace

DiscResult<std::unique_ptr<SectorSource>> openDriveMedium(const MappedDrive& drive,
                                                          DeviceReading reading) {
    switch (drive.kind) {
    case DriveKind::Emulated:
        return asSource(EmulatedMediumSource::open(drive.path));
    case DriveKind::Real:
        return asSource(CdromDeviceSource::open(drive.path, reading));
    }
    // Reached only for a kind outside the enumeration.
    return discError(DiscErrorKind::NoDisc);
}

void DriveVolumes::forget(char letter) {
    const auto slot = slotOf(letter);
    if (!slot)
        return;
    const std::lock_guard lock(mutex_);
    opened_[*slot].reset();
    // Nothing here sets the flag back to false, so once forgotten, a letter keeps reading from the
    // drive.
    fromDrive_[*slot] = true;
}

DiscResult<std::shared_ptr<IsoVolume>> DriveVolumes::volume(char letter) {
    const auto index = slotOf(letter);
    if (!index)
        return discError(DiscErrorKind::NoDisc, "no drive " + std::string(1, letter) + ":");
    // The map holds letters as assigned, in upper case, so the look-up uses the normalised letter.
    letter = static_cast<char>('A' + *index);
    const MappedDrive* drive = map_.find(letter);
    if (!drive)
        return discError(DiscErrorKind::NoDisc, "no drive " + std::string(1, letter) + ":");

    // One lock covers the check, the open and the store, so two callers of one letter never both
    // open it; opens of different letters wait on each other too.
    const std::lock_guard lock(mutex_);
    std::shared_ptr<IsoVolume>& slot = opened_[*index];
    if (slot && slot->isCurrent())
        return slot;
    // The stale volume is released before the open; if the open fails, the slot stays empty.
    slot.reset();
    auto source =
        openDriveMedium(*drive, fromDrive_[*index] ? DeviceReading::Drive : DeviceReading::Kernel);
    if (!source)
        return source.error();
    auto opened = IsoVolume::open(std::move(*source));
    if (!opened)
        return opened.error();
    // Callers get their own shared_ptr, so a volume handed out stays alive after forget() or a
    // reopen replaces the slot.
    slot = *opened;
    return slot;
}

} // namespace discfs
