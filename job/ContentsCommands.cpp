/*
 * Turns grid and button actions into edits of the job's contents and then keeps the job's flags,
 * button states and view requests in step. Adding and creating first check the busy gate and hold
 * modalDialogOpen for as long as their window is open. Deleting, moving and sorting act on the
 * current row and do nothing while no row is current (-1). Renames and include-box clicks arrive
 * through the ContentsEditHandler overrides.
 */
#include "job/ContentsCommands.h"

#include "core/program/FlagGuard.h"
#include "core/program/UiGate.h"
#include "core/system/MessagePrompt.h"
#include "core/texts/DisplayLocale.h"
#include "job/BackupJob.h"
#include "job/ContentsRowFill.h"
#include "job/ItemAdder.h"
#include "job/ItemAdding.h"

namespace job {

ContentsCommands::ContentsCommands(const JobServices& services, BackupJob& job)
    : services_(services), job_(job) {}

void ContentsCommands::addItems() {
    // Adding is refused outright while an action runs. No pointer change or button update follows.
    if (services_.gate.actionBusy)
        return;
    job_.requestView(JobViewRequest::BusyPointer);
    {
        // The guard holds modalDialogOpen only for this block, so the focus and pointer requests
        // below run after the selector has closed.
        core::FlagGuard modal(services_.gate.modalDialogOpen);
        services_.adding.openItemSelector();
    }
    job_.requestView(JobViewRequest::FocusContents);
    job_.requestView(JobViewRequest::NormalPointer);
    // The selector may have added rows, so the button states are recomputed from the new count.
    job_.updateJobButtons();
}

void ContentsCommands::createItem() {
    if (services_.gate.actionBusy)
        return;
    // The limit check comes before the dialog opens, so a full job never shows the create-item
    // dialog.
    if (refuseItemAtContentsLimit(job_, services_.prompt))
        return;
    core::FlagGuard modal(services_.gate.modalDialogOpen);
    services_.adding.openCreateItemDialog();
}

void ContentsCommands::filesDropped(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    core::FlagGuard modal(services_.gate.modalDialogOpen);
    services_.adding.addDroppedFiles(paths);
}

ItemKind ContentsCommands::appendCreatedItem(ItemKind kind, const QString& nameOnDisc,
                                             const QString& sourcePath) {
    ContentsRow row = fillNewItemRow(kind, nameOnDisc, sourcePath, services_.discs);
    const ItemKind made = row.kind;
    job_.contents().append(std::move(row));
    // The appended row is last, so its index is count - 1. For example, a job with 4 rows selects
    // row 4.
    job_.selectRow(job_.contents().count() - 1);
    // Unlike the row filling the job-file reader shares, a created item is an edit:
    // closing without the save question would lose it.
    job_.setJobChanged(true);
    return made;
}

void ContentsCommands::deleteItem() {
    JobContents& contents = job_.contents();
    const int row = contents.current();
    if (row < 0)
        return;
    contents.remove(row);
    // After removing the last remaining row, current() is -1, and then nothing is selected or
    // scrolled.
    if (contents.current() >= 0)
        job_.selectRow(contents.current());
    // An empty job has nothing to estimate, so the estimate result is hidden.
    if (contents.isEmpty())
        job_.showEstimateIndicator(false);
    job_.requestView(JobViewRequest::FocusContents);
    job_.updateJobButtons();
    job_.setJobChanged(true);
}

void ContentsCommands::deleteKey() {
    // The button state is reused as the rule here, so the key does exactly what the delete button
    // would do.
    if (!job_.jobButtons().deleteItem)
        return;
    const core::MessageAnswer answer = services_.prompt.ask(
        {QStringLiteral("Do you want to delete selected item?"), core::kTitleConfirm,
         core::MessageButtons::YesNo, core::MessageIcon::Question});
    if (answer == core::MessageAnswer::Yes)
        deleteItem();
}

void ContentsCommands::clearAll() {
    const core::MessageAnswer answer = services_.prompt.ask(
        {QStringLiteral("Are you sure you want to clear all items in current backup contents?"),
         QStringLiteral("Confirm Clear All"), core::MessageButtons::YesNo,
         core::MessageIcon::Question, 2});
    if (answer != core::MessageAnswer::Yes)
        return;
    // The job is marked changed before the rows go. This also hides the estimate result, which is
    // hidden once more below.
    job_.setJobChanged(true);
    job_.contents().clear();
    job_.requestView(JobViewRequest::FocusContents);
    job_.showEstimateIndicator(false);
    job_.updateJobButtons();
}

void ContentsCommands::moveUp() {
    JobContents& contents = job_.contents();
    const int row = contents.current();
    // A row below 1 is either the first row or no row at all, so there is nowhere to move up to.
    if (row < 1)
        return;
    contents.move(row, row - 1);
    job_.selectRow(row - 1);
    job_.setJobChangedFlag(true);
    job_.updateJobButtons();
}

void ContentsCommands::moveDown() {
    JobContents& contents = job_.contents();
    const int row = contents.current();
    // For example, with 3 rows, row 2 is last and stays put. A current row of -1 is refused too.
    if (row < 0 || row >= contents.count() - 1)
        return;
    contents.move(row, row + 1);
    job_.selectRow(row + 1);
    job_.setJobChangedFlag(true);
    job_.updateJobButtons();
}

std::optional<bool> ContentsCommands::sortBy(ContentsColumn column) {
    JobContents& contents = job_.contents();
    if (contents.current() < 0)
        return std::nullopt;
    job_.requestView(JobViewRequest::BusyPointer);
    const bool ascending = sort_.sortBy(contents, column, core::displayLocale());
    // The view is scrolled to whatever row is current after the reorder.
    job_.requestView(JobViewRequest::ScrollToRow, contents.current());
    job_.requestView(JobViewRequest::NormalPointer);
    return ascending;
}

bool ContentsCommands::renameItem(int row, const QString& text) {
    switch (job_.contents().rename(row, text)) {
    case RenameOutcome::Renamed:
        // The name is saved with the job, so a rename is a change; it does not
        // touch what the estimate found.
        job_.setJobChangedFlag(true);
        return true;
    case RenameOutcome::Unchanged:
        return true;
    case RenameOutcome::Empty:
        return false;
    case RenameOutcome::Duplicate:
        services_.prompt.ask({QStringLiteral("Name duplicated!"), core::kTitleError,
                              core::MessageButtons::Ok, core::MessageIcon::Critical});
        job_.requestView(JobViewRequest::EditName, row);
        return false;
    }
    // Reached only for a value outside the four outcomes. Such an edit is reported as not kept.
    return false;
}

void ContentsCommands::setIncludeSubfolders(int row, bool ticked) {
    job_.contents().setIncludeSubfolders(row, ticked ? core::CellCheck::Checked
                                                     : core::CellCheck::Unchecked);
    // The box is applied first and the job is then marked changed, which hides the estimate
    // result.
    job_.setJobChanged(true);
}

} // namespace job
