#pragma once
// The backup page's action, from the Backup button on the wizard's last step: the job and the
// recorders are checked, the planner collects the job into the disc plan inside the add-data
// window and the plan is reported, the notice before burning shows, the conflicting service
// is stopped once per program run, and then the discs are asked for and burnt batch by batch
// until every disc of the plan is written, the user stops or the failed-disc maximum ends
// it. The run is recorded among the recent backups, "* Uncompleted." until it is finished.
// Pressing Backup again without a new collection continues the plan with its lowest disc not
// written, or burns a finished plan again from disc 1.

#include "core/program/ActionRun.h"
#include "drives/ActionServices.h"
#include "drives/BackupDiscWriter.h"
#include "drives/BackupServices.h"

#include <QString>

#include <optional>

namespace core {
class ActionDrivers;
} // namespace core

namespace drives {

class BackupAction {
public:
    // actions: whose summary the drive check writes again when the device settings changed
    // the drives.
    BackupAction(const ActionServices& services, const BackupServices& backup,
                 core::ActionDrivers& actions)
        : s_(services), b_(backup), actions_(actions) {}

    // The Backup button: the checks, the collection unless the plan is collected, the run. A
    // job holding items a backup cannot take (on discs, or without a full path of this
    // machine) is refused with a message naming them.
    void startBackup();
    // A plan collected on this visit of the burn step waits to be burnt (or burnt again).
    bool planCollected() const { return collection_ == Collection::Planned; }
    // A new visit of the burn step: the next Backup collects the job again.
    void forgetCollection() { collection_ = Collection::None; }
    // The summary lines of the collected plan in the backup page's event list.
    void reportBackupPlan();
    // The collected plan's run with the page's wizard buttons hidden: a new action run,
    // current while it lasts.
    void runBackup();
    // The prompts and batches, with the recent-backup record.
    void burnBackupDiscs(core::ActionRun& run);

    // What the run keeps of the plan being written.
    const BackupRun& run() const { return run_; }
    // The action run of the latest runBackup, kept until the next one: how it ended.
    const core::ActionRun* lastActionRun() const { return actionRun_ ? &*actionRun_ : nullptr; }
    // The load-disc dialog's hint about a smaller disc type for the last disc.
    const QString& discNote() const { return discNote_; }

private:
    // What the last collection on this visit of the burn step left.
    enum class Collection {
        None,         // nothing collected, or the collection was stopped
        Planned,      // the job module's plan is the job's
        OverTheLimit, // the job is beyond what a backup takes: Backup is refused
    };

    // The planner run inside the add-data window; false when it stopped or hit a limit.
    bool collect();
    QString smallerDiscHint() const;
    bool differential() const;

    ActionServices s_;
    BackupServices b_;
    core::ActionDrivers& actions_;
    BackupRun run_;
    std::optional<core::ActionRun> actionRun_;
    QString discNote_;
    // The conflicting service was stopped in this program run.
    bool serviceStopped_ = false;
    Collection collection_ = Collection::None;
};

} // namespace drives
