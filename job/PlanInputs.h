#pragma once
// What a planner run reads, taken from the job on the backup page and the program's
// settings at the start of the run.

#include "job/JobSnapshot.h"
#include "job/plan/PlanJob.h"
#include "job/plan/PlanSettings.h"

namespace core {
class ProgramContext;
}

namespace job {

// The job's items in grid order and its options, as the planner reads them. Only the items
// of this machine, by their full paths: an item on a disc has no native path, an item whose
// source names no place has no path at all, and a run of a job that holds either is refused
// before it starts.
PlanJob toPlanJob(const JobSnapshot& snapshot);

// The settings and places of this program run: the folder options, the archive password
// of the settings file, the private work folder and the restore-kit installer.
PlanSettings toPlanSettings(const core::ProgramContext& context);

} // namespace job
