/*
 * Keeps fake discs in a hash keyed by the upper-cased drive letter, each holding entries by exact
 * path plus a list of those paths in the order they were added, which fixes the order of list().
 * Queries go through disc(), which refuses letters that are not drive letters, while the adders
 * create the disc on first use. Files from open() keep a reference to this fake and read by path
 * on every call, so later ejects and read failures reach them.
 */
#include "FakeDiscAccess.h"

#include "core/discs/DiscPlace.h"

#include <algorithm>
#include <cstring>

namespace core {

namespace {

const QString kRoot = QStringLiteral("\\");

// The folder part of a disc path, "\" for an entry of the root.
QString folderOf(const QString& path) {
    const qsizetype last = path.lastIndexOf(u'\\');
    // Example: "\a\b.txt" gives "\a"; "\b.txt" (last backslash at 0) and a path without any
    // backslash both give "\".
    return last <= 0 ? kRoot : path.left(last);
}

// Copies the entry at open time but reads through the fake by letter and path.
class FakeDiscFile final : public DiscFile {
public:
    FakeDiscFile(FakeDiscAccess& discs, QChar letter, QString path, DiscEntry entry)
        : discs_(discs), letter_(letter), path_(std::move(path)), entry_(entry) {}

    const DiscEntry& entry() const override { return entry_; }
    std::optional<std::size_t> read(std::int64_t offset, std::span<char> out) const override {
        return discs_.read(letter_, path_, offset, out);
    }

private:
    FakeDiscAccess& discs_;
    QChar letter_;
    QString path_;
    DiscEntry entry_;
};

} // namespace

FakeDiscAccess::Disc* FakeDiscAccess::disc(QChar letter) {
    // As the disc reader: a letter that is not a drive's names no drive.
    if (!isDriveLetter(letter))
        return nullptr;
    const auto found = discs_.find(upperDriveLetter(letter));
    return found == discs_.end() ? nullptr : &*found;
}

void FakeDiscAccess::insertDisc(QChar letter, VolumeInfo volume) {
    // Setting the volume again keeps the entries already added under that letter.
    discs_[letter.toUpper()].volume = std::move(volume);
}

void FakeDiscAccess::addEntry(QChar letter, const QString& pathOnDisc, DiscEntry entry) {
    Disc& target = discs_[letter.toUpper()];
    // Adding a path again keeps its first place in the order but resets its entry, content and
    // failure offset.
    if (!target.entries.contains(pathOnDisc))
        target.order.append(pathOnDisc);
    target.entries.insert(pathOnDisc, File{pathOnDisc, entry, {}, -1});
}

void FakeDiscAccess::addFile(QChar letter, const QString& pathOnDisc, const QByteArray& content,
                             std::int64_t modifiedUtc) {
    addEntry(letter, pathOnDisc, DiscEntry{false, content.size(), modifiedUtc});
    // Content is set after addEntry, because addEntry stores an empty one.
    discs_[letter.toUpper()].entries[pathOnDisc].content = content;
}

void FakeDiscAccess::ejectDisc(QChar letter) {
    discs_.remove(letter.toUpper());
}

void FakeDiscAccess::failReadsFrom(QChar letter, const QString& pathOnDisc, std::int64_t offset) {
    // Does nothing when there is no such disc or file.
    if (Disc* target = disc(letter)) {
        const auto file = target->entries.find(pathOnDisc);
        if (file != target->entries.end())
            file->failFrom = offset;
    }
}

std::optional<VolumeInfo> FakeDiscAccess::volumeInfo(QChar letter) {
    const Disc* found = disc(letter);
    if (found == nullptr)
        return std::nullopt;
    return found->volume;
}

std::optional<DiscEntry> FakeDiscAccess::entry(QChar letter, const QString& pathOnDisc) {
    const Disc* found = disc(letter);
    if (found == nullptr)
        return std::nullopt;
    // The root exists as a folder entry with zeros on any inserted disc without being added.
    if (pathOnDisc == kRoot)
        return DiscEntry{true, 0, 0};
    const auto file = found->entries.constFind(pathOnDisc);
    if (file == found->entries.cend())
        return std::nullopt;
    return file->entry;
}

std::optional<std::vector<NamedDiscEntry>> FakeDiscAccess::list(QChar letter,
                                                                const QString& folderOnDisc) {
    const Disc* found = disc(letter);
    if (found == nullptr)
        return std::nullopt;
    QString folder = folderOnDisc;
    // A trailing backslash is dropped except on the root, so "\a\" lists like "\a".
    if (folder.size() > 1 && folder.endsWith(u'\\'))
        folder.chop(1);
    // Apart from the root, the folder must itself have been added.
    if (folder != kRoot && !found->entries.contains(folder))
        return std::nullopt;
    std::vector<NamedDiscEntry> entries;
    // Only direct children match, because folderOf compares the whole parent path; each name is
    // the text after the last backslash.
    for (const QString& key : found->order) {
        const File& file = found->entries[key];
        if (folderOf(key) == folder)
            entries.push_back({file.path.mid(file.path.lastIndexOf(u'\\') + 1), file.entry});
    }
    return entries;
}

std::optional<std::size_t> FakeDiscAccess::read(QChar letter, const QString& pathOnDisc,
                                                std::int64_t offset, std::span<char> out) {
    const Disc* found = disc(letter);
    if (found == nullptr || offset < 0)
        return std::nullopt;
    const auto file = found->entries.constFind(pathOnDisc);
    if (file == found->entries.cend() || file->entry.isFolder)
        return std::nullopt;
    const std::int64_t size = file->content.size();
    // The remaining bytes are clamped to the buffer: size 10, offset 8 and buffer 4 give 2, and an
    // offset past the end gives 0.
    const std::int64_t count =
        std::clamp<std::int64_t>(size - offset, 0, static_cast<std::int64_t>(out.size()));
    // A read that would reach byte failFrom fails as a whole: with failFrom 5 and offset 0, a
    // count of 5 passes and 6 fails.
    if (file->failFrom >= 0 && offset + count > file->failFrom)
        return std::nullopt;
    if (count > 0)
        std::memcpy(out.data(), file->content.constData() + offset,
                    static_cast<std::size_t>(count));
    return static_cast<std::size_t>(count);
}

std::unique_ptr<DiscFile> FakeDiscAccess::open(QChar letter, const QString& pathOnDisc) {
    // Any existing entry opens, the root and folders included, but their reads fail in read().
    const auto found = entry(letter, pathOnDisc);
    if (!found)
        return nullptr;
    return std::make_unique<FakeDiscFile>(*this, letter, pathOnDisc, *found);
}

} // namespace core
