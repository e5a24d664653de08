/*
 * Keeps recent directory listings in a list ordered newest first. find moves a hit to the front,
 * and add pushes to the front and trims from the back while the total of entries_ or the list
 * length exceeds its bound.
 */
#include "DirectoryCache.h"

namespace discfs {

DirectoryCache::Listing DirectoryCache::find(std::uint32_t sector) {
    for (auto it = newestFirst_.begin(); it != newestFirst_.end(); ++it) {
        if (it->sector == sector) {
            // splice moves the list node itself, so the shared listing is neither copied nor
            // released.
            newestFirst_.splice(newestFirst_.begin(), newestFirst_, it);
            return newestFirst_.front().listing;
        }
    }
    return nullptr;
}

void DirectoryCache::add(std::uint32_t sector, Listing listing) {
    entries_ += listing->entries().size();
    newestFirst_.push_front({sector, std::move(listing)});
    // The newest listing is always kept, even when it alone holds more than kMaxEntries entries.
    while (newestFirst_.size() > 1 &&
           (newestFirst_.size() > kMaxDirectories || entries_ > kMaxEntries)) {
        entries_ -= newestFirst_.back().listing->entries().size();
        newestFirst_.pop_back();
    }
}

} // namespace discfs
