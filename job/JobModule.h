#pragma once
// The backup job with all its commands, wired to one set of outside services, and the
// plan of its last planner run: what the main window creates once and hands to the backup
// page's widgets.

#include "job/BackupJob.h"
#include "job/ContentsCommands.h"
#include "job/ContentsShuffle.h"
#include "job/ItemAdder.h"
#include "job/JobCommands.h"
#include "job/JobOptionsEditor.h"
#include "job/JobServices.h"
#include "job/PlayListImport.h"
#include "job/plan/DiscPlan.h"

namespace job {

struct JobModule {
    explicit JobModule(const JobServices& services)
        : services(services), editor(job, services.gate, services.drives),
          commands(services, job, editor), contents(services, job), playList(services, job),
          shuffle(services, job), adder(services, job) {}
    JobModule(const JobModule&) = delete;
    JobModule& operator=(const JobModule&) = delete;

    JobServices services;
    BackupJob job;
    JobOptionsEditor editor;
    JobCommands commands;
    ContentsCommands contents;
    PlayListImport playList;
    ContentsShuffle shuffle;
    ItemAdder adder;
    // The last planner run's plan: the estimate shows it, the disc writer burns it.
    DiscPlan plan;
};

} // namespace job
