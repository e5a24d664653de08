/*
 * Exercises the commands behind the start page's two record lists, wiring DiscRecords and
 * RecentBackups files in a temporary folder to scripted prompts and pickers, a recording printer,
 * a fake clock and a recording job opener. Each test fills both lists, sets a current cell,
 * chooses a menu item by its RecordCommands constant, and checks what was enabled, asked, printed,
 * exported, saved or opened. Row 0 of each list is the caption row, so n records give n + 1 rows.
 * The last test checks that the completion sound depends on the PlaySound setting and on the
 * program kind.
 */
#include "core/records/RecordCommands.h"
#include "core/grids/GridPrintExport.h"
#include "core/program/ProgramContext.h"
#include "core/records/DiscRecords.h"
#include "core/records/RecentBackups.h"
#include "core/system/CompletionSound.h"
#include "core/testing/CountingCompletionSound.h"
#include "core/testing/FakeClock.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/RecordingGridPrinter.h"
#include "core/testing/RecordingJobFileOpener.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/testing/ScriptedExportFilePicker.h"
#include "core/testing/ScriptedMessagePrompt.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using core::MessageAnswer;
using core::RecordCommands;

// Members are built in declaration order: the file paths before the lists that use them, and every
// collaborator before printExport and commands, which are built from them.
struct StartPageRecords : ::testing::Test {
    core::ScopedDisplayLocale locale;
    QTemporaryDir dir;
    QString discLog = dir.filePath(QStringLiteral("DiscLog.dat"));
    QString recentFile = dir.filePath(QStringLiteral("RecentBackup.dat"));
    core::DiscRecords discs{discLog, QString()};
    core::RecentBackups recent{recentFile};
    core::FakeClock clock;
    core::RecordingGridPrinter printer;
    core::ScriptedExportFilePicker picker;
    core::ScriptedMessagePrompt prompt;
    core::RecordingJobFileOpener jobs;
    core::GridPrintExport printExport{printer, picker, prompt, clock};
    RecordCommands commands{recent, discs, printExport, prompt, jobs};

    // Each pass adds one disc record and one recent backup as the newest, with job file jobN.jbf,
    // so after the loop Job n sits at row 1.
    void addRecords(int count) {
        for (int n = 1; n <= count; ++n) {
            discs.appendDiscRecord(
                {"E:", "", "13:01 12/23/24", "Erase", "", "RW", "DVD+RW", "Success."});
            recent.insertNewest({"13:01 12/23/24", QStringLiteral("Job %1").arg(n), "1", "1 KB",
                                 "CD 700MB", "1", "Full backup.",
                                 dir.filePath(QStringLiteral("job%1.jbf").arg(n))});
        }
    }
};

TEST_F(StartPageRecords, ItemsFollowTheRecordsAndTheCurrentRow) {
    // With empty lists the signal carries false for both, and of the recent menu only the open-job
    // item is enabled.
    QSignalSpy mainCmds(&commands, &RecordCommands::mainCmdsSet);
    commands.setMainCommands();
    ASSERT_EQ(mainCmds.size(), 1);
    EXPECT_EQ(mainCmds[0], (QList<QVariant>{false, false}));
    for (int item = 1; item <= 5; ++item)
        EXPECT_EQ(commands.recentItemEnabled(item), item == RecordCommands::kRecentOpenJob);
    for (int item = 1; item <= 4; ++item)
        EXPECT_FALSE(commands.discItemEnabled(item));

    addRecords(2);
    // Both current cells are on the caption row, so delete stays off while clear, export and print
    // are on.
    recent.setCurrentCell(0, 0);
    discs.setCurrentCell(0, 0);
    commands.setMainCommands();
    EXPECT_EQ(mainCmds[1], (QList<QVariant>{true, true}));
    EXPECT_FALSE(commands.recentItemEnabled(RecordCommands::kRecentDelete));
    EXPECT_TRUE(commands.recentItemEnabled(RecordCommands::kRecentClearAll));
    EXPECT_TRUE(commands.recentItemEnabled(RecordCommands::kRecentExport));
    EXPECT_FALSE(commands.discItemEnabled(RecordCommands::kDiscDelete));
    EXPECT_TRUE(commands.discItemEnabled(RecordCommands::kDiscPrint));
    // Moving to a record row turns delete on without another setMainCommands, so enabled states
    // are worked out when asked.
    recent.setCurrentCell(2, 0);
    discs.setCurrentCell(1, 3);
    EXPECT_TRUE(commands.recentItemEnabled(RecordCommands::kRecentDelete));
    EXPECT_TRUE(commands.discItemEnabled(RecordCommands::kDiscDelete));
}

TEST_F(StartPageRecords, ClearAllAsksAndAnsweredNoStillRewritesTheDiscRecords) {
    addRecords(3);
    // Both files are removed first, so which one reappears shows which command saved.
    QFile::remove(discLog);
    QFile::remove(recentFile);
    prompt.answerNext(MessageAnswer::No);
    prompt.answerNext(MessageAnswer::No);
    commands.discItemChosen(RecordCommands::kDiscClearAll);
    commands.recentItemChosen(RecordCommands::kRecentClearAll);
    ASSERT_EQ(prompt.requests().size(), 2u);
    EXPECT_EQ(prompt.requests()[0].text, "Are you sure you want to clear all disc record?");
    EXPECT_EQ(prompt.requests()[1].text, "Are you sure you want to clear all backup record?");
    for (const core::MessageRequest& request : prompt.requests()) {
        EXPECT_EQ(request.title, "Confirm");
        EXPECT_EQ(request.buttons, core::MessageButtons::YesNo);
        EXPECT_EQ(request.icon, core::MessageIcon::Question);
    }
    // After two No answers nothing is cleared, 3 records plus the caption, yet the disc records
    // were saved again while the recent file was not.
    EXPECT_EQ(discs.rows(), 4);
    EXPECT_EQ(recent.rows(), 4);
    EXPECT_TRUE(QFile::exists(discLog));
    EXPECT_FALSE(QFile::exists(recentFile));

    QSignalSpy mainCmds(&commands, &RecordCommands::mainCmdsSet);
    prompt.answerNext(MessageAnswer::Yes);
    prompt.answerNext(MessageAnswer::Yes);
    commands.discItemChosen(RecordCommands::kDiscClearAll);
    commands.recentItemChosen(RecordCommands::kRecentClearAll);
    // After Yes only the caption rows remain, each clear emits mainCmdsSet once, and the last
    // emission says neither list has records.
    EXPECT_EQ(discs.rows(), 1);
    EXPECT_EQ(recent.rows(), 1);
    EXPECT_EQ(mainCmds.size(), 2);
    EXPECT_EQ(mainCmds.back(), (QList<QVariant>{false, false}));

    core::DiscRecords reloadedDiscs(discLog, QString());
    core::RecentBackups reloadedRecent(recentFile);
    reloadedDiscs.loadDiscRecord(prompt);
    reloadedRecent.loadRecentBackups(prompt);
    EXPECT_EQ(reloadedDiscs.rows(), 1);
    EXPECT_EQ(reloadedRecent.rows(), 1);
}

TEST_F(StartPageRecords, DeleteRemovesTheCurrentRecordAndSaves) {
    addRecords(2);
    recent.setCurrentCell(1, 0);
    // Row 1 holds the newest, Job 2, so Job 1 is the record that survives in the saved file.
    commands.recentItemChosen(RecordCommands::kRecentDelete);
    discs.setCurrentCell(0, 0);
    // This current cell is the caption row, so the delete removes nothing and the 3 rows stay.
    commands.discItemChosen(RecordCommands::kDiscDelete);
    EXPECT_EQ(discs.rows(), 3);
    core::RecentBackups reloaded(recentFile);
    reloaded.loadRecentBackups(prompt);
    ASSERT_EQ(reloaded.rows(), 2);
    EXPECT_EQ(reloaded.text(1, 1), "Job 1");
}

TEST_F(StartPageRecords, PrintAndExportTakeTheWholeListFromItsCaptions) {
    addRecords(1);
    commands.recentItemChosen(RecordCommands::kRecentPrint);
    commands.discItemChosen(RecordCommands::kDiscPrint);
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[0].job.documentName, "Recent Backup Record - 12/23/24 1:01:05 PM");
    // The printed caption row holds seven captions; the hidden job-file column is left out here
    // and in the exported text below.
    EXPECT_EQ(printer.jobs[0].rows[0], "Last Run Time|Backup Job|Files|Size|Disc Type|Disc|Note");
    EXPECT_EQ(printer.jobs[1].job.documentName, "Disc Record - 12/23/24 1:01:05 PM");

    const QString target = dir.filePath(QStringLiteral("recent.txt"));
    picker.answers = {target};
    commands.recentItemChosen(RecordCommands::kRecentExport);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Export writes tab-separated cells with CRLF line ends, captions first.
    EXPECT_EQ(file.readAll(), "Last Run Time\tBackup Job\tFiles\tSize\tDisc Type\tDisc\tNote\r\n"
                              "13:01 12/23/24\tJob 1\t1\t1 KB\tCD 700MB\t1\tFull backup.\r\n");
}

TEST_F(StartPageRecords, ARecentBackupOpensItsJobWhenTheFileStillExists) {
    addRecords(2);
    QFile job(recent.jobFile(1)); // "job2.jbf"
    ASSERT_TRUE(job.open(QIODevice::WriteOnly));
    job.close();

    // Row 2 is Job 1, whose file was never created, and row 0 is the caption row, so neither opens
    // anything.
    commands.recentRowOpened(2); // job1.jbf does not exist
    commands.recentRowOpened(0);
    EXPECT_TRUE(jobs.opened.isEmpty());
    // Opening an existing job file also raises the opener's disabled count to 1.
    commands.recentRowOpened(1);
    EXPECT_EQ(jobs.opened, QStringList{recent.jobFile(1)});
    EXPECT_EQ(jobs.disabled, 1);

    // The menu item records an empty path instead of a row's job file.
    commands.recentItemChosen(RecordCommands::kRecentOpenJob);
    EXPECT_EQ(jobs.opened.last(), "");
}

TEST(CompletionSound, PlaysWhenTheSettingIsOnAndNeverInTheRestoreKit) {
    core::CountingCompletionSound sound;
    core::ProgramContext main;
    core::ProgramContext kit(core::Program::RestoreKit);
    // A default main context has PlaySound off, so nothing plays; with it on the main program
    // plays once, and the RestoreKit context does not play even with it on.
    core::playCompletionSound(main, sound);
    EXPECT_EQ(sound.plays, 0);
    main.editSettings().PlaySound = true;
    kit.editSettings().PlaySound = true;
    core::playCompletionSound(main, sound);
    core::playCompletionSound(kit, sound);
    EXPECT_EQ(sound.plays, 1);
}

} // namespace
