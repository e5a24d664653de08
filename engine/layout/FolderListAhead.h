#pragma once
// Source folders listed ahead of a folder walk on a few threads of their own. The walk says
// which folders it will enter, in the order it will enter them; the threads list the next of
// those first (the most recently announced ones: a depth-first walk enters them next) while the
// walk adds what it has. A folder no thread has begun is listed on the walk's own thread, so a
// busy machine costs the walk no more than listing alone.

#include "engine/layout/SourceSearch.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace dw {

class FolderListAhead {
public:
    FolderListAhead() = default;
    ~FolderListAhead();
    FolderListAhead(const FolderListAhead&) = delete;
    FolderListAhead& operator=(const FolderListAhead&) = delete;

    // The walk will enter `folders` next, in this order (before any folder announced earlier).
    void expect(const std::vector<std::string>& folders);

    // As SourceFolderReader::list: the children of `folder`, sorted, into `children`.
    bool list(const std::string& folder, std::vector<SourceItem>& children);

private:
    struct Listing {
        bool done = false;
        bool readable = false;
        std::vector<SourceItem> children;
    };

    void start();
    void work();

    SourceFolderReader ownReader_;
    std::mutex mutex_;
    std::condition_variable workAvailable_;             // the threads wait here
    std::condition_variable listed_;                    // the walk waits here
    std::vector<std::string> pending_;                  // announced, not begun; the next one last
    std::unordered_map<std::string, Listing> listings_; // begun by a thread, not yet taken
    bool started_ = false;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace dw
