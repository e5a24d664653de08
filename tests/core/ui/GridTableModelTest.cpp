/*
 * Tests GridTableModel over each kind of grid: the event log, disc records, the verify report,
 * recent backups, the output and error grids, and a bare RowGrid. Each model is watched by
 * QAbstractItemModelTester in Fatal mode, so any signal that leaves the model inconsistent aborts
 * the test. Appended rows wait until catchUp() takes them in. Inserts, removals, clears and cell
 * changes among rows already taken in reach the model at once. Grid rows are numbered one above
 * model rows, and hidden grid rows have no model row.
 */
#include "core/ui/GridTableModel.h"
#include "core/actionlists/ActionGrids.h"
#include "core/grids/RowGrid.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/records/DiscRecords.h"
#include "core/records/RecentBackups.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/QtPrinters.h"
#include "core/verify/VerifyReports.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using core::GridTableModel;
using Tester = QAbstractItemModelTester;

// Display texts of one column, for the rows the model has taken in so far.
QStringList modelColumn(const GridTableModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.data(model.index(row, column)).toString());
    return texts;
}

// Error lines are red on the highlight colour. Ready lines are blue with no background, so
// BackgroundRole gives an invalid variant. Time cells are centred.
TEST(GridTableModel, EventLinesShowWithTheirColoursUnderTheCaptions) {
    core::EventGrid grid;
    GridTableModel model(grid);
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    grid.append(QTime(7, 5, 9), u"Action stop.", core::EventSeverity::Error,
                core::EventBackground::Highlight);
    grid.append(QTime(7, 5, 10), u"Ready.", core::EventSeverity::Ready,
                core::EventBackground::None);
    EXPECT_EQ(model.rowCount(), 0); // appended lines are taken in together
    model.catchUp();

    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Time");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Event Message");
    EXPECT_EQ(modelColumn(model, 0), (QStringList{"07:05:09", "07:05:10"}));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(192, 0, 0));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(252, 255, 191));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 192));
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignHCenter | Qt::AlignVCenter);
    // A clear empties the model at once, without catchUp.
    grid.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// Of 205 appended records, only the newest 200 are shown, newest first: row 0 is Job 205 and row
// 199 is Job 6 (205 - 199).
TEST(GridTableModel, RecordsInsertedOnTopCutAndDeletedStayInStep) {
    core::DiscRecords records{QString(), QString()};
    GridTableModel model(records);
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    for (int n = 1; n <= 205; ++n)
        records.appendDiscRecord(
            {"E:", "", "", "Backup", QStringLiteral("Job %1").arg(n), "", "", ""});
    model.catchUp();
    ASSERT_EQ(model.rowCount(), 200);
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), "Job 205");
    EXPECT_EQ(model.data(model.index(199, 4)).toString(), "Job 6");
    // Grid row 100 is model row 99, holding Job 106. Once it is deleted, row 99 shows Job 105,
    // with no catchUp needed.
    records.setCurrentCell(100, 0);
    records.deleteCurrent();
    EXPECT_EQ(model.rowCount(), 199);
    EXPECT_EQ(model.data(model.index(99, 4)).toString(), "Job 105");
    records.clearAll();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(GridTableModel, HiddenRowsAreLeftOutOfTheModel) {
    QTemporaryDir dir;
    core::ProgramContext context;
    core::UiGate gate;
    core::setContextPath(context, &core::ProgramPaths::dataFolder, dir.path());
    core::ActionGrids grids;
    core::VerifyReports reports(context, gate, grids.verifyReport(),
                                grids.output(core::ActionPage::Backup));
    GridTableModel model(grids.verifyReport());
    Tester tester(&model, Tester::FailureReportingMode::Fatal);

    // With only failures shown, PASS rows are hidden: "a" never enters the model, and of b, c and
    // d the model holds b and d.
    reports.showOnlyFailedFiles(true);
    reports.addVerifyResultRow(2, "\\a", "PASS", "/a");
    EXPECT_EQ(model.rowCount(), 0);
    reports.addVerifyResultRow(2, "\\b", "Size error", "/b");
    reports.addVerifyResultRow(2, "\\c", "PASS", "/c");
    reports.addVerifyResultRow(2, "\\d", "Backup failed", "/d");
    model.catchUp();
    EXPECT_EQ(modelColumn(model, 0), (QStringList{"b", "d"}));
    // Grid rows are a=1, b=2, c=3 and d=4, so model row 1 (d) is grid row 4, the hidden c has
    // model row -1, and grid row 4 maps back to model row 1.
    EXPECT_EQ(model.gridRow(1), 4);
    EXPECT_EQ(model.modelRow(3), -1);
    EXPECT_EQ(model.modelRow(4), 1);

    // Showing every row again brings a and c in at once, without catchUp, and c is model row 2 and
    // grid row 3.
    reports.showOnlyFailedFiles(false);
    EXPECT_EQ(modelColumn(model, 0), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(model.gridRow(2), 3);
}

TEST(GridTableModel, ChangedRowsAreAnnounced) {
    core::RecentBackups recent{QString()};
    GridTableModel model(recent);
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    recent.insertNewest(
        {"13:01 12/23/24", "Weekly", "1", "1 KB", "CD 700MB", "1", "* Uncompleted.", ""});
    model.catchUp();
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& top, const QModelIndex& bottom) {
                         EXPECT_EQ(top.row(), 0);
                         EXPECT_EQ(bottom.row(), 0);
                         ++changes;
                     });
    // Changing the newest row's note must emit a single dataChanged that covers row 0 only.
    recent.setNewestNote(QStringLiteral("Full backup."));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model.data(model.index(0, 6)).toString(), "Full backup.");
    // Column 2 is right-aligned.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
}

TEST(GridTableModel, OutputAndErrorGridsPassTheModelChecks) {
    core::ActionGrids grids;
    GridTableModel output(grids.output(core::ActionPage::Erase));
    GridTableModel errors(grids.restoreErrors());
    Tester outputTester(&output, Tester::FailureReportingMode::Fatal);
    Tester errorsTester(&errors, Tester::FailureReportingMode::Fatal);
    for (int n = 0; n < 50; ++n) {
        core::DiscRecord record;
        record.drive = QStringLiteral("E:");
        record.note = QString::number(n);
        grids.output(core::ActionPage::Erase).append(record);
        grids.restoreErrors().add("E:", "Backup #1", "Unable to copy", QString::number(n));
    }
    output.catchUp();
    errors.catchUp();
    EXPECT_EQ(output.rowCount(), 50);
    EXPECT_EQ(errors.data(errors.index(49, 4)).toString(), "49");
    // Emptying the Erase page clears its output grid and emptying Restore clears the restore
    // errors, each without catchUp.
    grids.emptyPage(core::ActionPage::Erase);
    grids.emptyPage(core::ActionPage::Restore);
    EXPECT_EQ(output.rowCount(), 0);
    EXPECT_EQ(errors.rowCount(), 0);
}

// A plain list of lines, to insert and remove anywhere.
struct Line {
    QString text;
    // Every column shows the same text; the column index is ignored.
    QString cell(int) const { return text; }
};

// Makes RowGrid's protected row edits public so the test can insert and remove anywhere.
class Lines final : public core::RowGrid<Line> {
public:
    int columnCount() const override { return 1; }
    core::GridColumn column(int) const override { return {QStringLiteral("Text")}; }
    using RowGrid::appendRow;
    using RowGrid::insertRow;
    using RowGrid::removeRows;
};

// Rows a, b and c are taken in while d and e wait. Grid rows start at 1, so d is grid row 4 and
// not yet taken in.
TEST(GridTableModel, ChangesWhileAppendedRowsWaitKeepTheModelInStep) {
    Lines lines;
    GridTableModel model(lines);
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    for (const char* text : {"a", "b", "c"})
        lines.appendRow({QString::fromUtf8(text)});
    model.catchUp();
    lines.appendRow({"d"});
    lines.appendRow({"e"});
    EXPECT_EQ(modelColumn(model, 0), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(model.hasTakenIn(4));

    // x goes in before b (grid row 2), giving a x b c with d and e still waiting.
    lines.insertRow(2, {"x"}); // among the rows taken in: at once
    EXPECT_EQ(modelColumn(model, 0), (QStringList{"a", "x", "b", "c"}));
    // Grid rows 3 to 5, both ends included, are b, c and d. The waiting e then becomes grid row 4
    // and f grid row 5 once appended.
    lines.removeRows(3, 5); // b, c and the waiting d
    EXPECT_EQ(modelColumn(model, 0), (QStringList{"a", "x"}));
    lines.appendRow({"f"});
    model.catchUp();
    // After catchUp the rows are a x e f, so model row 3 (f) is grid row 4.
    EXPECT_EQ(modelColumn(model, 0), (QStringList{"a", "x", "e", "f"}));
    EXPECT_EQ(model.gridRow(3), 4);

    // Rows 1 to 4 are all the rows, so nothing is left after catchUp.
    lines.removeRows(1, 4);
    model.catchUp();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
