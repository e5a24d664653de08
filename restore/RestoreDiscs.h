#pragma once
// The discs as a restore reads them: the disc access, except that an entry found by a looser
// match than the name asked for (letter case or trailing dots, on a disc without Joliet names;
// a version suffix the name lacks, on one with them) is taken only when no other name of the
// loaded backup index comes to the same look-alike key (LooseKeyOwners, made at the first such
// find): else it may be that other name's entry, and the name counts as missing on the disc.

#include "core/discs/DiscAccess.h"
#include "restore/LooseKeyOwners.h"

#include <optional>

namespace restore {

class RestoreTree;

class RestoreDiscs final : public core::DiscAccess {
public:
    // `tree`: the index whose names the restore looks for; it stays as it is while this lives.
    RestoreDiscs(core::DiscAccess& discs, const RestoreTree& tree) : discs_(discs), tree_(tree) {}

    std::optional<core::VolumeInfo> volumeInfo(QChar letter) override;
    std::optional<core::DiscEntry> entry(QChar letter, const QString& pathOnDisc) override;
    void forgetVolume(QChar letter) override;
    std::optional<std::vector<core::NamedDiscEntry>> list(QChar letter,
                                                          const QString& folderOnDisc) override;
    std::optional<std::size_t> read(QChar letter, const QString& pathOnDisc, std::int64_t offset,
                                    std::span<char> out) override;
    std::unique_ptr<core::DiscFile> open(QChar letter, const QString& pathOnDisc) override;

private:
    // Whether an entry found at `pathOnDisc` is the one the index means.
    bool isIndexed(const QString& pathOnDisc, const core::DiscEntry& found);

    core::DiscAccess& discs_;
    const RestoreTree& tree_;
    std::optional<LooseKeyOwners> owners_;
};

} // namespace restore
