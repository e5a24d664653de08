#pragma once
// Disc access of the programs over the disc reader: the drives of the shared drive-letter map
// (CD/DVD devices and emulated drives), each disc's last session under its Joliet names, and
// the volume kept while its disc stays in the drive.

#include "core/DiscAccess.h"
#include "discfs/DriveVolumes.h"

namespace core {

class DiscfsAccess final : public DiscAccess {
public:
    explicit DiscfsAccess(discfs::DriveLetterMap map) : volumes_(std::move(map)) {}

    std::optional<VolumeInfo> volumeInfo(QChar letter) override;
    std::optional<DiscEntry> entry(QChar letter, const QString& pathOnDisc) override;
    void forgetVolume(QChar letter) override;
    std::optional<std::vector<NamedDiscEntry>> list(QChar letter,
                                                    const QString& folderOnDisc) override;
    std::optional<std::size_t> read(QChar letter, const QString& pathOnDisc, std::int64_t offset,
                                    std::span<char> out) override;

    // The volumes behind the letters, for reading files from the discs.
    discfs::DriveVolumes& volumes() { return volumes_; }

private:
    std::shared_ptr<discfs::IsoVolume> volume(QChar letter);

    discfs::DriveVolumes volumes_;
};

// Makes the helpers answer drive paths "X:\..." from the discs in this machine's drives and
// in the emulated drives DISCWRIGHT_EMULATOR names; the other helper hosts stay. The programs
// call it once at start.
void installDiscAccess();

} // namespace core
