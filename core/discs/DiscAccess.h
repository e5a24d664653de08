#pragma once
// The one door to the discs in the drives: the disc in a drive, by its letter, with its files
// and folders by their paths on the disc ("\folder\file"), their bytes, and the volume's label
// and file system. Passed by reference to whatever reads a disc. DiscfsAccess implements it over
// the disc reader, the programs' roots owning one; NoDiscAccess answers that nothing is there.

#include <QChar>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace core {

struct VolumeInfo {
    QString label;
    QString fileSystem; // "UDF" when the disc carries a UDF volume, else "CDFS"
};

struct DiscEntry {
    bool isFolder = false;
    std::int64_t size = 0;        // bytes; 0 for a folder
    std::int64_t modifiedUtc = 0; // seconds since 1970 UTC; 0 when the disc records none
    // Found by a looser match than the names of its path: on a disc without Joliet names,
    // letter case or trailing dots differ; on one with them, the entry's name carries a
    // version suffix (";1") the name asked for lacks. It may be the entry of another name that
    // differs from the one asked for only there; a caller that knows the other names decides.
    bool looseMatch = false;
};

struct NamedDiscEntry {
    QString name;
    DiscEntry entry;
};

// An entry on a disc opened once, so that reading a file block by block does not look its
// path up again for every block.
class DiscFile {
public:
    virtual ~DiscFile() = default;

    virtual const DiscEntry& entry() const = 0;

    // As DiscAccess::read, for this file; nothing also for a folder, and once the disc was
    // taken out or changed since the file was opened.
    virtual std::optional<std::size_t> read(std::int64_t offset, std::span<char> out) const = 0;
};

class DiscAccess {
public:
    virtual ~DiscAccess() = default;

    // The volume of the disc in drive `letter` ("A" to "Z", either case); nothing when there is no
    // such drive or no readable disc in it.
    virtual std::optional<VolumeInfo> volumeInfo(QChar letter) = 0;

    // The entry at `pathOnDisc` (beginning with "\", the root being "\"); nothing when the
    // drive is not ready or the entry is missing. A name is found by the name it was written
    // under, letter case and trailing dots included, and a ";" with digits at its end where
    // Joliet names stand (a file also without the "." the disc format adds to a name that has
    // none); a plain ISO 9660 name's version (";1") is no part of it. Only when no entry has
    // the name so: with Joliet names, an entry written as the name and a version suffix;
    // without them, a looser match (letter case, trailing dots), when one entry alone answers.
    virtual std::optional<DiscEntry> entry(QChar letter, const QString& pathOnDisc) = 0;

    // The next look-up on drive `letter` reads its disc anew, past any cache of the system.
    virtual void forgetVolume(QChar letter) = 0;

    // The entries of the folder at `folderOnDisc` (as for entry), in the order of the disc,
    // each named as written, a file without the "." the disc format added to a name that had
    // none; nothing when the drive is not ready or the folder is missing.
    virtual std::optional<std::vector<NamedDiscEntry>> list(QChar letter,
                                                            const QString& folderOnDisc) = 0;

    // Reads up to out.size() bytes of the file at `pathOnDisc` from byte `offset` on: the
    // count read, smaller only at the file's end; nothing when the file cannot be read.
    virtual std::optional<std::size_t> read(QChar letter, const QString& pathOnDisc,
                                            std::int64_t offset, std::span<char> out) = 0;

    // The entry at `pathOnDisc` (as for entry), a file or a folder, to be read through;
    // nothing when the drive is not ready or the entry is missing.
    virtual std::unique_ptr<DiscFile> open(QChar letter, const QString& pathOnDisc) = 0;
};

class NoDiscAccess final : public DiscAccess {
public:
    std::optional<VolumeInfo> volumeInfo(QChar) override { return std::nullopt; }
    std::optional<DiscEntry> entry(QChar, const QString&) override { return std::nullopt; }
    void forgetVolume(QChar) override {}

    std::optional<std::vector<NamedDiscEntry>> list(QChar, const QString&) override {
        return std::nullopt;
    }
    std::optional<std::size_t> read(QChar, const QString&, std::int64_t, std::span<char>) override {
        return std::nullopt;
    }
    std::unique_ptr<DiscFile> open(QChar, const QString&) override { return nullptr; }
};

} // namespace core
