/*
 * Implements the window's job page over the job module. Commands go to the module's commands,
 * contents, play list and shuffle parts. Menu state is derived from the job's button states. Each
 * menu item maps onto one module action, except the window's own items, which are ignored here.
 * Clearing empties the contents, refreshes the job buttons and replaces the disc plan with a
 * default one.
 */
#include "apps/vorkan2/JobPageAdapter.h"

#include "job/JobModule.h"
#include "job/plan/BackupIndexWriter.h"

#include <QFileInfo>

namespace vorkan2 {

void JobPageAdapter::openBackupTask(bool force) {
    module_.commands.openBackupTask(force);
}

bool JobPageAdapter::confirmSaveJobChanges() {
    return module_.commands.confirmSaveJobChanges();
}

void JobPageAdapter::newJobCommand() {
    module_.commands.newJobCommand();
}

void JobPageAdapter::openJobFile(const QString& path) {
    module_.commands.openJobFile(path);
}

void JobPageAdapter::saveJobCommand() {
    module_.commands.saveJobCommand();
}

void JobPageAdapter::saveJobButton() {
    module_.commands.saveJobButton();
}

// The buttons are updated after the contents are cleared, so they reflect the empty list. The plan
// is replaced last, so a later deleteTempIndexFiles sees the default plan's names rather than the
// last run's.
void JobPageAdapter::clearContentsAndPlan() {
    module_.job.contents().clear();
    module_.job.updateJobButtons();
    module_.plan = job::DiscPlan{};
}

// Deletes the files named by the plan held now, so the order relative to clearContentsAndPlan
// decides which names are used.
void JobPageAdapter::deleteTempIndexFiles() {
    job::BackupIndexWriter().deleteTempFiles(module_.plan.names);
}

// Each job button that is off disables its menu item. For example, with only saveJob and randomize
// off, the set holds SaveJob and Randomize.
core::DisabledBackupItems JobPageAdapter::disabledMenuItems() const {
    const job::JobButtonStates& buttons = module_.job.jobButtons();
    core::DisabledBackupItems disabled;
    if (!buttons.saveJob)
        disabled.insert(core::BackupMenuItem::SaveJob);
    if (!buttons.deleteItem)
        disabled.insert(core::BackupMenuItem::DeleteItem);
    if (!buttons.clearAll)
        disabled.insert(core::BackupMenuItem::ClearAll);
    if (!buttons.randomize)
        disabled.insert(core::BackupMenuItem::Randomize);
    return disabled;
}

bool JobPageAdapter::saveJobEnabled() const {
    return module_.job.jobButtons().saveJob;
}

QString JobPageAdapter::selectedItemFolder() const {
    const job::JobContents& contents = module_.job.contents();
    // A negative current row means nothing is selected, which gives an empty string.
    if (contents.current() < 0)
        return {};
    // Only a full path of this machine has a folder; no other source text is read against the
    // working folder.
    const QString* path = contents.row(contents.current()).nativePath();
    // An item without a native path gives an empty string; otherwise the result is the absolute
    // folder of that path.
    return path ? QFileInfo(*path).absolutePath() : QString();
}

void JobPageAdapter::menuCommand(core::BackupMenuItem item) {
    switch (item) {
    case core::BackupMenuItem::SelectItem:
        module_.contents.addItems();
        break;
    case core::BackupMenuItem::CreateItem:
        module_.contents.createItem();
        break;
    case core::BackupMenuItem::ImportM3U:
        module_.playList.importM3UList();
        break;
    case core::BackupMenuItem::Randomize:
        module_.shuffle.randomizeContents();
        break;
    case core::BackupMenuItem::DeleteItem:
        module_.contents.deleteItem();
        break;
    case core::BackupMenuItem::ClearAll:
        module_.contents.clearAll();
        break;
    case core::BackupMenuItem::OpenJob:
        module_.commands.openJobButton();
        break;
    case core::BackupMenuItem::NewJob:
        module_.commands.newJobButton();
        break;
    case core::BackupMenuItem::SaveJob:
        module_.commands.saveJobButton();
        break;
    case core::BackupMenuItem::LaunchExplorer:
    case core::BackupMenuItem::DeviceSettings:
    case core::BackupMenuItem::DefaultOptions:
        break; // the window's own items
    }
}

} // namespace vorkan2
