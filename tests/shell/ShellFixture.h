/*
 * ShellTest builds one MainShell over the fakes and the core test doubles, handing every service
 * to it by reference through ShellServices, with no busy indicator. Members are built in
 * declaration order, so everything the shell refers to exists before the shell, which comes last
 * and is destroyed first. The constructor then points the program paths at a fresh temporary
 * folder, so settings reads and writes touch only that folder. Tests script the fakes' fields and
 * compare the shared log.
 */
#pragma once
// The main window's rules over fakes, with a private data folder and settings file.

#include "ShellFakes.h"

#include "core/actionlists/ActionGrids.h"
#include "core/settings/IniFile.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/CountingCompletionSound.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/RecordingLauncher.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "core/testing/TestProgramState.h"
#include "core/verify/VerifyReports.h"
#include "shell/MainShell.h"
#include "shell/ScheduleList.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>

namespace shelltest {

using namespace shell;

class ShellTest : public ::testing::Test {
protected:
    // The initialiser list relies on declaration order: log and state precede the fakes, and grids
    // precedes verifyReports, which takes its verify report and the Backup output grid.
    ShellTest()
        : view(log, state.shell), job(log), restore(log), actions(log), drives(log, state.gate),
          dialogs(log, state.gate), trayIcon(log),
          verifyReports(state.context, state.gate, grids.verifyReport(),
                        grids.output(core::ActionPage::Backup)),
          shell(ShellServices{.context = state.context,
                              .gate = state.gate,
                              .shell = state.shell,
                              .recorders = state.recorders,
                              .view = view,
                              .pump = pump,
                              .busy = nullptr,
                              .eventLog = eventLog,
                              .prompt = prompt,
                              .launcher = launcher,
                              .job = job,
                              .restore = restore,
                              .actions = actions,
                              .drives = drives,
                              .dialogs = dialogs,
                              .trayIcon = trayIcon,
                              .verifyReports = verifyReports,
                              .scheduleList = schedule,
                              .sound = sound}) {
        const QString folder = QString::fromStdString(dir.path().string());
        core::setContextPath(state.context, &core::ProgramPaths::appTitle,
                             QStringLiteral("Hoardwell to DVD 2.0"));
        core::setContextPath(state.context, &core::ProgramPaths::dataFolder, folder);
        core::setContextPath(state.context, &core::ProgramPaths::resourceFolder, folder);
        // The settings file sits in the temporary folder, so writeSettings and readSetting work on
        // a file no other test shares.
        core::setContextPath(state.context, &core::ProgramPaths::settingsFile,
                             folder + QStringLiteral("/VORKAN2.dat"));
        core::setContextPath(state.context, &core::ProgramPaths::helpFile,
                             folder + QStringLiteral("/help/Contents.htm"));
        // Creates the help folder inside the temporary folder so the help file's path has a folder
        // that exists.
        QDir().mkpath(folder + QStringLiteral("/help"));
    }

    void writeSettings(const QString& section, const QString& key, const QString& value) {
        // Loads the whole file, changes one key and saves it back, so keys written earlier
        // survive; a failed save stops only this helper, as ASSERT in a void function returns from
        // it.
        IniFile ini = IniFile::load(state.context.settingsFile());
        ini.setValue(section, key, value);
        ASSERT_TRUE(ini.save(state.context.settingsFile()));
    }

    QString readSetting(const QString& section, const QString& key) const {
        // A missing key reads as an empty string, so a test cannot tell it from an empty value.
        return IniFile::load(state.context.settingsFile()).value(section, key).value_or(QString());
    }

    // The log from now on.
    void clearLog() { log.clear(); }

    testsupport::TempDir dir;
    TestProgramState state;
    QStringList log;
    RecordingMainView view;
    ScriptedEventPump pump;
    RecordingEventLog eventLog{&state.shell};
    ScriptedMessagePrompt prompt;
    RecordingLauncher launcher;
    FakeJobPage job;
    FakeRestorePage restore;
    FakeActions actions;
    FakeDrives drives;
    FakeDialogs dialogs;
    FakeTrayIcon trayIcon;
    ActionGrids grids;
    VerifyReports verifyReports;
    ScheduleList schedule;
    CountingCompletionSound sound;
    // Declared last so every service in ShellServices is already built when the shell is
    // constructed.
    MainShell shell;
};

} // namespace shelltest
