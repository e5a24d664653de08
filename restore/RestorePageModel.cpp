/*
 * Holds the restore page's state and turns its commands into signals for the widgets. The
 * constructor wires the index reading and the restore action to the shared services, the tree, the
 * options and the target. The index reading fills index_, and buildRestoreTree turns it into tree_
 * and empties it. Then showIndexHeader writes the title and information lines from the index's row
 * 0. Selection, find and reset changes end in updateRestoreButtons, which emits only when the
 * button states really change.
 */
#include "restore/RestorePageModel.h"

#include "core/interfaces/ActionDrivers.h"
#include "core/interfaces/MainPage.h"
#include "core/program/FlagGuard.h"
#include "core/program/ProgramWide.h"
#include "core/program/UiGate.h"
#include "core/system/BusyPointer.h"
#include "core/system/EventPump.h"
#include "core/system/MessagePrompt.h"
#include "restore/FindNameForm.h"
#include "restore/JobNameBox.h"
#include "restore/RestoreSelection.h"
#include "restore/RestoreTexts.h"
#include "restore/RestoreTreeBuilder.h"

#include <algorithm>

namespace restore {

namespace {

// Indexes into info_ for the three information lines: backup time, backup summary and selection
// summary.
constexpr int kInfoBackupTime = 0;
constexpr int kInfoSummary = 1;
constexpr int kInfoSelection = 2;

} // namespace

// reading_ and action_ take references to tree_, options_, target_ and this page. They are
// declared after those members, so they are constructed last. The lastIndex lambda reaches
// reading_, which is built before action_.
RestorePageModel::RestorePageModel(const RestorePageServices& services, QObject* parent)
    : QObject(parent), s_(services),
      target_(services.context, services.gate, services.prompt, services.folders),
      title_(kBackupIndexTitle),
      reading_({.context = services.context,
                .gate = services.gate,
                .recorders = services.recorders,
                .prompt = services.prompt,
                .pump = services.pump,
                .busy = services.busy,
                .drives = services.drives,
                .discs = services.discs,
                .openDeviceSettingsDialog = services.openDeviceSettingsDialog,
                .discPrompt = services.discPrompt,
                .chooser = services.indexChooser,
                .page = *this,
                .eventLog = services.run.eventLog}),
      action_({.context = services.context,
               .gate = services.gate,
               .shell = services.shell,
               .recorders = services.recorders,
               .prompt = services.prompt,
               .pump = services.pump,
               .busy = services.busy,
               .actions = services.actions,
               .drives = services.drives,
               .discs = services.discs,
               .openDeviceSettingsDialog = services.openDeviceSettingsDialog,
               .discPrompt = services.discPrompt,
               .tree = tree_,
               .options = options_,
               .target = target_,
               .jobName = services.jobName,
               .lastIndex = [this]() -> const core::SourcePlace& { return reading_.lastIndex(); },
               .run = services.run}) {
    // The index is read into the tree's rows as it comes: its text is never held whole.
    index_.makeTreeRowsAsRead(core::kRestoreKitInstallerName);
    // Sets the buttons for the empty tree; a signal follows only if they differ from the default
    // states.
    updateRestoreButtons();
}

void RestorePageModel::applyRestoreDefaults(bool skipOpen, bool skipSystem, int replaceMode) {
    RestoreOptions options = options_;
    // An out-of-range mode is clamped: 7 gives 3 (SkipExisting), -1 gives 0 (ReplaceAll).
    // onlyRestoreFile keeps its current value.
    options.restoreMode = static_cast<ReplaceMode>(std::clamp(replaceMode, 0, 3));
    options.skipOpen = skipOpen;
    options.skipSystem = skipSystem;
    setOptions(options);
}

void RestorePageModel::setOptions(const RestoreOptions& options) {
    // Equal options emit nothing, so applying the same defaults twice causes no second
    // optionsChanged.
    if (options == options_)
        return;
    options_ = options;
    emit optionsChanged();
}

void RestorePageModel::setTitle(const QString& text, int flood) {
    title_ = text;
    flood_ = flood;
    emit titleChanged();
}

void RestorePageModel::setInfo(int row, const QString& text) {
    // row is one of the kInfo indexes (0 to 2). infoChanged is emitted even when the text is
    // unchanged.
    info_[static_cast<std::size_t>(row)] = text;
    emit infoChanged();
}

void RestorePageModel::resetRestorePage() {
    action_.forgetRestore();
    // Keeps the current flood percent; only the title text goes back to the plain index title.
    setTitle(kBackupIndexTitle, flood_);
    tree_.clear();
    info_ = {};
    infoIcons_ = false;
    emit infoChanged();
    // The find text and row are emptied so Find Next has nothing to continue from. The match case
    // setting is left as it was.
    find_.findString.clear();
    find_.findRow = 0;
    s_.jobName.setJobName(QString());
    // Lets pending events run, so the cleared page can be shown before the caller goes on.
    s_.pump.processEvents();
}

void RestorePageModel::buildRestoreTree() {
    // actionBusy stays set and the busy pointer stays shown until the build returns, including
    // while events are pumped at each progress step.
    core::FlagGuard busy(s_.gate.actionBusy);
    core::BusyPointerScope pointer(s_.busy);
    resetRestorePage();
    updateRestoreButtons();
    s_.pump.processEvents();
    // Row 0 holds the header, so an index with only that row builds no tree and the page stays as
    // the reset left it.
    if (index_.rows() > 1) {
        BuiltTree built =
            buildTreeRows(index_, core::kRestoreKitInstallerName, [this](int percent) {
                // Each progress step shows the percent in the title and its bar, then lets events
                // through so the page repaints.
                setTitle(readingIndexTitle(percent), percent);
                s_.pump.processEvents();
            });
        tree_.treeRowCount = static_cast<std::int32_t>(built.rows.size());
        tree_.maxOutlineLevel = built.maxOutlineLevel;
        tree_.setRows(std::move(built.rows));
        // Runs before index_.clear() because it reads the header cells of row 0.
        showIndexHeader(built.installerCount);
    }
    index_.clear();
    // Resets the bar to 0 while keeping the title showIndexHeader wrote, or the reset title when
    // no tree was built.
    setTitle(title_, 0);
    updateRestoreButtons();
}

void RestorePageModel::showIndexHeader(int installerCount) {
    // Cell 1 of the header row is the job name and cell 5 the backup time.
    const QString jobName = index_.cell(0, 1).trimmed();
    s_.jobName.setJobName(jobName);
    setTitle(backupIndexTitle(jobName), flood_);
    setInfo(kInfoSummary, backupSummaryLine(index_, indexIsDifferential, installerCount));
    setInfo(kInfoBackupTime, backupTimeLine(index_.cell(0, 5)));
    infoIcons_ = true;
    // The selection totals start at zero before the summary line is written with the target's
    // text.
    tree_.totals.selectedFileCount = 0;
    tree_.totals.selectedBytes = 0;
    showRestoreSelectionSummary(true);
}

void RestorePageModel::updateRestoreButtons() {
    const RestoreButtonStates states = restoreButtonsFor(tree_, find_);
    // Equal states emit nothing, so frequent calls after clicks and finds cost only a comparison.
    if (states == buttons_)
        return;
    buttons_ = states;
    emit buttonsChanged();
}

void RestorePageModel::showRestoreStep(int step) {
    action_.showRestoreStep(step);
}

void RestorePageModel::startRestore() {
    action_.startRestore();
}

void RestorePageModel::clearIndexAndTree() {
    action_.forgetRestore();
    index_.clear();
    tree_.clear();
}

core::DisabledRestoreItems RestorePageModel::disabledMenuItems() const {
    using Item = core::RestoreMenuItem;
    core::DisabledRestoreItems disabled;
    // Each tree button maps to one menu item, which is disabled while its button is off. Items not
    // listed here are never reported as disabled.
    const std::pair<bool, Item> items[] = {{buttons_.selectAll, Item::SelectAll},
                                           {buttons_.invert, Item::InvertSelect},
                                           {buttons_.find, Item::Find},
                                           {buttons_.findNext, Item::FindNext}};
    for (const auto& [enabled, item] : items) {
        if (!enabled)
            disabled.insert(item);
    }
    return disabled;
}

void RestorePageModel::menuCommand(core::RestoreMenuItem item) {
    using Item = core::RestoreMenuItem;
    switch (item) {
    case Item::LoadDisc:
        loadDiscs();
        break;
    case Item::ReadIndex:
        readIndexFromDiscs();
        break;
    case Item::SelectAll:
        selectAllRestoreItems();
        break;
    case Item::InvertSelect:
        invertSelection();
        break;
    case Item::Find:
        openFind();
        break;
    case Item::FindNext:
        findNextMatch();
        break;
    case Item::SelectFolder:
        target_.browseRestoreFolder();
        break;
    default:
        break; // the explorer, device and default-options items are the window's
    }
}

void RestorePageModel::selectionChanged(int first, int last) {
    // The tree is told the changed row range first, so the button states and summary are computed
    // from the updated checks.
    tree_.notifyChecksChanged(first, last);
    updateRestoreButtons();
    showRestoreSelectionSummary(true);
}

void RestorePageModel::checkBoxClicked(int row, RestoreCheckState offered) {
    core::BusyPointerScope pointer(s_.busy);
    const ChangedRows changed = restore::checkBoxClicked(tree_, row, offered);
    // changed.last of 0 means the click changed no row, so nothing is notified.
    if (changed.last > 0)
        selectionChanged(changed.first, changed.last);
}

void RestorePageModel::selectAllRestoreItems() {
    core::BusyPointerScope pointer(s_.busy);
    restore::selectAllRestoreItems(tree_);
    emit treeFocusRequested();
    // Rows are numbered from 1, so 1 to rowCount covers the whole tree.
    selectionChanged(1, tree_.rowCount());
}

void RestorePageModel::invertSelection() {
    core::BusyPointerScope pointer(s_.busy);
    invertRestoreSelection(tree_);
    emit treeFocusRequested();
    selectionChanged(1, tree_.rowCount());
}

void RestorePageModel::expandTree() {
    emit expandAllRequested();
}

void RestorePageModel::collapseRestoreTree() {
    emit collapseAllRequested();
}

QString RestorePageModel::showRestoreSelectionSummary(bool showTarget) {
    QString text = selectionSummaryLine(tree_.totals);
    // The target's tooltip is added after two spaces only when asked for and not empty.
    if (showTarget && !target_.toolTip().isEmpty())
        text += QStringLiteral("  ") + target_.toolTip();
    setInfo(kInfoSelection, text);
    return text;
}

bool RestorePageModel::findText(const QString& text, int matchCase) {
    const int row = firstTreeMatch(tree_, find_, text, matchCase);
    // On a miss firstTreeMatch has cleared find_, so the buttons are updated either way.
    if (row > 0)
        emit rowRevealed(row);
    updateRestoreButtons();
    return row > 0;
}

void RestorePageModel::findNextInRestoreTree() {
    const int row = nextTreeMatch(tree_, find_);
    // After a miss find_.findRow is 0, so the next Find Next starts again at the top. This path
    // leaves the buttons unchanged.
    if (row == 0) {
        s_.prompt.ask({QStringLiteral("No more matching item found."), QStringLiteral("Find Next"),
                       core::MessageButtons::Ok, core::MessageIcon::Exclamation});
        return;
    }
    emit rowRevealed(row);
    updateRestoreButtons();
}

void RestorePageModel::openFind() {
    {
        // The modal flag is held only inside this block, so it is cleared once the dialog returns
        // and before the tree asks for focus.
        core::FlagGuard modal(s_.gate.modalDialogOpen);
        FindNameForm form(*this, s_.prompt);
        s_.findDialog.runFindDialog(form);
    }
    emit treeFocusRequested();
}

void RestorePageModel::findNextMatch() {
    findNextInRestoreTree();
    emit treeFocusRequested();
}

} // namespace restore
