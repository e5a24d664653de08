#pragma once
// A read-only view of the last session of an ISO 9660 disc: its label, its file system name,
// and its tree under Joliet names (plain ISO 9660 names where the session has no Joliet
// volume), looked up by disc paths "\folder\file" whose names answer as DiscNames says.
//
// Everything read from the disc is checked before it is used; a damaged or hostile disc gives
// errors, never a crash or an endless walk. One volume may be used from several threads.

#include "discfs/DirectoryCache.h"
#include "discfs/DirectoryEntry.h"
#include "discfs/DiscResult.h"
#include "discfs/SectorSource.h"
#include "discfs/VolumeDescriptor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace discfs {

// Folders below the root that a path or a walk may go down; deeper trees are refused.
inline constexpr std::size_t kMaxFolderDepth = 128;

class IsoVolume {
public:
    // Reads the volume of the last session of `source`.
    static DiscResult<std::shared_ptr<IsoVolume>> open(std::unique_ptr<SectorSource> source);

    const std::string& label() const { return descriptor_.label; }
    // "UDF" when the session carries a UDF volume too, else "CDFS".
    const std::string& fileSystemName() const { return fileSystem_; }
    DescriptorKind tree() const { return descriptor_.kind; }
    std::uint32_t sessionStart() const { return sessionStart_; }

    // The entry at `discPath`; the root for "\" (or ""). Its looseMatch tells whether a name
    // of the path was found by a looser rule than its recorded name.
    DiscResult<DirectoryEntry> stat(std::string_view discPath);

    // The entries of the folder at `discPath`, in the order of the disc.
    DiscResult<std::vector<DirectoryEntry>> list(std::string_view discPath);

    // Reads up to out.size() bytes of the file `file` (an entry of this volume) from byte
    // `offset` on into `out`; the count read is smaller only at the file's end.
    DiscResult<std::size_t> read(const DirectoryEntry& file, std::uint64_t offset,
                                 std::span<std::uint8_t> out);

    // Calls `visit` with the disc path and entry of everything below the root: the entries of
    // a folder in the order of the disc, then the contents of its folders one after another.
    // The path is made of the recorded names, so that stat finds the very entry by it.
    // Stops early, without an error, when `visit` answers false. `visit` may use the volume.
    using Visitor = std::function<bool(const std::string& path, const DirectoryEntry& entry)>;
    DiscResult<void> walk(const Visitor& visit);

    // False once the disc was taken out, changed or written to since the volume was read.
    bool isCurrent();

private:
    IsoVolume(std::unique_ptr<SectorSource> source, VolumeDescriptor descriptor,
              std::uint32_t sessionStart, std::uint32_t volumeEnd, std::string fileSystem);

    DirectoryEntry rootEntry() const;
    DiscResult<DirectoryEntry> resolve(std::string_view discPath);
    DiscResult<DirectoryCache::Listing> listing(const DirectoryEntry& folder);
    DiscResult<void> readExtent(const DiscExtent& extent, std::uint64_t offset,
                                std::span<std::uint8_t> out);

    std::mutex mutex_; // one reader of the source at a time, and the cache
    std::unique_ptr<SectorSource> source_;
    VolumeDescriptor descriptor_;
    std::uint32_t sessionStart_;
    std::uint32_t volumeEnd_; // no extent of the volume reaches past it
    std::string fileSystem_;
    DirectoryCache cache_;
};

} // namespace discfs
