/*
 * Checks the action event log and the grids it writes to. logEvent adds one row to the event grid
 * of the page that shell.eventPage names. The row is stamped with the FakeClock's time and
 * coloured by severity, highlight and shell.driveInUse. Each row also gives the ScriptedEventPump
 * one pass, through which a stop request can arrive. Further tests cover the text form the
 * recording log keeps, where the current cell may stand, what emptying a page clears, and the
 * output grid's columns and records.
 */
#include "core/actionlists/ActionEventLog.h"
#include "core/actionlists/ActionGrids.h"
#include "core/program/ActionRun.h"
#include "core/program/ShellState.h"
#include "core/testing/FakeClock.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/ScriptedEventPump.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using core::ActionPage;
using core::EventGrid;

constexpr std::uint32_t kRed = 0xC00000;
constexpr std::uint32_t kBlue = 0x0000C0;
constexpr std::uint32_t kOrange = 0xFBE2CA;
constexpr std::uint32_t kYellow = 0xFCFFBF;
constexpr std::uint32_t kGreen = 0xDFFEDA;

// log is built from shell, grids, clock and pump. Members are initialised in declaration order, so
// log must stay declared after them.
struct EventLogFixture : ::testing::Test {
    core::ShellState shell;
    core::ActionGrids grids;
    core::FakeClock clock{QDateTime(QDate(2024, 12, 23), QTime(7, 5, 9))};
    core::ScriptedEventPump pump{&clock};
    core::ActionEventLog log{shell, grids, clock, pump};

    EventGrid& events() { return grids.events(ActionPage::Backup); }
};

// Each case appends one row and checks its cells. The time cell is never coloured but shares the
// message cell's background. Information rows get kOrange, or kGreen while a drive is in use. A
// highlighted row gets kYellow even with a drive in use. A leading '*' in plain text is kept as
// text.
TEST_F(EventLogFixture, TheSeveritySelectsTheStyleAndItsCharacterIsNotShown) {
    using Severity = core::EventSeverity;
    struct Case {
        Severity severity;
        const char* text;
        bool highlight;
        bool driveInUse;
        std::optional<std::uint32_t> messageColour;
        std::optional<std::uint32_t> background;
    } cases[] = {
        {Severity::Error, "Action stop: Insufficient HDD space.", false, false, kRed, std::nullopt},
        {Severity::Information, "Restore to:  <Not defined>", false, false, std::nullopt, kOrange},
        {Severity::Information, "Restore to:  <Not defined>", false, true, std::nullopt, kGreen},
        {Severity::Option, "Backup type:  Full", false, false, std::nullopt, std::nullopt},
        {Severity::Option, "Backup type:  Full", true, false, std::nullopt, kYellow},
        {Severity::Ready, "Ready to burn backup to disc.", false, false, kBlue, std::nullopt},
        {Severity::Plain, "Start backup action.", false, false, std::nullopt, std::nullopt},
        {Severity::Plain, " *not styled ", false, false, std::nullopt, std::nullopt},
        {Severity::Plain, "*shown whole", false, false, std::nullopt, std::nullopt},
        {Severity::Error, "", false, false, kRed, std::nullopt},
        {Severity::Error, "Disc failed.", true, true, kRed, kYellow},
        {Severity::Plain, "Disc 2 written.", false, true, std::nullopt, kGreen},
    };
    for (const Case& c : cases) {
        const core::EventLine line(c.severity, QString::fromUtf8(c.text));
        SCOPED_TRACE(line.withLeadingCharacter().toStdString());
        shell.driveInUse = c.driveInUse;
        log.logEvent(line, c.highlight);
        const int row = events().rows() - 1;
        EXPECT_EQ(events().text(row, EventGrid::kTimeColumn), "07:05:09");
        EXPECT_EQ(events().text(row, EventGrid::kMessageColumn), QString::fromUtf8(c.text));
        EXPECT_EQ(events().severity(row), c.severity);
        EXPECT_EQ(events().cellStyle(row, EventGrid::kMessageColumn).text, c.messageColour);
        EXPECT_EQ(events().cellStyle(row, EventGrid::kTimeColumn).text, std::nullopt);
        EXPECT_EQ(events().cellStyle(row, EventGrid::kMessageColumn).background, c.background);
        EXPECT_EQ(events().cellStyle(row, EventGrid::kTimeColumn).background, c.background);
    }
    // The grid starts with its header row, so the count is one more than the number of cases.
    EXPECT_EQ(events().rows(), 1 + static_cast<int>(std::size(cases)));
}

// Blank and whitespace-only texts add no row and give the pump no pass.
TEST_F(EventLogFixture, BlankTextsAddNothing) {
    for (const char* blank : {"", "   ", "\t \t"})
        log.logEvent(core::EventLine(QString::fromUtf8(blank)));
    EXPECT_EQ(events().rows(), 1);
    EXPECT_EQ(pump.passes(), 0);
}

// Where a line is kept as text (the recording log the tests read), its severity's character
// stands in front of it; the blank lines the grid leaves out are left out there too.
TEST(RecordingEventLog, KeepsEachLineWithItsSeveritysCharacter) {
    // The severity characters are '*' for an error, '%' for an option, '?' for information and '$'
    // for ready, and none for plain. An error with empty text is kept as "*", while a
    // whitespace-only plain line is dropped.
    core::RecordingEventLog log;
    log.logEvent(core::EventLine::error(QStringLiteral("Disc failed.")));
    log.logEvent(core::EventLine::option(QStringLiteral("Backup type:  Full")), true);
    log.logEvent(core::EventLine::information(QStringLiteral("Total size:  1 KB")));
    log.logEvent(core::EventLine::ready(QStringLiteral("Ready to erase rewritable disc.")));
    log.logEvent(QStringLiteral("Start erase action."));
    log.logEvent(QStringLiteral("  "));
    log.logEvent(core::EventLine::error(QString()));
    EXPECT_EQ(log.texts(),
              (QStringList{"*Disc failed.", "%Backup type:  Full", "?Total size:  1 KB",
                           "$Ready to erase rewritable disc.", "Start erase action.", "*"}));
    EXPECT_TRUE(log.events()[1].highlight);
}

// With eventPage set to Erase, both lines go to the Erase grid and Backup keeps only its header.
// RunningAction registers erasing, and each line's pass runs onPass, which requests a stop. Two
// lines give two passes, and the stop reaches erasing. The current cell moves to the newest row's
// message column.
TEST_F(EventLogFixture, LinesGoToThePageOfTheActionShowSelectedAndLetEventsThrough) {
    shell.eventPage = ActionPage::Erase;
    core::ActionRun erasing(log);
    const core::RunningAction running(erasing);
    pump.onPass = [](int) {
        core::RunningAction::requestStop();
    }; // a Stop click meanwhile
    clock.set(QDateTime(QDate(2024, 12, 23), QTime(23, 59, 58)));
    log.logEvent(QStringLiteral("Start erase action."));
    log.logEvent(QStringLiteral("Erasing..."));

    const EventGrid& erase = grids.events(ActionPage::Erase);
    EXPECT_EQ(grids.events(ActionPage::Backup).rows(), 1);
    ASSERT_EQ(erase.rows(), 3);
    EXPECT_EQ(erase.text(0, 0), "Time");
    EXPECT_EQ(erase.text(0, 1), "Event Message");
    EXPECT_EQ(erase.text(2, 0), "23:59:58");
    EXPECT_EQ(erase.currentRow(), 2);
    EXPECT_EQ(erase.currentColumn(), EventGrid::kMessageColumn);
    EXPECT_EQ(pump.passes(), 2);
    EXPECT_TRUE(erasing.stopRequested());
}

// A move into the time column is refused and leaves the current row on the last line; the message
// column accepts the move.
TEST_F(EventLogFixture, TheCurrentCellNeverStandsInTheTimeColumn) {
    log.logEvent(QStringLiteral("one"));
    log.logEvent(QStringLiteral("two"));
    EXPECT_FALSE(events().setCurrentCell(1, EventGrid::kTimeColumn));
    EXPECT_EQ(events().currentRow(), 2);
    EXPECT_TRUE(events().setCurrentCell(1, EventGrid::kMessageColumn));
    EXPECT_EQ(events().currentRow(), 1);
}

// Emptying the Backup page returns its events, output and the verify report to their header rows.
// The restore errors keep both of their rows, and the Erase page has no errors grid.
TEST_F(EventLogFixture, EmptyingAPageClearsItsThreeGridsOnly) {
    log.logEvent(QStringLiteral("line"));
    core::DiscRecord record;
    record.drive = QStringLiteral("E:");
    grids.output(ActionPage::Backup).append(record);
    grids.verifyReport().append({QStringLiteral("a.txt"), QStringLiteral("PASS"), {}});
    grids.restoreErrors().add("E:", "Backup #1", "Unable to copy", "/home/u/a.txt");
    grids.emptyPage(ActionPage::Backup);
    EXPECT_EQ(events().rows(), 1);
    EXPECT_EQ(grids.output(ActionPage::Backup).rows(), 1);
    EXPECT_EQ(grids.verifyReport().rows(), 1);
    EXPECT_EQ(grids.restoreErrors().rows(), 2);
    EXPECT_EQ(grids.errors(ActionPage::Erase), nullptr);
}

// Each page's grid has ten columns. Widths are checked for the first eight, while the last two are
// hidden and have empty captions. Erase differs by showing column 3, left-aligned, and hiding
// column 5, and by its own widths.
TEST(OutputGrid, ShowsTheColumnsOfItsPage) {
    struct Case {
        ActionPage page;
        QList<bool> hidden;
        QList<int> widths;
    } cases[] = {
        {ActionPage::Backup,
         {false, true, false, true, true, false, false, false, true, true},
         {6, 6, 21, 13, 37, 15, 19, 68}},
        {ActionPage::Restore,
         {false, true, false, true, true, false, false, false, true, true},
         {6, 6, 21, 13, 37, 15, 19, 68}},
        {ActionPage::Erase,
         {false, true, false, false, true, true, false, false, true, true},
         {6, 6, 21, 14, 37, 12, 20, 62}},
    };
    for (const Case& c : cases) {
        const core::OutputGrid grid(c.page);
        ASSERT_EQ(grid.columnCount(), 10);
        for (int column = 0; column < 10; ++column) {
            SCOPED_TRACE(column);
            EXPECT_EQ(grid.column(column).hidden, c.hidden[column]);
            if (column < 8)
                EXPECT_EQ(grid.column(column).widthChars, c.widths[column]);
            else
                EXPECT_EQ(grid.column(column).caption, "");
        }
        EXPECT_EQ(grid.column(3).align, c.page == ActionPage::Erase ? core::ColumnAlign::Left
                                                                    : core::ColumnAlign::Centre);
    }
}

// append returns the new row's index after the header row, so 1 and then 2. Each cell comes back
// as given, including empty ones and non-ASCII text. Hidden column 9 stays empty.
TEST(OutputGrid, KeepsEachRecordWhole) {
    core::OutputGrid grid(ActionPage::Restore);
    const core::DiscRecord first{"E:",     "",          "13:01 12/23/24", "Restore",
                                 "Weekly", "Backup #1", "DVD 4.7GB",      "No file restored."};
    const core::DiscRecord second{"F:",        "", "13:40 12/23/24", "Restore", "Wöchentlich",
                                  "Backup #2", "", "Success."};
    EXPECT_EQ(grid.append(first), 1);
    EXPECT_EQ(grid.append(second), 2);
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(grid.text(1, column), first.cell(column));
        EXPECT_EQ(grid.record(2).cell(column), second.cell(column));
    }
    EXPECT_EQ(grid.text(2, 9), "");
    EXPECT_EQ(grid.text(0, 7), "Note");
}

} // namespace
