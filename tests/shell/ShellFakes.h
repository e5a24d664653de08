/*
 * Each fake keeps a reference to a QStringList owned by the test and appends one fixed-format line
 * per command, so calls to pages, actions, drives, dialogs and the tray interleave in call order.
 * Queries such as disabledMenuItems, saveJobEnabled or isAvailable return public fields without
 * logging, so the log holds commands only. Tests script the fakes through public fields: queued
 * answers, results, flags and callbacks that run inside a call to stand for what the user does
 * meanwhile. The drive and dialog fakes also hold a UiGate by reference and log its flags at the
 * moment they run. The log and gate must outlive every fake.
 */
#pragma once
// Fakes of the main window's interfaces for the tests of its rules. Every fake writes
// what it is asked into one shared call log, so a test reads a whole sequence at once.

#include "core/interfaces/ActionDrivers.h"
#include "core/interfaces/CoreDialogs.h"
#include "core/interfaces/DriveServices.h"
#include "core/interfaces/JobPage.h"
#include "core/interfaces/RestorePage.h"
#include "core/interfaces/TrayIcon.h"
#include "core/program/UiGate.h"
#include "core/testing/RecordingMainView.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace shelltest {

using namespace core;

// Gives the lowercase word used in log lines, e.g. "showActionSummary erase". The switch has no
// default, so a value outside the three enumerators falls through to an empty string.
inline QString pageName(ActionPage page) {
    switch (page) {
    case ActionPage::Backup:
        return QStringLiteral("backup");
    case ActionPage::Restore:
        return QStringLiteral("restore");
    case ActionPage::Erase:
        return QStringLiteral("erase");
    }
    return QString();
}

class FakeJobPage final : public JobPage {
public:
    explicit FakeJobPage(QStringList& log) : log_(log) {}

    void openBackupTask(bool force) override {
        // The flag is logged as a number, so a call with false reads "openBackupTask 0".
        log_ << QStringLiteral("openBackupTask %1").arg(force);
        // The hook runs after the line is logged, so anything it logs lands after
        // "openBackupTask".
        if (onTask01)
            onTask01(force);
    }
    bool confirmSaveJobChanges() override {
        log_ << QStringLiteral("confirmSaveJobChanges");
        // With nothing queued the fake answers yes, so tests that don't script the save question
        // carry on past it.
        if (confirmAnswers.empty())
            return true;
        // Answers are used front first, one per call: with {false, true} queued, the first call
        // gives false, the second true, and later calls true again from the empty queue.
        const bool answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
    void newJobCommand() override { log_ << QStringLiteral("newJobCommand"); }
    void openJobFile(const QString& path) override {
        log_ << QStringLiteral("openJobFile '%1'").arg(path);
    }
    void saveJobCommand() override { log_ << QStringLiteral("saveJobCommand"); }
    void saveJobButton() override { log_ << QStringLiteral("saveJobButton"); }
    void clearContentsAndPlan() override { log_ << QStringLiteral("clearContentsAndPlan"); }
    void deleteTempIndexFiles() override { log_ << QStringLiteral("deleteTempIndexFiles"); }
    DisabledBackupItems disabledMenuItems() const override { return disabled; }
    void menuCommand(BackupMenuItem item) override {
        log_ << QStringLiteral("job menu %1").arg(static_cast<int>(item));
    }
    QString selectedItemFolder() const override { return selectedFolder; }
    bool saveJobEnabled() const override { return saveJob; }

    std::deque<bool> confirmAnswers; // then true
    QString selectedFolder;
    bool saveJob = true;
    std::function<void(bool)> onTask01;
    DisabledBackupItems disabled;

private:
    QStringList& log_;
};

class FakeRestorePage final : public RestorePage {
public:
    explicit FakeRestorePage(QStringList& log) : log_(log) {}

    void setRestoreTarget(const QString& folder) override {
        log_ << QStringLiteral("setRestoreTarget '%1'").arg(folder);
    }
    void showRestoreTargetFreeSpace() override {
        log_ << QStringLiteral("showRestoreTargetFreeSpace");
    }
    // Both flags are logged as 0 or 1, then the mode, giving e.g. "applyRestoreDefaults 0 0 0".
    void applyRestoreDefaults(bool skipOpen, bool skipSystem, int mode) override {
        log_ << QStringLiteral("applyRestoreDefaults %1 %2 %3")
                    .arg(skipOpen)
                    .arg(skipSystem)
                    .arg(mode);
    }
    void resetRestorePage() override { log_ << QStringLiteral("resetRestorePage"); }
    void focusLoadDisc() override { log_ << QStringLiteral("focusLoadDisc"); }
    void updateRestoreButtons() override { log_ << QStringLiteral("updateRestoreButtons"); }
    void showRestoreStep(int step) override {
        log_ << QStringLiteral("showRestoreStep %1").arg(step);
    }
    void startRestore() override { log_ << QStringLiteral("startRestore"); }
    void clearIndexAndTree() override { log_ << QStringLiteral("clearIndexAndTree"); }
    // Reports no disabled restore items in every case; unlike the job page there is no field to
    // change this.
    DisabledRestoreItems disabledMenuItems() const override { return {}; }
    void menuCommand(RestoreMenuItem item) override {
        log_ << QStringLiteral("restore menu %1").arg(static_cast<int>(item));
    }

private:
    QStringList& log_;
};

class FakeActions final : public ActionDrivers {
public:
    explicit FakeActions(QStringList& log) : log_(log) {}

    void startBackup() override {
        log_ << QStringLiteral("startBackup");
        // The callback runs after the start is logged but before the call returns, so whatever the
        // test does there happens while the action is still under way.
        if (duringAction)
            duringAction();
    }
    void startErase() override {
        log_ << QStringLiteral("startErase");
        if (duringAction)
            duringAction();
    }
    void showActionSummary(ActionPage page) override {
        log_ << QStringLiteral("showActionSummary %1").arg(pageName(page));
    }
    void reportBackupPlan() override { log_ << QStringLiteral("reportBackupPlan"); }
    bool backupPlanCollected() const override { return planCollected; }
    // Clears the flag without logging, so a test sees this call only through backupPlanCollected.
    void forgetBackupCollection() override { planCollected = false; }

    std::function<void()> duringAction; // what the user does while the action runs
    bool planCollected = false;

private:
    QStringList& log_;
};

class FakeDrives final : public DriveServices {
public:
    FakeDrives(QStringList& log, const UiGate& gate) : log_(log), gate_(gate) {}

    void readDeviceSettings() override { log_ << QStringLiteral("readDeviceSettings"); }
    QString deviceCaption() const override { return QStringLiteral("Single-drive"); }
    bool checkDrivesForDiscType(int discType) override {
        log_ << QStringLiteral("checkDrivesForDiscType %1").arg(discType);
        return checkResult;
    }
    void showDeviceDialog(DeviceDialogCause cause) override {
        // Logs "user" for a user command and "start" for any other cause, then the gate's
        // modal-dialog and task flags as 0 or 1, read when the dialog opens.
        log_ << QStringLiteral("device dialog %1 flags %2 %3")
                    .arg(cause == DeviceDialogCause::UserCommand ? QStringLiteral("user")
                                                                 : QStringLiteral("start"))
                    .arg(gate_.modalDialogOpen)
                    .arg(gate_.taskInProgress);
        // The hook runs while the gate still holds the flags the caller set before opening the
        // dialog.
        if (onDialog)
            onDialog();
    }
    void unlockMedium() override { log_ << QStringLiteral("unlockMedium"); }

    bool checkResult = false;
    std::function<void()> onDialog; // the user's choices in the dialog

private:
    QStringList& log_;
    const UiGate& gate_;
};

class FakeDialogs final : public CoreDialogs {
public:
    FakeDialogs(QStringList& log, const UiGate& gate) : log_(log), gate_(gate) {}

    void runDefaultOptionsDialog() override {
        log_ << QStringLiteral("default options flags %1 %2")
                    .arg(gate_.modalDialogOpen)
                    .arg(gate_.taskInProgress);
    }
    void runAboutDialog() override {
        log_ << QStringLiteral("about flags %1 %2")
                    .arg(gate_.modalDialogOpen)
                    .arg(gate_.taskInProgress);
    }
    void runNoticeDialog() override {
        // Only the modal-dialog flag is logged here, not the task flag.
        log_ << QStringLiteral("notice flags %1").arg(gate_.modalDialogOpen);
        if (onNotice)
            onNotice();
    }

    std::function<void()> onNotice; // the user's answer to the notice

private:
    QStringList& log_;
    const UiGate& gate_;
};

class FakeTrayIcon final : public TrayIcon {
public:
    explicit FakeTrayIcon(QStringList& log) : log_(log) {}

    bool isAvailable() const override { return available; }
    void showIcon(const QString& text) override {
        // Showing sets the tip as well; setTip changes the tip without a log line, and hideIcon
        // clears shown but keeps the last tip.
        shown = true;
        tip = text;
        log_ << QStringLiteral("showIcon");
    }
    void setTip(const QString& text) override { tip = text; }
    void hideIcon() override {
        shown = false;
        log_ << QStringLiteral("hideIcon");
    }

    bool available = true;
    bool shown = false;
    QString tip;

private:
    QStringList& log_;
};

} // namespace shelltest
