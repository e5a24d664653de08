/*
 * Passes every disc call through to the wrapped access. entry and open drop an entry found by
 * loose match unless the index's name is the only owner of its loose key, and read goes through
 * open so it gets the same check. The owner table is built at the first loose match and then kept.
 */
#include "restore/RestoreDiscs.h"

namespace restore {

bool RestoreDiscs::isIndexed(const QString& pathOnDisc, const core::DiscEntry& found) {
    if (!found.looseMatch)
        return true;
    if (!owners_)
        owners_.emplace(tree_);
    return owners_->isOnlyOwner(pathOnDisc);
}

std::optional<core::VolumeInfo> RestoreDiscs::volumeInfo(QChar letter) {
    return discs_.volumeInfo(letter);
}

std::optional<core::DiscEntry> RestoreDiscs::entry(QChar letter, const QString& pathOnDisc) {
    std::optional<core::DiscEntry> found = discs_.entry(letter, pathOnDisc);
    // A missing entry passes through as it came; only a found one that fails the check becomes
    // nullopt.
    if (found && !isIndexed(pathOnDisc, *found))
        return std::nullopt;
    return found;
}

void RestoreDiscs::forgetVolume(QChar letter) {
    discs_.forgetVolume(letter);
}

std::optional<std::vector<core::NamedDiscEntry>> RestoreDiscs::list(QChar letter,
                                                                    const QString& folderOnDisc) {
    return discs_.list(letter, folderOnDisc);
}

std::optional<std::size_t> RestoreDiscs::read(QChar letter, const QString& pathOnDisc,
                                              std::int64_t offset, std::span<char> out) {
    // Reading through open makes a read of a loosely matched name fail exactly when an open would.
    // The file is released when the read returns.
    const std::unique_ptr<core::DiscFile> file = open(letter, pathOnDisc);
    if (!file)
        return std::nullopt;
    return file->read(offset, out);
}

std::unique_ptr<core::DiscFile> RestoreDiscs::open(QChar letter, const QString& pathOnDisc) {
    std::unique_ptr<core::DiscFile> file = discs_.open(letter, pathOnDisc);
    if (file && !isIndexed(pathOnDisc, file->entry()))
        return nullptr;
    return file;
}

} // namespace restore
