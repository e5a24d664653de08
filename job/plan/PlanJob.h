#pragma once
// The job as the planner reads it once at the start of a run.

#include "job/FileSystemChoice.h"

#include <string>
#include <vector>

namespace job {

struct PlanJobItem {
    std::string sourcePath; // full native path of a file or folder; any other is not found
    bool includeSubfolders = true;
};

struct PlanJob {
    std::vector<PlanJobItem> items;
    std::string jobName; // as entered; names the backup index
    int discType = 0;    // position in the disc-type list
    bool differential = false;
    bool splitAndSpan = false;
    int splitFileSizeMiB = 20;  // a file is cut at a disc boundary only when larger
    int splitDiscSpaceMiB = 10; // ... and only while the disc has more than this left
    FileSystemChoice fileSystem = FileSystemChoice::Joliet;
    int dateFilterDays = 0;        // 0 or less: no date limit
    std::string includeText = "*"; // ";"-separated masks, for folder items
    std::string excludeText;       // ";"-separated masks
    // The attribute boxes: an unticked box excludes entries with that attribute.
    bool keepReadOnly = true;
    bool keepHidden = true;
    bool keepSystem = true;
    bool keepCompressed = true;
    bool burnBackupIndex = true;
    bool burnMendloft = false;
};

} // namespace job
