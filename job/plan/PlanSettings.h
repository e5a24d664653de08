#pragma once
// Program settings and places a planner run reads.

#include "job/plan/PlanConstants.h"

#include <cstdint>
#include <string>

namespace job {

struct PlanSettings {
    bool excludeTopFolder = true;   // leave out the top folder of a single-folder job
    bool excludeEmptyFolder = true; // prune empty folders
    std::int64_t discReserve = kDiscReserve;
    std::string archivePassword; // the index archive's password (section Restore)
    std::string workFolder;      // private work folder (native) for the index files
    std::string installerPath;   // the restore-kit installer shipped with the program
};

} // namespace job
