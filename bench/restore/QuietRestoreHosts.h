/*
 * Lets a bench drive a restore page model with no real work behind it. Each No* host answers at
 * once with a fixed result or does nothing. QuietRestorePage owns one of each, together with the
 * test program state and the fake engine, view, event log, grids, clock and sound, and hands them
 * all to RestorePageModel in its constructor. seconds turns a timer reading into seconds for
 * printing phase times.
 */
#pragma once
// The hosts a restore page needs and a bench never uses: no replace question is answered but
// Skip, no action starts, no folder is picked, no drive is read, no disc is asked for.

#include "core/actionlists/ActionGrids.h"
#include "core/discs/DiscAccess.h"
#include "core/interfaces/ActionDrivers.h"
#include "core/interfaces/DriveServices.h"
#include "core/program/ProgramWide.h"
#include "core/records/DiscRecords.h"
#include "core/system/EventPump.h"
#include "core/system/FolderPicker.h"
#include "core/system/MessagePrompt.h"
#include "core/testing/CountingCompletionSound.h"
#include "core/testing/FakeClock.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/RecordingMainView.h"
#include "core/testing/TestProgramState.h"
#include "drives/DiscPrompt.h"
#include "drives/testing/FakeEngine.h"
#include "restore/FindNameForm.h"
#include "restore/IndexChooserPrompt.h"
#include "restore/JobNameBox.h"
#include "restore/ReplacePrompt.h"
#include "restore/RestorePageModel.h"

#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <vector>

namespace restorebench {

struct NoReplacePrompt final : restore::ReplacePrompt {
    restore::ReplaceAnswer ask(const restore::ReplaceQuestion&) override {
        return restore::ReplaceAnswer::Skip;
    }
};
// All four calls return at once with no effect.
struct NoActions final : core::ActionDrivers {
    void startBackup() override {}
    void startErase() override {}
    void showActionSummary(core::ActionPage) override {}
    void reportBackupPlan() override {}
};
struct NoFolders final : core::FolderPicker {
    // Returns a default-constructed QString for any start folder.
    QString browseForFolder(const QString&) override { return {}; }
};
struct NoFindDialog final : restore::FindNamePrompt {
    // The form is left as passed and no dialog is shown.
    void runFindDialog(restore::FindNameForm&) override {}
};
// The index is loaded by the bench itself, never read from a drive.
struct NoDrives final : core::DriveServices {
    void readDeviceSettings() override {}
    QString deviceCaption() const override { return {}; }
    // False for every disc type.
    bool checkDrivesForDiscType(int) override { return false; }
    void showDeviceDialog(core::DeviceDialogCause) override {}
    void unlockMedium() override {}
};
struct NoDiscPrompt final : drives::DiscPrompt {
    drives::LoadDiscAnswer promptLoadDisc(const drives::LoadDiscRequest&) override {
        // Answers every request as loaded at once, with no prompt shown.
        return drives::LoadDiscAnswer::loaded();
    }
};
struct NoIndexChooser final : restore::IndexChooserPrompt {
    // The callback is never called, so no index is chosen through this host.
    void chooseIndex(const std::vector<job::FoundIndex>&,
                     const std::function<void(const job::FoundIndex&)>&) override {}
};

// Divides nanoseconds by 1e9, so 2,500,000,000 ns gives 2.5 s; the double keeps the fraction of a
// second.
inline double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// A restore page over the quiet hosts, asking through `prompt` and letting events through
// `pump`; the restore run is not measured, so its services go nowhere.
struct QuietRestorePage {
    // Designated initializers must follow the declaration order of the options type's fields, so a
    // new field goes in the same place here. busy is null, openDeviceSettingsDialog is empty and
    // setWizardStep ignores each step. Every reference given here points at a member declared
    // before page.
    QuietRestorePage(core::MessagePrompt& prompt, core::EventPump& pump)
        : page({.context = state.context,
                .gate = state.gate,
                .shell = state.shell,
                .recorders = state.recorders,
                .actions = actions,
                .prompt = prompt,
                .pump = pump,
                .busy = nullptr,
                .folders = folders,
                .jobName = jobName,
                .findDialog = findDialog,
                .drives = drives,
                .openDeviceSettingsDialog = {},
                .discPrompt = discPrompt,
                .indexChooser = chooser,
                .discs = nativeOnly,
                .run = {.engine = engine,
                        .view = window,
                        .eventLog = eventLog,
                        .grids = grids,
                        .discRecords = discRecords,
                        .sound = sound,
                        .clock = clock,
                        .replacePrompt = replacePrompt,
                        .setWizardStep = [](int) {
                        }}}) {}

    // Declared first, because its context, gate, shell and recorders go to the page and its shell
    // goes to window.
    core::TestProgramState state;
    NoActions actions;
    NoFolders folders;
    restore::KeptJobName jobName;
    NoFindDialog findDialog;
    NoDrives drives;
    NoDiscPrompt discPrompt;
    NoIndexChooser chooser;
    drives::FakeEngine engine;
    QStringList windowLog;
    // Writes into windowLog and reads state.shell, and both are declared above it.
    core::RecordingMainView window{windowLog, state.shell};
    core::RecordingEventLog eventLog;
    core::ActionGrids grids;
    core::DiscRecords discRecords{QString(), QString()};
    core::CountingCompletionSound sound;
    core::FakeClock clock;
    NoReplacePrompt replacePrompt;
    core::NoDiscAccess nativeOnly; // the index is this machine's file
    // Declared last because members are built in declaration order and destroyed in reverse, so
    // every host and service the page refers to exists before it and outlives it.
    restore::RestorePageModel page;
};

} // namespace restorebench
