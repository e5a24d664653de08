#pragma once
// The restore page's second step: the change of step, the checks when the user presses
// Restore, the discs the ticked rows need with the piece rows below each ticked split file, and
// the disc loop: ask for discs through the load-disc dialog, restore the needed discs found in
// the drives, ask again until every needed disc is done or the action ends. A stopped restore
// goes on, at the next press of Restore, with the disc where it stopped, or with the first disc
// of a split file it had half joined (no joined file outlives a run).

#include "base/UniqueFd.h"
#include "core/discs/SourcePlace.h"
#include "core/program/ActionRun.h"
#include "restore/FileLibrary.h"
#include "restore/RestoreDiscs.h"
#include "restore/RestoreProgress.h"
#include "restore/RestoreRunServices.h"
#include "restore/RestoreRunState.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace core {
class ActionDrivers;
class ActionRun;
class BusyPointer;
class DiscAccess;
class DriveServices;
class EventPump;
class MessagePrompt;
class ProgramContext;
struct RecorderSets;
struct ShellState;
struct UiGate;
} // namespace core

namespace drives {
class DiscPrompt;
}

namespace restore {

class JobNameBox;
class RestoreTargetCell;
class RestoreTree;
struct RestoreOptions;

// What the restore reads and changes of the restore page and the program around it.
struct RestoreActionServices {
    const core::ProgramContext& context;
    core::UiGate& gate;
    core::ShellState& shell;
    const core::RecorderSets& recorders;
    core::MessagePrompt& prompt;
    core::EventPump& pump;
    core::BusyPointer* busy; // may be null
    core::ActionDrivers& actions;
    core::DriveServices& drives;
    core::DiscAccess& discs; // the restore reads the backup discs through it
    std::function<void()> openDeviceSettingsDialog;
    drives::DiscPrompt& discPrompt;
    RestoreTree& tree;
    const RestoreOptions& options;
    RestoreTargetCell& target;
    const JobNameBox& jobName;
    // The backup index file read last; an empty native path before any.
    std::function<const core::SourcePlace&()> lastIndex;
    RestoreRunServices run;
};

// The first load-disc prompt is not shown when the first needed disc may still be in the drive
// from reading the backup index: only disc 1 is needed, or the list begins with disc 1 in
// single-drive or autoloader mode; either way only while the index file is still there.
bool skipFirstPrompt(const std::vector<int>& discs, int deviceMode, bool indexFileExists);

class RestoreAction {
public:
    explicit RestoreAction(const RestoreActionServices& services);
    ~RestoreAction();
    RestoreAction(const RestoreAction&) = delete;
    RestoreAction& operator=(const RestoreAction&) = delete;

    // The page's part of a step change the window has accepted.
    void showRestoreStep(int step);
    // The Restore button on the second step.
    void startRestore();

    // The discs needed and the piece rows inserted; a stop of run ends the collection.
    void neededRestoreDiscs(const core::ActionRun& run);
    // Every piece row removed; the split file of a stopped restore given up.
    void removePieceRows();
    // Runs the disc loop with the target folder opened by startRestore.
    void runRestore(core::ActionRun& run);
    void restoreFromDiscs(core::ActionRun& run);

    // A new index or an empty tree: nothing of an earlier restore is kept.
    void forgetRestore();

    const RestoreRunState& runState() const { return run_; }
    // The action run of the latest startRestore that got past its checks, kept until the
    // next one: how it ended.
    const core::ActionRun* lastActionRun() const { return actionRun_ ? &*actionRun_ : nullptr; }

private:
    // The end of a run, however it ended: a split file half joined is given up.
    void endRun();

    RestoreActionServices s_;
    RestoreRunState run_;
    std::optional<core::ActionRun> actionRun_;
    base::UniqueFd targetFolder_; // while a run goes on
    // From the latest startRestore on: the discs read for the index loaded then, and the file
    // library that reads them.
    std::optional<RestoreDiscs> discs_;
    std::optional<FileLibrary> files_;
    RestoreProgress progress_;
};

} // namespace restore
