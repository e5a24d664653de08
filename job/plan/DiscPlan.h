#pragma once
// The plan a planner run leaves: rows assigned to discs, the totals and the index names.
// The disc writer burns it, the estimate shows it and the index lists it for the restore.

#include "job/plan/IndexNames.h"
#include "job/plan/PlanConstants.h"
#include "job/plan/PlanRow.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <span>
#include <vector>

namespace job {

struct DiscPlan {
    // Plan rows in order; rows[0] is the index row of a plan that has an index. The rows of
    // disc n are contiguous, each folder before its contents.
    std::vector<PlanRow> rows;

    std::int64_t totalBytes = 0;     // bytes of the collected files (not the index, installer)
    std::int32_t totalFileCount = 0; // files and split sources, the installer included
    std::int32_t splitSources = 0;   // split sources
    std::int32_t discCount = 0;      // discs of the plan
    // Bytes planned on disc n at index n - 1 (reserve and 4,096 per row included); 0 beyond
    // discCount.
    std::array<std::int64_t, kDiscLimit> discSizes{};
    bool indexOnDisc = false; // rows[0] is the backup index; discs are labelled "Backup #n"
    // The job asks for the restore kit's installer, but its file was not there when the plan
    // was made: no disc carries it.
    bool installerMissing = false;
    // A differential plan made while the archive-state store could not be read: every file
    // counted as changed, so the plan takes every file.
    bool archiveStateUnread = false;

    // Counts of the index header, taken before empty folders were pruned.
    std::int32_t pieces = 0;
    std::int32_t entries = 0;
    // The index row's size the disc filling used (the first write); rows[0].size holds the
    // final size after a backup run.
    std::int64_t plannedIndexSize = 0;

    IndexNames names;
    std::time_t backupTime = 0;

    // discSizes of disc n (1 to 100); std::out_of_range otherwise.
    std::int64_t discSize(int n) const;
    // The rows of disc n in plan order.
    std::span<const PlanRow> discRows(int n) const;
};

} // namespace job
