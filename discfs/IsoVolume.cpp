/*
 * Opens the last session of a source by reading its preferred volume descriptor, then checks that
 * the root folder lies within the volume's end. Paths are resolved from the root one component at
 * a time through FolderListings, which are cached by their folder's first sector. File reads go
 * through readExtent, which asks the source for at most kSectorsPerRead sectors at a time. One
 * mutex orders every use of the source and the cache. walk reads folders depth first from an
 * explicit stack and drops the lock while its visitor runs.
 */
#include "IsoVolume.h"

#include "discfs/DirectoryReader.h"
#include "discfs/DiscPath.h"
#include "discfs/UdfDetection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace discfs {

namespace {

// Large reads go to the source in pieces, so that a writer of an emulated drive never waits
// long for its lock.
constexpr std::uint32_t kSectorsPerRead = 128;

DiscError tooDeep() {
    return discError(DiscErrorKind::Unsupported,
                     "folders nested more than " + std::to_string(kMaxFolderDepth) + " deep");
}

} // namespace

DiscResult<std::shared_ptr<IsoVolume>> IsoVolume::open(std::unique_ptr<SectorSource> source) {
    // Every read of the volume is made relative to this session, not the disc's first session.
    const std::uint32_t start = source->lastSessionStart();
    auto descriptor = readPreferredDescriptor(*source, start);
    if (!descriptor)
        return descriptor.error();
    // Writers differ on a later session's volume space size: some count it from the disc's
    // first sector, mkisofs from the session's. The end of the volume takes the larger reading.
    const auto volumeEnd = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{start} + descriptor->volumeSectors, UINT32_MAX));
    const DiscExtent root{descriptor->rootExtent, descriptor->rootLength};
    // The root's length is rounded up to sectors. A root at sector 20 of 4096 bytes ends at 22,
    // which must not exceed volumeEnd.
    if (std::uint64_t{root.sector} + (std::uint64_t{root.length} + kSectorSize - 1) / kSectorSize >
        volumeEnd)
        return discError(DiscErrorKind::Damaged, "the root folder lies outside the volume");
    std::string fileSystem = carriesUdfVolume(*source, start) ? "UDF" : "CDFS";
    return std::shared_ptr<IsoVolume>(new IsoVolume(std::move(source), std::move(*descriptor),
                                                    start, volumeEnd, std::move(fileSystem)));
}

IsoVolume::IsoVolume(std::unique_ptr<SectorSource> source, VolumeDescriptor descriptor,
                     std::uint32_t sessionStart, std::uint32_t volumeEnd, std::string fileSystem)
    : source_(std::move(source)), descriptor_(std::move(descriptor)), sessionStart_(sessionStart),
      volumeEnd_(volumeEnd), fileSystem_(std::move(fileSystem)) {}

DirectoryEntry IsoVolume::rootEntry() const {
    DirectoryEntry root;
    root.isFolder = true;
    root.extents.push_back({descriptor_.rootExtent, descriptor_.rootLength});
    return root;
}

DiscResult<DirectoryCache::Listing> IsoVolume::listing(const DirectoryEntry& folder) {
    // The folder's first extent keys the cache, so every entry for the same folder shares one
    // listing.
    const DiscExtent& extent = folder.extents.front();
    if (auto cached = cache_.find(extent.sector))
        return cached;
    // The reader is given volumeEnd, so extents read from the disc are held to the bounds checked
    // in open.
    auto entries = DirectoryReader(*source_, volumeEnd_, descriptor_.names()).read(extent);
    if (!entries)
        return entries.error();
    auto shared = std::make_shared<const FolderListing>(std::move(*entries), descriptor_.names());
    cache_.add(extent.sector, shared);
    return DirectoryCache::Listing(std::move(shared));
}

DiscResult<DirectoryEntry> IsoVolume::resolve(std::string_view discPath) {
    const std::vector<std::string> parts = splitDiscPath(discPath);
    // Up to kMaxFolderDepth folders below the root, plus one last component: 129 parts are
    // allowed, 130 are refused.
    if (parts.size() > kMaxFolderDepth + 1)
        return tooDeep();
    DirectoryEntry entry = rootEntry();
    // A path that enters a folder twice follows a folder that contains itself.
    std::unordered_set<std::uint32_t> visited{entry.extents.front().sector};
    bool loose = false;
    for (const std::string& part : parts) {
        if (!entry.isFolder)
            return discError(DiscErrorKind::NotFound, std::string(discPath));
        auto entries = listing(entry);
        if (!entries)
            return entries.error();
        const FolderListing::Found found = (*entries)->find(part);
        if (!found.entry)
            return discError(DiscErrorKind::NotFound, std::string(discPath));
        // Only folders are tracked. Two paths reaching one file are harmless, but re-entering a
        // folder already on this path would loop.
        if (found.entry->isFolder && !visited.insert(found.entry->extents.front().sector).second)
            return discError(DiscErrorKind::Damaged, "a folder that contains itself");
        entry = *found.entry;
        // One loose step anywhere marks the whole path as loose.
        loose = loose || found.loose;
    }
    entry.looseMatch = loose;
    return entry;
}

DiscResult<DirectoryEntry> IsoVolume::stat(std::string_view discPath) {
    // resolve and listing run under the lock because they use the shared cache and the source.
    const std::lock_guard lock(mutex_);
    return resolve(discPath);
}

DiscResult<std::vector<DirectoryEntry>> IsoVolume::list(std::string_view discPath) {
    const std::lock_guard lock(mutex_);
    auto folder = resolve(discPath);
    if (!folder)
        return folder.error();
    if (!folder->isFolder)
        return discError(DiscErrorKind::NotAFolder, std::string(discPath));
    auto entries = listing(*folder);
    if (!entries)
        return entries.error();
    return (*entries)->entries();
}

DiscResult<void> IsoVolume::readExtent(const DiscExtent& extent, std::uint64_t offset,
                                       std::span<std::uint8_t> out) {
    std::vector<std::uint8_t> bounce;
    while (!out.empty()) {
        // The sector is worked out from the offset at each step. Example: offset 3000 and 5000
        // bytes wanted start in the extent's sector 1 at byte 952.
        const std::uint32_t sector =
            extent.sector + static_cast<std::uint32_t>(offset / kSectorSize);
        const std::size_t within = offset % kSectorSize;
        // Continuing that example: the first 1096 bytes come through the bounce buffer, then one
        // whole sector at offset 4096, then the last 1856 bytes again through the bounce buffer,
        // because fewer than a full sector remain.
        if (within == 0 && out.size() >= kSectorSize) {
            // Whole sectors straight into the caller's buffer.
            const std::size_t sectors =
                std::min<std::size_t>(out.size() / kSectorSize, kSectorsPerRead);
            const auto target = out.first(sectors * kSectorSize);
            if (auto read = source_->read(sector, target); !read)
                return read.error();
            out = out.subspan(target.size());
            offset += target.size();
            continue;
        }
        // The part of a sector at either end.
        bounce.resize(kSectorSize);
        if (auto read = source_->read(sector, bounce); !read)
            return read.error();
        // The take stops at the sector's end or the buffer's end, whichever comes first.
        const std::size_t take = std::min(out.size(), kSectorSize - within);
        std::memcpy(out.data(), bounce.data() + within, take);
        out = out.subspan(take);
        offset += take;
    }
    return {};
}

DiscResult<std::size_t> IsoVolume::read(const DirectoryEntry& file, std::uint64_t offset,
                                        std::span<std::uint8_t> out) {
    if (file.isFolder)
        return discError(DiscErrorKind::NotAFile, file.name);
    if (file.interleaved)
        return discError(DiscErrorKind::Unsupported, "\"" + file.name + "\" is interleaved");
    // The folder and interleaved checks use only the entry, so the lock is taken only once the
    // source is needed.
    const std::lock_guard lock(mutex_);
    std::size_t done = 0;
    std::uint64_t extentStart = 0; // of the current extent within the file
    for (const DiscExtent& extent : file.extents) {
        const std::uint64_t extentEnd = extentStart + extent.length;
        // Extents are laid end to end in file order. Extents wholly before the offset, or after
        // the buffer is full, are skipped, but extentStart still advances past them.
        if (done < out.size() && offset + done < extentEnd) {
            // Example: extents of 3000 and 5000 bytes, offset 2000, 4000 bytes wanted. The first
            // extent gives 1000 bytes from its byte 2000, then the second gives 3000 from its
            // start.
            const std::uint64_t within = offset + done - extentStart;
            const std::size_t take = static_cast<std::size_t>(
                std::min<std::uint64_t>(out.size() - done, extent.length - within));
            if (auto read = readExtent(extent, within, out.subspan(done, take)); !read)
                return read.error();
            done += take;
        }
        extentStart = extentEnd;
    }
    // An offset at or past the file's end reads 0 bytes without an error.
    return done;
}

DiscResult<void> IsoVolume::walk(const Visitor& visit) {
    struct Pending {
        std::string path;
        DiscExtent extent;
        std::size_t depth;
    };
    // The root has depth 0 and is never handed to visit. Each folder's children are pushed with
    // one more depth.
    std::vector<Pending> stack{{"", rootEntry().extents.front(), 0}};
    std::unordered_set<std::uint32_t> visited;
    while (!stack.empty()) {
        const Pending folder = std::move(stack.back());
        stack.pop_back();
        // The check on taking a folder catches a folder pushed twice, for example under two
        // entries of one parent, before either was walked.
        if (!visited.insert(folder.extent.sector).second)
            return discError(DiscErrorKind::Damaged,
                             "a folder that contains itself: " +
                                 (folder.path.empty() ? std::string("\\") : folder.path));
        // A folder at depth 129 is refused, matching resolve's limit on path parts.
        if (folder.depth > kMaxFolderDepth)
            return tooDeep();
        // The lock is not held while `visit` runs, so that it may use the volume.
        auto entries = [&] {
            const std::lock_guard lock(mutex_);
            // Walking reads each folder directly instead of through listing, so a walk does not
            // fill the cache.
            return DirectoryReader(*source_, volumeEnd_, descriptor_.names()).read(folder.extent);
        }();
        if (!entries)
            return entries.error();
        // Only this folder's children lie above firstChild, so only they are reversed.
        const std::size_t firstChild = stack.size();
        for (const DirectoryEntry& entry : *entries) {
            std::string path = folder.path + '\\' + entry.name;
            // A folder walked already is refused before it is handed out, as a look-up of its
            // path refuses it.
            if (entry.isFolder && visited.contains(entry.extents.front().sector))
                return discError(DiscErrorKind::Damaged, "a folder that contains itself: " + path);
            // A false answer ends the walk as a success, with the remaining stack left unread.
            if (!visit(path, entry))
                return {};
            if (entry.isFolder)
                stack.push_back({std::move(path), entry.extents.front(), folder.depth + 1});
        }
        // Folders are taken from the back: reversed, they come in the disc's order.
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(firstChild), stack.end());
    }
    return {};
}

bool IsoVolume::isCurrent() {
    const std::lock_guard lock(mutex_);
    // The check runs under the lock so that it never overlaps a read of the source.
    return source_->isCurrent();
}

} // namespace discfs
