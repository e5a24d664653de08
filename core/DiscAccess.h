#pragma once
// Reading the disc in a drive by its letter: paths "X:\folder\file" and the volume's
// label and file system. DiscfsAccess implements it over the disc reader; NoDiscAccess,
// the helpers' host until installDiscAccess runs, answers that nothing is there.

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

namespace core {

struct VolumeInfo {
    QString label;
    QString fileSystem; // "UDF" when the disc carries a UDF volume, else "CDFS"
};

struct DiscEntry {
    bool isFolder = false;
    std::int64_t size = 0; // bytes; 0 for a folder
};

class DiscAccess {
public:
    virtual ~DiscAccess() = default;

    // The volume of the disc in drive `letter` ("A" to "Z"); nothing when there is no
    // such drive or no readable disc in it.
    virtual std::optional<VolumeInfo> volumeInfo(QChar letter) = 0;

    // The entry at `pathOnDisc` (beginning with "\", the root being "\"), looked up
    // case-insensitively; nothing when the drive is not ready or the entry is missing.
    virtual std::optional<DiscEntry> entry(QChar letter, const QString& pathOnDisc) = 0;

    // The next look-up on drive `letter` reads its disc anew, past any cache of the system.
    virtual void forgetVolume(QChar letter) = 0;
};

class NoDiscAccess final : public DiscAccess {
public:
    std::optional<VolumeInfo> volumeInfo(QChar) override { return std::nullopt; }
    std::optional<DiscEntry> entry(QChar, const QString&) override { return std::nullopt; }
    void forgetVolume(QChar) override {}
};

} // namespace core
