#include "engine/layout/FolderListAhead.h"

#include "engine/layout/HelperThreads.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace dw {

namespace {

// Folders listed and not yet taken by the walk, at most.
constexpr std::size_t kMostAhead = 64;

} // namespace

FolderListAhead::~FolderListAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void FolderListAhead::start() {
    started_ = true;
    const int count = helperThreadCount();
    try {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer threads, or none: the walk lists what no thread takes.
    }
}

void FolderListAhead::expect(const std::vector<std::string>& folders) {
    if (folders.empty())
        return;
    if (!started_)
        start();
    {
        std::lock_guard lock(mutex_);
        pending_.insert(pending_.end(), folders.rbegin(), folders.rend());
    }
    workAvailable_.notify_all();
}

bool FolderListAhead::list(const std::string& folder, std::vector<SourceItem>& children) {
    {
        std::unique_lock lock(mutex_);
        if (listings_.count(folder) != 0) {
            // Other listings may arrive meanwhile: the entry is looked up again each time.
            listed_.wait(lock, [&] { return listings_.find(folder)->second.done; });
            const auto found = listings_.find(folder);
            const bool readable = found->second.readable;
            children = std::move(found->second.children);
            listings_.erase(found);
            lock.unlock();
            workAvailable_.notify_one();
            return readable;
        }
        // Usually the last announced: searched from there.
        const auto waiting = std::find(pending_.rbegin(), pending_.rend(), folder);
        if (waiting != pending_.rend())
            pending_.erase(std::next(waiting).base());
    }
    return ownReader_.list(folder, children);
}

void FolderListAhead::work() {
    SourceFolderReader reader;
    std::unique_lock lock(mutex_);
    for (;;) {
        workAvailable_.wait(lock, [&] {
            return stopping_ || (!pending_.empty() && listings_.size() < kMostAhead);
        });
        if (stopping_)
            return;
        std::string folder = std::move(pending_.back());
        pending_.pop_back();
        // Announced twice (the walk met it again): the first listing stands.
        if (!listings_.try_emplace(folder).second)
            continue;
        lock.unlock();
        Listing listing;
        listing.readable = reader.list(folder, listing.children);
        listing.done = true;
        lock.lock();
        listings_[folder] = std::move(listing);
        listed_.notify_all();
    }
}

} // namespace dw
