#pragma once
// What the backup needs besides the drives' actions' services: the job module (the job, the
// plan its planner run leaves and the add-data window that runs the planner), the notice
// before burning, the program starter that stops a conflicting service, the recent backups,
// the archive-state store and the backup wizard.

#include <functional>

namespace core {
class ArchiveState;
class CoreDialogs;
class Launcher;
class RecentBackups;
} // namespace core

namespace job {
struct JobModule;
}

namespace drives {

struct BackupServices {
    job::JobModule& job;
    core::CoreDialogs& dialogs;
    core::Launcher& launcher;
    core::RecentBackups& recentBackups;
    // The archive-state store, once the program has opened it.
    std::function<core::ArchiveState*()> archive;
    // The backup wizard back to its first step.
    std::function<void()> showFirstWizardStep;
};

} // namespace drives
