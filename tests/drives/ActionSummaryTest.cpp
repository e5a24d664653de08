// The ready summaries of the three action pages: their lines per page and device mode, the
// lines that block the action, the restore target's lines, and a summary asked for a page
// the window does not show.

#include "drives/ActionSummary.h"
#include "core/actionlists/ActionGrids.h"
#include "core/files/DriveInfo.h"
#include "core/grids/EventGrid.h"
#include "core/program/ProgramWide.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/RecordingMainView.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/TestProgramState.h"
#include "core/verify/VerifyReports.h"
#include "drives/RestoreSummarySource.h"
#include "job/BackupJob.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using core::ActionPage;
using core::MainPage;

// Stands in for the restore page: each query returns a public field the test sets, and the
// selection summary counts how often the summary asks for it.
class FakeRestorePage final : public drives::RestoreSummarySource {
public:
    int checkedRowCount() const override { return checked; }
    int selectedFileCount() const override { return files; }
    // The fixed text shows the summary copying this line verbatim with a "?" in front.
    QString showRestoreSelectionSummary() override {
        ++summaries;
        return QStringLiteral("Restore selected:  2 files, 3 KB");
    }
    QString replaceModeCaption() const override { return replaceMode; }
    bool skipSystem() const override { return skipSystemFiles; }
    bool skipOpen() const override { return skipOpenFiles; }
    bool onlyRestoreFile() const override { return onlyFiles; }
    QString restoreTarget() const override { return target; }

    int checked = 0;
    int files = 0;
    int summaries = 0;
    // The defaults are what the restore summary test expects on its option lines; "false" fields
    // are printed as empty after the colon.
    QString replaceMode = QStringLiteral("Ask before replacing existing file");
    bool skipSystemFiles = true, skipOpenFiles = false, onlyFiles = false;
    QString target;
};

// The fixture has drive E in use, a job named "Photos" holding one folder, and an installer file
// in the resource folder, so the backup summary is ready and its installer line reads YES unless a
// test changes them.
class ActionSummaryTest : public ::testing::Test {
protected:
    ActionSummaryTest() {
        state.recorders.inUse = {u'E'};
        job::JobOptions options = job.options();
        options.jobName = QStringLiteral("Photos");
        job.setOptions(options);
        job::ContentsRow item;
        item.kind = job::ItemKind::Folder;
        item.nameOnDisc = QStringLiteral("Pictures");
        item.sourcePath = QStringLiteral("/home/u/Pictures");
        job.contents().append(item);
        // The program's resource folder with the restore kit's installer in it.
        core::setContextPath(state.context, &core::ProgramPaths::resourceFolder,
                             QString::fromStdString(resources.path().string()));
        // Without this file, a ticked installer box would turn the installer line into an error
        // line.
        std::ofstream(resources / core::kRestoreKitInstallerName.toStdString()) << "installer";
    }

    // The summary's services over this fixture, with the backup page's job and the restore page
    // given (null: none).
    drives::ActionSummaryServices services(const job::BackupJob* backupJob,
                                           drives::RestoreSummarySource* restore) {
        // Every summary gets the same fixture parts; only the job and restore page vary, and null
        // means that page is absent.
        return {.context = state.context,
                .shell = state.shell,
                .recorders = state.recorders,
                .view = view,
                .grids = grids,
                .verifyReports = verifyReports,
                .eventLog = eventLog,
                .pump = pump,
                .job = backupJob,
                .restore = restore};
    }

    // The summary of `page` while the window shows it; its lines as written, each with "|"
    // in front when highlighted.
    QStringList summary(ActionPage page) {
        // The summary writes nothing unless the window shows its page, which
        // ASummaryStartsThePagesListsAfreshAndOnlyOnItsPage checks.
        view.page = core::pageOf(page);
        // A fresh log for each call keeps lines from earlier summaries out of the result.
        eventLog = core::RecordingEventLog(&state.shell);
        drives::showActionSummary(
            services(withJob ? &job : nullptr, withRestore ? &restorePage : nullptr), page);
        QStringList lines;
        for (const core::LoggedEvent& event : eventLog.events())
            lines << (event.highlight ? u'|' + event.text : event.text);
        return lines;
    }

    testsupport::TempDir resources;
    core::TestProgramState state;
    QStringList windowLog;
    core::RecordingMainView view{windowLog, state.shell};
    core::ActionGrids grids;
    core::VerifyReports verifyReports{state.context, state.gate, grids.verifyReport(),
                                      grids.output(core::ActionPage::Backup)};
    core::RecordingEventLog eventLog{&state.shell};
    core::ScriptedEventPump pump;
    job::BackupJob job;
    FakeRestorePage restorePage;
    bool withJob = true;
    bool withRestore = true;
};

TEST_F(ActionSummaryTest, TheBackupSummaryListsTheJobAndTheModesOptions) {
    struct Case {
        int mode;
        core::RecorderSet recorders;
        QStringList deviceLines;
    };
    // Each device mode reads different settings: single-drive shows eject only, multiple-drive
    // shows eject and the error limit, and the autoloader shows the error limit only.
    const Case cases[] = {
        {0, {u'E'}, {"|Device mode:  Single-drive (E:)", "|%Eject disc on action done:  YES"}},
        {1,
         {u'E', u'F'},
         {"|Device mode:  Multiple-drive (E:F:)", "|%Eject disc on action done:  NO",
          "|%Stop action on disc error counted:  3"}},
        {2, {u'G'}, {"|Device mode:  Autoloader (G:)", "|%Stop action on disc error counted:  5"}},
    };
    // The four device settings have distinct values, so each expected line proves which setting it
    // came from: eject 1 prints YES, 0 prints NO, and the error limits are 3 and 5.
    state.context.editDevices().singleEject = 1;
    state.context.editDevices().severalEject = 0;
    state.context.editDevices().severalErrorMax = 3;
    state.context.editDevices().autoloaderErrorMax = 5;
    job::JobOptions options = job.options();
    options.backupType = job::BackupType::Differential;
    options.discType = job::DiscType::DvdPlusRDl;
    options.finalizeDisc = true;
    options.autoErase = false;
    options.skipError = true;
    options.burnMendloft = true;
    job.setOptions(options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        state.context.editDevices().deviceMode = c.mode;
        state.recorders.inUse = c.recorders;
        QStringList expected{"$Ready to burn backup to disc.",
                             c.deviceLines[0],
                             "|Job name:  Photos",
                             "|%Backup type:  Differential backup",
                             "|%Backup disc type:  DVD+R DL",
                             "|%Finalize disc:  YES",
                             "|%Erase rewritable disc:  NO",
                             "|%Skip error file:  YES"};
        // Lines from a device mode's second line on come after the skip-error line and before the
        // installer line.
        expected << c.deviceLines.mid(1);
        expected << "|%Burn Mendloft Installer:  YES"
                 << "Press [Backup] button to start action.";
        EXPECT_EQ(summary(ActionPage::Backup), expected);
    }
    // Each of the three cases fits the backup output panel once.
    EXPECT_EQ(windowLog.count(QStringLiteral("fitBackupOutputPanel")), 3);
}

// The installer's line says whether disc 1 gets the restore kit: a ticked box whose installer
// is not there (or is a folder) is an error line, though the backup can still start.
TEST_F(ActionSummaryTest, TheInstallerLineSaysWhenTheTickedInstallerIsMissing) {
    const std::filesystem::path file = resources / "_Mendloft_Installer.exe";
    const QString missing = QStringLiteral("|*Burn Mendloft Installer:  NO, the installer \"") +
                            QString::fromStdString(file.string()) +
                            QStringLiteral("\" is missing and will not be written.");
    struct Case {
        const char* name;
        bool ticked;
        std::function<void()> installerFile;
        QString line;
    };
    // The lambda captures the path by value, so the cases can run it after this scope has moved
    // on.
    const auto removeIt = [file] {
        std::filesystem::remove_all(file);
    };
    const Case cases[] = {
        {"ticked, there", true, [] {}, QStringLiteral("|%Burn Mendloft Installer:  YES")},
        {"ticked, missing", true, removeIt, missing},
        {"ticked, a folder in its place", true,
         [&] {
             removeIt();
             std::filesystem::create_directory(file);
         },
         missing},
        {"not ticked, missing", false, removeIt, QStringLiteral("|%Burn Mendloft Installer:  NO")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a real installer file; its hook then removes it or replaces it
        // with a folder.
        std::filesystem::remove_all(file);
        std::ofstream(file) << "installer";
        c.installerFile();
        job::JobOptions options = job.options();
        options.burnMendloft = c.ticked;
        job.setOptions(options);
        const QStringList lines = summary(ActionPage::Backup);
        ASSERT_GE(lines.size(), 2);
        // The installer line is always second to last, just above the button line, which stays
        // even when the installer is missing.
        EXPECT_EQ(lines[lines.size() - 2], c.line);
        EXPECT_EQ(lines.last(), QStringLiteral("Press [Backup] button to start action."));
    }
}

TEST_F(ActionSummaryTest, WhatBlocksTheActionEndsTheSummaryWithoutItsButton) {
    // With no recorder in use, the device line becomes an error on every page.
    state.recorders.inUse = {};
    for (ActionPage page : {ActionPage::Backup, ActionPage::Restore, ActionPage::Erase}) {
        // A restore selection and target are set so that on the restore page only the device line
        // blocks the action.
        restorePage.checked = 1;
        restorePage.target = QStringLiteral("/tmp");
        const QStringList lines = summary(page);
        EXPECT_TRUE(lines.contains(QStringLiteral("|*Device mode: <Nil>")));
        EXPECT_FALSE(lines.last().startsWith(QStringLiteral("Press [")))
            << lines.last().toStdString();
        // A blocked summary must not end in a "?" line either, such as the restore target's.
        EXPECT_FALSE(lines.last().startsWith(QStringLiteral("?")));
    }
    state.recorders.inUse = {u'E'};
    // An empty job blocks the backup: the heading becomes an error and the button line is dropped.
    job.contents().clear();
    EXPECT_EQ(summary(ActionPage::Backup).first(),
              QStringLiteral("*Backup data contents is empty."));
    EXPECT_FALSE(summary(ActionPage::Backup).last().startsWith(QStringLiteral("Press [")));
}

TEST_F(ActionSummaryTest, TheEraseSummaryNamesTheModeAndNeverTheJob) {
    // The erase mode line follows the view's quick-erase flag; the job never appears on this page.
    view.quickErase = true;
    EXPECT_EQ(summary(ActionPage::Erase),
              (QStringList{"$Ready to erase rewritable disc.", "|Device mode:  Single-drive (E:)",
                           "|Erase mode:  Quick - Up to 3 minutes each disc.",
                           "Press [Erase] button to start action."}));
    view.quickErase = false;
    EXPECT_EQ(summary(ActionPage::Erase)[2],
              QStringLiteral("|Erase mode:  Full - Up to 40 minutes each disc."));
}

TEST_F(ActionSummaryTest, AJobWithoutANameHasNoJobLine) {
    job::JobOptions options = job.options();
    options.jobName.clear();
    job.setOptions(options);
    EXPECT_FALSE(summary(ActionPage::Backup).join(u'\n').contains(QStringLiteral("Job name")));
    // With no backup page there is no job, so the summary reads as empty contents rather than
    // leaving out the job line.
    withJob = false; // no backup page at all: no job and nothing to burn
    EXPECT_EQ(summary(ActionPage::Backup).first(),
              QStringLiteral("*Backup data contents is empty."));
}

TEST_F(ActionSummaryTest, TheRestoreSummaryListsTheOptionsTheSelectionAndTheTarget) {
    // The locale is fixed so that the free-space text built here matches the one the summary
    // builds.
    core::ScopedDisplayLocale locale;
    testsupport::TempDir dir;
    restorePage.checked = 3;
    restorePage.files = 2;
    restorePage.target = QString::fromStdString(dir.path().string());
    // The same function the summary uses gives the free-space line; a real temporary folder must
    // yield text, or the comparison would be vacuous.
    const QString freeSpace = core::freeSpaceInDriveText(restorePage.target);
    ASSERT_FALSE(freeSpace.isEmpty());
    EXPECT_EQ(
        summary(ActionPage::Restore),
        (QStringList{"$Ready to restore from disc.", "|Device mode:  Single-drive (E:)",
                     "|Job name:  Photos", "|%Restore mode:  Ask before replacing existing file",
                     "|%Skip system file:  YES", "|%Skip opened file:  ", "|%Only restore file:  ",
                     "?Restore selected:  2 files, 3 KB",
                     "?Restore to:  \"" + restorePage.target + '"', '?' + freeSpace + '.',
                     "Press [Restore] button to start action."}));
    // The selection summary is asked for once per restore summary.
    EXPECT_EQ(restorePage.summaries, 1);
    EXPECT_EQ(windowLog.count(QStringLiteral("fitRestoreOutputPanel")), 1);

    // Only empty folders ticked: no selection line. A target whose free space cannot be
    // read has no free-space line.
    restorePage.files = 0;
    restorePage.target = QStringLiteral("E:\\Restore");
    QStringList lines = summary(ActionPage::Restore);
    // The first seven lines (heading, device, job and four options) are unchanged, so only the
    // tail is compared.
    EXPECT_EQ(lines.mid(7), (QStringList{"?Restore to:  \"E:\\Restore\"",
                                         "Press [Restore] button to start action."}));

    // Without a target the summary is not ready.
    restorePage.target.clear();
    lines = summary(ActionPage::Restore);
    // Without a target there is no button line, and no free-space line follows.
    EXPECT_EQ(lines.mid(7), QStringList{"?Restore to:  <Not defined>"});

    // Nothing selected: not ready, no target lines.
    restorePage.checked = 0;
    lines = summary(ActionPage::Restore);
    EXPECT_EQ(lines.first(), QStringLiteral("*No file selected to be restored."));
    // Seven lines remain: the blocked heading, the device and job lines, and the four option
    // lines.
    EXPECT_EQ(lines.size(), 7);
    withRestore = false;
    // Without a restore page even the option lines are dropped, leaving the heading, device and
    // job lines.
    EXPECT_EQ(summary(ActionPage::Restore),
              (QStringList{"*No file selected to be restored.", "|Device mode:  Single-drive (E:)",
                           "|Job name:  Photos"}));
}

TEST_F(ActionSummaryTest, ASummaryStartsThePagesListsAfreshAndOnlyOnItsPage) {
    grids.events(ActionPage::Restore)
        .append(QTime(12, 0), u"old", core::EventSeverity::Plain, core::EventBackground::None);
    // The window shows the backup page while the restore summary is asked for: nothing is logged,
    // the old row survives and the window is not touched.
    view.page = MainPage::Backup;
    drives::showActionSummary(services(&job, nullptr), ActionPage::Restore);
    EXPECT_TRUE(eventLog.events().empty());
    EXPECT_EQ(grids.events(ActionPage::Restore).dataRows(), 1);
    EXPECT_TRUE(windowLog.isEmpty());

    // The errors flag and the report label are set beforehand, to show what a shown summary
    // resets.
    state.shell.restoreErrorsShown = true;
    verifyReports.setCaptionForLabel(QStringLiteral("Backup #2"));
    summary(ActionPage::Restore);
    EXPECT_EQ(state.shell.eventPage, ActionPage::Restore);
    EXPECT_FALSE(state.shell.restoreErrorsShown);
    // The view records the flag at the moment it fits the panel, which proves the order.
    EXPECT_EQ(view.restoreErrorsShownAtFit, false) << "cleared before the panel is fitted";
    EXPECT_EQ(grids.events(ActionPage::Restore).dataRows(), 0);
    EXPECT_EQ(verifyReports.caption(), QStringLiteral("&Verify Report - Backup #2"));
    summary(ActionPage::Backup);
    // The backup summary drops the label that the restore summary added to the verify report's
    // caption.
    EXPECT_EQ(verifyReports.caption(), QStringLiteral("&Verify Report"));
    EXPECT_EQ(state.shell.eventPage, ActionPage::Backup);
}

} // namespace
