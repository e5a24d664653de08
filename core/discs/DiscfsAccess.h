#pragma once
// Disc access of the programs over the disc reader: the drives of the shared drive-letter map
// (CD/DVD devices and emulated drives), each disc's last session under its Joliet names, and
// the volume kept while its disc stays in the drive.

#include "core/discs/DiscAccess.h"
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
    std::unique_ptr<DiscFile> open(QChar letter, const QString& pathOnDisc) override;

    // The volumes behind the letters, for reading files from the discs.
    discfs::DriveVolumes& volumes() { return volumes_; }

private:
    std::shared_ptr<discfs::IsoVolume> volume(QChar letter);

    discfs::DriveVolumes volumes_;
};

// A program started without DISCWRIGHT_EMULATOR (from its desktop entry or the build folder)
// still finds the emulated recorders prepared in the user's own folder: the variable is set to
// that folder when it exists, before the engine or the disc access reads it. Set to an empty
// value, the variable keeps them switched off. The programs call it first thing at start.
void useUsersEmulatedRecorders();

} // namespace core
