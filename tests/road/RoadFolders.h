#pragma once
// Where the road works: a private work folder for the generated tree, the disc images and the
// restored targets, or, with SUITE_ROAD_KEEP=<folder>, that folder for what the road leaves to
// be judged outside the test: per job every disc as an image file, the backup's data folder
// (records, verify reports) and both restored targets.

#include "tests/support/TempDir.h"

#include <filesystem>
#include <optional>
#include <string>

namespace roadtest {

class RoadFolders {
public:
    RoadFolders();

    std::filesystem::path work() const { return work_.path(); }
    bool keeping() const { return keep_.has_value(); }

    // The job's folder: its discs, data folder and restored targets. fresh: emptied first (a
    // kept folder may hold an earlier run's).
    std::filesystem::path job(const std::string& name) const;
    void fresh(const std::string& job) const { std::filesystem::remove_all(this->job(job)); }
    std::filesystem::path discs(const std::string& job) const { return this->job(job) / "discs"; }
    std::filesystem::path target(const std::string& job, const std::string& program) const {
        return this->job(job) / ("restored by " + program);
    }

    // A copy of the backup's data folder, when keeping.
    void keepDataFolder(const std::string& job, const std::filesystem::path& dataFolder) const;
    // Writes `text` into the job's file `name`, when keeping.
    void keepText(const std::string& job, const std::string& name, const std::string& text) const;
    // A restored target once compared, unless kept.
    void doneWith(const std::filesystem::path& folder) const;

private:
    testsupport::TempDir work_;
    std::optional<std::filesystem::path> keep_;
};

} // namespace roadtest
