#pragma once
// The directories a volume read last, so that looking up many paths in one folder (a restore
// checks every file it copies) reads each directory once and finds names through its index.
// Bounded by directories and entries.

#include "discfs/FolderListing.h"

#include <cstdint>
#include <list>
#include <memory>

namespace discfs {

class DirectoryCache {
public:
    using Listing = std::shared_ptr<const FolderListing>;

    static constexpr std::size_t kMaxDirectories = 32;
    static constexpr std::size_t kMaxEntries = 400'000;

    // The listing of the directory at `sector`, when it is cached; it becomes the newest.
    Listing find(std::uint32_t sector);

    // Keeps `listing`, dropping the oldest directories while the bounds are exceeded.
    void add(std::uint32_t sector, Listing listing);

private:
    struct Cached {
        std::uint32_t sector;
        Listing listing;
    };
    std::list<Cached> newestFirst_;
    std::size_t entries_ = 0;
};

} // namespace discfs
