/*
 * Implements disc access over the reader's drive volumes. Each call upper-cases the drive letter
 * and gets that drive's volume, and it answers nothing when the letter or the volume is missing.
 * Found entries are converted to DiscEntry, and reads check the offset and that the entry is a
 * file. open keeps the volume and the found entry together, so later reads skip the path look-up
 * and fail once another disc is in the drive.
 */
#include "core/discs/DiscfsAccess.h"

#include "core/discs/DiscPlace.h"

#include "discfs/DiscNames.h"

#include "emulator/Emulator.h"

#include <QFileInfo>

namespace core {

std::shared_ptr<discfs::IsoVolume> DiscfsAccess::volume(QChar letter) {
    if (!isDriveLetter(letter))
        return nullptr;
    // The letter was checked as ASCII above, so its upper-case form fits a char. An empty result
    // gives nullptr.
    auto opened = volumes_.volume(static_cast<char>(upperDriveLetter(letter).unicode()));
    return opened ? *opened : nullptr;
}

namespace {

DiscEntry entryOf(const discfs::DirectoryEntry& found) {
    return DiscEntry{found.isFolder, static_cast<std::int64_t>(found.size), found.modifiedUtc,
                     found.looseMatch};
}

std::optional<std::size_t> readFile(discfs::IsoVolume& disc, const discfs::DirectoryEntry& file,
                                    std::int64_t offset, std::span<char> out) {
    // A negative offset would wrap to a huge value in the unsigned cast below, and a folder has no
    // bytes to read.
    if (offset < 0 || file.isFolder)
        return std::nullopt;
    // The char span is viewed as bytes for the reader, and the reader's count is returned as it
    // is.
    const auto count = disc.read(file, static_cast<std::uint64_t>(offset),
                                 {reinterpret_cast<std::uint8_t*>(out.data()), out.size()});
    if (!count)
        return std::nullopt;
    return *count;
}

// The entry found once on the volume it was found on; its reads go to its extents directly.
class VolumeFile final : public DiscFile {
public:
    VolumeFile(std::shared_ptr<discfs::IsoVolume> disc, discfs::DirectoryEntry file)
        : disc_(std::move(disc)), file_(std::move(file)), entry_(entryOf(file_)) {}

    const DiscEntry& entry() const override { return entry_; }

    std::optional<std::size_t> read(std::int64_t offset, std::span<char> out) const override {
        // Another disc in the drive holds other data at these sectors.
        if (!disc_->isCurrent())
            return std::nullopt;
        return readFile(*disc_, file_, offset, out);
    }

private:
    std::shared_ptr<discfs::IsoVolume> disc_;
    discfs::DirectoryEntry file_;
    DiscEntry entry_;
};

} // namespace

std::optional<VolumeInfo> DiscfsAccess::volumeInfo(QChar letter) {
    const auto disc = volume(letter);
    if (!disc)
        return std::nullopt;
    return VolumeInfo{QString::fromStdString(disc->label()),
                      QString::fromStdString(disc->fileSystemName())};
}

std::optional<DiscEntry> DiscfsAccess::entry(QChar letter, const QString& pathOnDisc) {
    const auto disc = volume(letter);
    if (!disc)
        return std::nullopt;
    const auto found = disc->stat(pathOnDisc.toStdString());
    if (!found)
        return std::nullopt;
    return entryOf(*found);
}

std::optional<std::vector<NamedDiscEntry>> DiscfsAccess::list(QChar letter,
                                                              const QString& folderOnDisc) {
    const auto disc = volume(letter);
    if (!disc)
        return std::nullopt;
    const auto listed = disc->list(folderOnDisc.toStdString());
    if (!listed)
        return std::nullopt;
    std::vector<NamedDiscEntry> entries;
    entries.reserve(listed->size());
    for (const discfs::DirectoryEntry& found : *listed) {
        // Each name is taken as discfs::shownName gives it and converted from UTF-8.
        const std::string_view name = discfs::shownName(found);
        entries.push_back(
            {QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), entryOf(found)});
    }
    return entries;
}

std::optional<std::size_t> DiscfsAccess::read(QChar letter, const QString& pathOnDisc,
                                              std::int64_t offset, std::span<char> out) {
    const auto disc = volume(letter);
    if (!disc || offset < 0)
        return std::nullopt;
    const auto file = disc->stat(pathOnDisc.toStdString());
    if (!file)
        return std::nullopt;
    return readFile(*disc, *file, offset, out);
}

std::unique_ptr<DiscFile> DiscfsAccess::open(QChar letter, const QString& pathOnDisc) {
    auto disc = volume(letter);
    if (!disc)
        return nullptr;
    auto found = disc->stat(pathOnDisc.toStdString());
    if (!found)
        return nullptr;
    // The file holds the volume's shared pointer, which keeps the volume alive as long as the
    // file.
    return std::make_unique<VolumeFile>(std::move(disc), std::move(*found));
}

void DiscfsAccess::forgetVolume(QChar letter) {
    // Letters outside A to Z are ignored, as they are in volume().
    if (isDriveLetter(letter))
        volumes_.forget(static_cast<char>(upperDriveLetter(letter).unicode()));
}

void useUsersEmulatedRecorders() {
    // A variable that is already set, even to an empty value, is left as it is.
    if (qEnvironmentVariableIsSet(emu::kEmulatorEnvironmentVariable))
        return;
    const auto folder = emu::Emulator::userFolder();
    if (folder && QFileInfo(QString::fromStdString(folder->string())).isDir())
        qputenv(emu::kEmulatorEnvironmentVariable, QByteArray::fromStdString(folder->string()));
}

} // namespace core
