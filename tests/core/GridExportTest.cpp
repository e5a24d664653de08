/*
 * Checks how GridPrintExport turns a grid into tab-separated text and print jobs, and how
 * ActionGridCommands routes a page's print and export items to it. The fixture wires a scripted
 * file picker, a scripted prompt and a recording printer. A test sets the picker's answers, calls
 * export or print, and then reads the written file, the prompt's requests and the printer's jobs.
 * The fixed clock and display locale keep the time in print titles the same in every run. The
 * expected bytes fix the format: one caption line of visible columns, CRLF line ends, and hidden
 * columns and empty cells left out.
 */
#include "core/grids/GridExport.h"
#include "core/actionlists/ActionGridCommands.h"
#include "core/actionlists/ActionGrids.h"
#include "core/grids/GridPrintExport.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/records/DiscRecords.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/FakeClock.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/RecordingGridPrinter.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/testing/ScriptedExportFilePicker.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "core/verify/VerifyReports.h"
#include "tests/core/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using core::ActionList;
using core::ActionPage;

using coretest::readBytes;

// Members are built in declaration order, and printExport keeps references to the printer, picker,
// prompt and clock, so those four must stay declared above it.
struct Export : ::testing::Test {
    core::ScopedDisplayLocale locale;
    QTemporaryDir dir;
    core::ProgramContext context;
    core::UiGate gate;
    core::ActionGrids grids;
    core::FakeClock clock;
    core::RecordingGridPrinter printer;
    core::ScriptedExportFilePicker picker;
    core::ScriptedMessagePrompt prompt;
    core::GridPrintExport printExport{printer, picker, prompt, clock};
    QString target = dir.filePath(QStringLiteral("export.txt"));

    // The context's data folder points into the temporary folder, so any use of it stays inside
    // that folder.
    Export() { core::setContextPath(context, &core::ProgramPaths::dataFolder, dir.path()); }

    // Gives the picker a single answer, exports, and returns what landed on disk.
    QByteArray exported(const core::TextGrid& grid) {
        picker.answers = {target};
        EXPECT_TRUE(printExport.exportGridToText(grid, 0));
        return readBytes(target);
    }
};

TEST_F(Export, AnEventGridWithOnlyItsCaptionsWritesOneLine) {
    // A grid with no data rows still gets its caption line, ending in CRLF.
    EXPECT_EQ(exported(grids.events(ActionPage::Backup)), "Time\tEvent Message\r\n");
}

TEST_F(Export, HiddenColumnsAndEmptyCellsAreLeftOut) {
    core::DiscRecords records{QString(), QString()};
    records.appendDiscRecord(
        {"E:", "", "13:01 12/23/2024", "Backup", "Weekly", "", "DVD+R 4.7GB", "Success."});
    records.appendDiscRecord({"F:", "", "", "", "", "", "", ""});
    // The first two fields fall in hidden columns, so eight fields give six captions. The empty
    // Label ID is dropped with no tab of its own, and the blank F: row becomes an empty line.
    EXPECT_EQ(exported(records), "Output Time\tAction\tBackup Job\tLabel ID\tDisc Type\tNote\r\n"
                                 "\r\n"
                                 "13:01 12/23/2024\tBackup\tWeekly\tDVD+R 4.7GB\tSuccess.\r\n");
}

TEST_F(Export, AVerifyReportListingErrorFilesOnlyLeavesOutThePassedRows) {
    core::VerifyReports reports(context, gate, grids.verifyReport(),
                                grids.output(core::ActionPage::Backup));
    reports.addVerifyResultRow(2, "\\a.txt", "PASS", "/s/a.txt");
    reports.addVerifyResultRow(2, "\\b.txt", "Size error", "/s/b.txt");
    // With only failed files shown, the PASS row is hidden and export skips it; the leading
    // backslash of the disc name is dropped.
    reports.showOnlyFailedFiles(true);
    EXPECT_EQ(exported(grids.verifyReport()),
              "File name on Disc\tVerify Result\tBackup Source Path\r\n"
              "b.txt\tSize error\t/s/b.txt\r\n");
}

TEST_F(Export, LineBreaksAndTabsInsideACellBecomeBlanksAndAllElseStaysAsItIs) {
    grids.restoreErrors().add("E:", "Backup #1", "Unable to copy",
                              QStringLiteral("/home/u/odd\tna\r\nme \\ Grüße ✓.txt"));
    // Tab, CR and LF each become one blank, so CR LF turns into two. The backslash and the
    // non-ASCII text pass through unchanged and come back from the UTF-8 bytes.
    EXPECT_EQ(
        QString::fromUtf8(exported(grids.restoreErrors())),
        QStringLiteral("Drive\tLabel ID\tError  Note\tFile Path\r\n"
                       "E:\tBackup #1\tUnable to copy\t/home/u/odd na  me \\ Grüße ✓.txt\r\n"));
}

TEST_F(Export, AnExistingFileIsReplacedWhole) {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(10000, 'x'));
    old.close();
    // The 10000-byte file is cut down to the one caption line, so the write truncates instead of
    // overwriting in place.
    EXPECT_EQ(exported(grids.output(ActionPage::Erase)),
              "Drive\tOutput Time\tAction\tDisc Type\tNote\r\n");
}

TEST_F(Export, ACancelledDialogWritesAndDeletesNothing) {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // With no scripted answer the picker reports a cancel: it is asked once, export returns false,
    // and no message is shown.
    EXPECT_FALSE(printExport.exportGridToText(grids.events(ActionPage::Backup), 0));
    EXPECT_EQ(picker.asked, 1);
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_TRUE(prompt.requests().empty());
}

TEST_F(Export, AFailedWriteIsToldOnceAndKeepsTheOldFile) {
    // A folder where the temporary file would go: nothing can be created there.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkdir(blocked));
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/x.txt"));
    picker.answers = {missingFolder, blocked};
    EXPECT_FALSE(printExport.exportGridToText(grids.events(ActionPage::Backup), 0));
    EXPECT_FALSE(printExport.exportGridToText(grids.events(ActionPage::Backup), 0));
    // Each of the two failures, a path under missing folders and a name taken by a folder, is
    // reported with exactly one Error prompt naming the file.
    ASSERT_EQ(prompt.requests().size(), 2u);
    EXPECT_EQ(prompt.requests()[0].title, "Error");
    EXPECT_TRUE(prompt.requests()[0].text.contains(QStringLiteral("x.txt")));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(Export, APrintIsTitledWithTheTimeAndPortraitWithTheMargins) {
    grids.events(ActionPage::Restore)
        .append(QTime(7, 5, 9), u"hello", core::EventSeverity::Plain, core::EventBackground::None);
    QString title = QStringLiteral("Restore Events");
    printer.succeeds = false; // a failed print is passed over in silence
    printExport.printGrid(grids.events(ActionPage::Restore), title,
                          core::PrintOrientation::Portrait);
    // The title is passed by reference and gets the clock's time appended. The job is recorded
    // even though the print fails.
    EXPECT_EQ(title, "Restore Events - 12/23/24 1:01:05 PM");
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].job.documentName, title);
    EXPECT_EQ(printer.jobs[0].job.orientation, core::PrintOrientation::Portrait);
    // Margins are in twips: 700 left and right, 600 top and bottom.
    EXPECT_EQ(printer.jobs[0].job.leftRightMarginTwips, 700);
    EXPECT_EQ(printer.jobs[0].job.topBottomMarginTwips, 600);
    // Cells are joined by '|' and the time is written as 07:05:09.
    EXPECT_EQ(printer.jobs[0].rows, (QStringList{"Time|Event Message", "07:05:09|hello"}));
    EXPECT_TRUE(prompt.requests().empty());
}

// Adds the page commands on top of the export fixture, sharing its gate, grids and printExport, so
// a test can set gate flags and watch how the items respond.
struct PageButtons : Export {
    core::VerifyReports reports{context, gate, grids.verifyReport(),
                                grids.output(core::ActionPage::Backup)};
    core::ActionGridCommands commands{gate, grids, reports, printExport};
};

// Items need a data row and no run: taskInProgress alone still leaves them enabled, while
// actionBusy disables them.
TEST_F(PageButtons, ItemsAreEnabledWithADataRowWhileNoLongOperationRuns) {
    EXPECT_FALSE(commands.itemsEnabled(ActionPage::Backup, ActionList::Events));
    grids.events(ActionPage::Backup)
        .append(QTime(1, 2, 3), u"x", core::EventSeverity::Plain, core::EventBackground::None);
    EXPECT_TRUE(commands.itemsEnabled(ActionPage::Backup, ActionList::Events));
    gate.taskInProgress = true;
    EXPECT_TRUE(commands.itemsEnabled(ActionPage::Backup, ActionList::Events));
    gate.actionBusy = true;
    EXPECT_FALSE(commands.itemsEnabled(ActionPage::Backup, ActionList::Events));
    EXPECT_FALSE(commands.itemsEnabled(ActionPage::Erase, ActionList::ErrorList));
}

// Unlike itemsEnabled, choosing an item is blocked by taskInProgress alone, so neither the printer
// nor the picker is reached.
TEST_F(PageButtons, ChoosingAnItemPrintsOrExportsItsGridUnlessAnActionRuns) {
    gate.taskInProgress = true;
    picker.answers = {target};
    commands.itemChosen(ActionPage::Backup, ActionList::DiscRecord,
                        core::ActionGridCommands::kPrintItem);
    commands.itemChosen(ActionPage::Backup, ActionList::DiscRecord,
                        core::ActionGridCommands::kExportItem);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(picker.asked, 0);

    gate.taskInProgress = false;
    commands.itemChosen(ActionPage::Restore, ActionList::ErrorList,
                        core::ActionGridCommands::kExportItem);
    EXPECT_EQ(readBytes(target), "Drive\tLabel ID\tError  Note\tFile Path\r\n");
}

// Each print title is the page name plus the list's name. The Backup error list is the exception:
// it is the verify report and takes its caption, & included, from the label set on the reports.
TEST_F(PageButtons, PrintTitlesNameThePageAndTheVerifyReportItsDisc) {
    struct Case {
        ActionPage page;
        ActionList list;
        const char* title;
    } cases[] = {
        {ActionPage::Backup, ActionList::Events, "Backup Events"},
        {ActionPage::Restore, ActionList::Events, "Restore Events"},
        {ActionPage::Erase, ActionList::Events, "Erase Events"},
        {ActionPage::Backup, ActionList::DiscRecord, "Backup Disc Record"},
        {ActionPage::Restore, ActionList::DiscRecord, "Restore Disc Record"},
        {ActionPage::Erase, ActionList::DiscRecord, "Erase Disc Record"},
        {ActionPage::Restore, ActionList::ErrorList, "Restore Error Record"},
        {ActionPage::Backup, ActionList::ErrorList, "&Verify Report - Backup #3"},
    };
    reports.setCaptionForLabel(QStringLiteral("Backup #3"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        commands.itemChosen(c.page, c.list, core::ActionGridCommands::kPrintItem);
        ASSERT_FALSE(printer.jobs.empty());
        // The fixed clock appends the same time to every title.
        EXPECT_EQ(printer.jobs.back().job.documentName,
                  QString::fromUtf8(c.title) + QStringLiteral(" - 12/23/24 1:01:05 PM"));
    }
    EXPECT_EQ(commands.caption(ActionPage::Backup, ActionList::ErrorList),
              "&Verify Report - Backup #3");
    // The captions keep the & that marks a letter in the menu text.
    EXPECT_EQ(commands.caption(ActionPage::Restore, ActionList::ErrorList), "E&rror Record");
    EXPECT_EQ(commands.caption(ActionPage::Erase, ActionList::Events), "&Events");
    EXPECT_EQ(commands.caption(ActionPage::Erase, ActionList::DiscRecord), "&Disc Record");
}

} // namespace
