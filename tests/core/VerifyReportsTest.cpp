/*
 * Tests VerifyReports, which adds one row per checked file to the verify-report grid, hides passed
 * rows on request, saves and reloads each disc's report under LOG in the data folder, and keeps
 * the report caption. The fixture points the data folder at a temporary folder, creates LOG, and
 * wires reports to the gate, the report grid and the Backup output grid. reports is declared last
 * because it is built from the members above it. Row 0 of the report grid holds no result, so the
 * helpers read from row 1 and a cleared grid has one row.
 */
#include "core/verify/VerifyReports.h"
#include "core/actionlists/ActionGrids.h"
#include "core/program/ProgramContext.h"
#include "core/program/ProgramWide.h"
#include "core/program/UiGate.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/QtPrinters.h"
#include "core/verify/VerifyReportFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using core::ActionPage;

struct VerifyReportsFixture : ::testing::Test {
    VerifyReportsFixture() {
        core::setContextPath(context, &core::ProgramPaths::dataFolder, dir.path());
        QDir(dir.path()).mkdir(QStringLiteral("LOG"));
    }

    QStringList column(int c) const {
        QStringList texts;
        for (int row = 1; row < grids.verifyReport().rows(); ++row)
            texts.append(grids.verifyReport().text(row, c));
        return texts;
    }
    QList<bool> hiddenRows() const {
        QList<bool> hidden;
        for (int row = 1; row < grids.verifyReport().rows(); ++row)
            hidden.append(grids.verifyReport().isRowHidden(row));
        return hidden;
    }
    // Discs are numbered by the order they are added: the first added is the one disc 1's report
    // is titled with.
    void addDisc(const QString& label) {
        core::DiscRecord record;
        record.labelId = label;
        grids.output(ActionPage::Backup).append(record);
    }

    QTemporaryDir dir;
    core::ProgramContext context;
    core::UiGate gate;
    core::ActionGrids grids;
    core::VerifyReports reports{context, gate, grids.verifyReport(),
                                grids.output(core::ActionPage::Backup)};
};

// The index and installer get a fixed name in the source column only on disc 1 and only in their
// expected row: the index first, the installer right after the index. Any other place shows the
// real source. The leading backslash never appears in the name column.
TEST_F(VerifyReportsFixture, TheIndexAndTheInstallerOfDiscOneAreNamedInTheirFirstRows) {
    const QString index = QStringLiteral("\\_VORKAN{Weekly(2024-12-23-13-01-F)}.bdx");
    struct Case {
        const char* name;
        bool installer;
        int disc;
        QStringList earlierRows; // names added before, on the same disc
        const char* shownSource;
    } cases[] = {
        {"index on disc 1, first row", false, 1, {}, "Backup Index"},
        {"index on disc 2", false, 2, {}, "/src/index"},
        {"index in the second row", false, 1, {QStringLiteral("\\a.txt")}, "/src/index"},
        {"installer in the second row", true, 1, {index}, "Mendloft Installer"},
        {"installer in the third row", true, 1, {index, QStringLiteral("\\a.txt")}, "/src/index"},
        {"installer on disc 2", true, 2, {}, "/src/index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing per case makes each case's rows start again at row 1.
        grids.verifyReport().clear();
        for (const QString& earlier : c.earlierRows)
            reports.addVerifyResultRow(c.disc, earlier, QStringLiteral("PASS"), "/src/x");
        const bool installer = c.installer;
        const QString name =
            installer ? QStringLiteral("\\") + core::kRestoreKitInstallerName : index;
        reports.addVerifyResultRow(c.disc, name, QStringLiteral("PASS"),
                                   QStringLiteral("/src/index"));
        const int row = grids.verifyReport().rows() - 1;
        EXPECT_EQ(grids.verifyReport().text(row, 0),
                  installer ? core::kRestoreKitInstallerName
                            : QStringLiteral("_VORKAN{Weekly(2024-12-23-13-01-F)}.bdx"));
        EXPECT_EQ(grids.verifyReport().text(row, 2), QString::fromUtf8(c.shownSource));
        // The current row follows the newest result.
        EXPECT_EQ(grids.verifyReport().currentRow(), row);
    }
    // "VORKAN" without the underscore and a lower-case extension count too.
    grids.verifyReport().clear();
    // Without any leading backslash the name is still recognised as an index.
    reports.addVerifyResultRow(1, QStringLiteral("VORKAN{Job(2024-12-23-13-01-D)}.BdX"),
                               QStringLiteral("PASS"), QStringLiteral("/tmp/i"));
    EXPECT_EQ(grids.verifyReport().text(1, 2), "Backup Index");
}

// A lower-case "pass" counts as passed too; while the filter is on, each new passed row is hidden
// as it is added, and turning it off shows every row.
TEST_F(VerifyReportsFixture, ListingErrorFilesOnlyHidesPassedRowsNowAndLater) {
    reports.addVerifyResultRow(2, "\\d\\a.txt", "PASS", "/s/a.txt");
    reports.addVerifyResultRow(2, "\\d\\b.txt", "Size error", "/s/b.txt");
    reports.showOnlyFailedFiles(true);
    EXPECT_EQ(hiddenRows(), (QList<bool>{true, false}));
    reports.addVerifyResultRow(2, "\\d\\c.txt", "pass", "/s/c.txt");
    reports.addVerifyResultRow(2, "\\d\\d.txt", "Backup failed", "/s/d.txt");
    EXPECT_EQ(hiddenRows(), (QList<bool>{true, false, true, false}));
    reports.showOnlyFailedFiles(false);
    EXPECT_EQ(hiddenRows(), (QList<bool>{false, false, false, false}));
    reports.addVerifyResultRow(2, "\\d\\e.txt", "PASS", "/s/e.txt");
    EXPECT_EQ(hiddenRows(), (QList<bool>{false, false, false, false, false}));
    EXPECT_EQ(column(0), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
}

// Tab, CR and LF inside a name survive a save and reload, and the filter set before showing
// applies to the reloaded rows.
TEST_F(VerifyReportsFixture, ASavedReportIsShownAgainForItsDisc) {
    addDisc(QStringLiteral("Backup #1"));
    reports.addVerifyResultRow(1, "\\a.txt", "PASS", "/s/a.txt");
    reports.addVerifyResultRow(1, "\\odd\tname\r\n.txt", "Source not found",
                               "/s/odd\tname\r\n\\.txt");
    ASSERT_TRUE(reports.saveVerifyReport(1));
    addDisc(QStringLiteral("Backup #2"));
    grids.verifyReport().clear();
    reports.addVerifyResultRow(2, "\\z.txt", "Backup failed", "/s/z.txt");
    ASSERT_TRUE(reports.saveVerifyReport(2));

    QSignalSpy captions(&reports, &core::VerifyReports::captionChanged);
    reports.showOnlyFailedFiles(true);
    reports.showVerifyReport(1);
    EXPECT_EQ(reports.caption(), "&Verify Report - Backup #1");
    // One caption signal per report shown.
    EXPECT_EQ(captions.size(), 1);
    EXPECT_EQ(column(0), (QStringList{"a.txt", "odd\tname\r\n.txt"}));
    EXPECT_EQ(column(2), (QStringList{"/s/a.txt", "/s/odd\tname\r\n\\.txt"}));
    EXPECT_EQ(hiddenRows(), (QList<bool>{true, false}));

    // With its file gone, disc 2's report shows an empty grid but still takes the disc's caption.
    QFile::remove(reports.reportPath(2));
    reports.showVerifyReport(2);
    EXPECT_EQ(reports.caption(), "&Verify Report - Backup #2");
    EXPECT_EQ(grids.verifyReport().rows(), 1);
    reports.resetCaption();
    EXPECT_EQ(reports.caption(), "&Verify Report");
}

// The escape doubles each backslash and writes tab, CR and LF as backslash sequences, so every
// cell, the empty one included, reads back unchanged.
TEST_F(VerifyReportsFixture, ReportFilesEscapeWhatWouldBreakALine) {
    const QString cells[] = {QStringLiteral("plain"),          QStringLiteral("tab\there"),
                             QStringLiteral("back\\slash\\t"), QStringLiteral("cr\rlf\n"),
                             QStringLiteral("Grüße ✓"),        QString()};
    for (const QString& cell : cells) {
        const QString escaped = core::VerifyReportFile::escapeCell(cell);
        EXPECT_FALSE(escaped.contains(u'\t') || escaped.contains(u'\r') || escaped.contains(u'\n'));
        EXPECT_EQ(core::VerifyReportFile::unescapeCell(escaped), cell);
    }
    EXPECT_EQ(core::VerifyReportFile::escapeCell("a\\b\tc"), "a\\\\b\\tc");
}

// A double click shows a report only when there are two or more discs and no task runs; here row 0
// shows nothing and row 1 shows the first disc's report.
TEST_F(VerifyReportsFixture, ADoubleClickShowsAnotherDiscsReportOnlyWhenNothingRuns) {
    addDisc(QStringLiteral("Backup #1"));
    reports.addVerifyResultRow(1, "\\a.txt", "PASS", "/s/a.txt");
    reports.saveVerifyReport(1);
    reports.outputRowOpened(1); // one disc: its report is already on screen
    EXPECT_EQ(reports.caption(), "&Verify Report");

    addDisc(QStringLiteral("Backup #2"));
    gate.taskInProgress = true;
    reports.outputRowOpened(1);
    EXPECT_EQ(reports.caption(), "&Verify Report");
    gate.taskInProgress = false;
    reports.outputRowOpened(0);
    EXPECT_EQ(reports.caption(), "&Verify Report");
    reports.outputRowOpened(1);
    EXPECT_EQ(reports.caption(), "&Verify Report - Backup #1");
}

// Only names of the form $ followed by digits and .log are removed, whatever gaps lie between the
// numbers; other names in LOG stay.
TEST_F(VerifyReportsFixture, ClearingRemovesEveryReportAcrossGaps) {
    QDir log(dir.filePath(QStringLiteral("LOG")));
    for (const char* name :
         {"$1.log", "$3.log", "$100.log", "$250.log", "keep.log", "$x.log", "$1.log.bak"}) {
        QFile file(log.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    reports.clearDiscLogs();
    EXPECT_EQ(log.entryList(QDir::Files, QDir::Name),
              (QStringList{"$1.log.bak", "$x.log", "keep.log"}));
}

} // namespace
