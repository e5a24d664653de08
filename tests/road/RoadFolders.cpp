/*
 * Roots each job's folder in the SUITE_ROAD_KEEP folder when that is set, else in the private work
 * folder; the keeping methods write only when keeping, and doneWith deletes only when not.
 */
#include "RoadFolders.h"

#include <cstdlib>
#include <fstream>

namespace roadtest {

namespace fs = std::filesystem;

RoadFolders::RoadFolders() {
    // A set but empty SUITE_ROAD_KEEP counts as unset, so everything stays in the work folder.
    if (const char* keep = std::getenv("SUITE_ROAD_KEEP"); keep && *keep) {
        keep_ = fs::absolute(keep);
        fs::create_directories(*keep_);
    }
}

fs::path RoadFolders::job(const std::string& name) const {
    return (keep_ ? *keep_ : work()) / name;
}

void RoadFolders::keepDataFolder(const std::string& job, const fs::path& dataFolder) const {
    if (!keep_)
        return;
    const fs::path to = this->job(job) / "data";
    // Emptied first so that an earlier run's copy leaves no stale files beside this one.
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(dataFolder, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

void RoadFolders::keepText(const std::string& job, const std::string& name,
                           const std::string& text) const {
    if (!keep_)
        return;
    fs::create_directories(this->job(job));
    std::ofstream(this->job(job) / name) << text;
}

void RoadFolders::doneWith(const fs::path& folder) const {
    if (!keep_)
        fs::remove_all(folder);
}

} // namespace roadtest
