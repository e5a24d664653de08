#pragma once
// Everything a backup run reads of the job, copied at its start: the items in grid
// order and the options.

#include "job/ContentsRow.h"
#include "job/JobOptions.h"

#include <vector>

namespace job {

struct JobItem {
    ItemKind kind = ItemKind::File;
    QString nameOnDisc;
    QString sourcePath; // as the user gave it or the job file holds it
    // Where sourcePath leads, read once where it entered the job; nothing when it names no place.
    std::optional<core::SourcePlace> source;
    bool includeSubfolders = false; // the row's box is ticked
};

struct JobSnapshot {
    std::vector<JobItem> items;
    JobOptions options;
};

} // namespace job
