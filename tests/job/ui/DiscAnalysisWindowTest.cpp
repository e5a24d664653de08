// The disc analysis offscreen: its totals, one row per disc with its fill, the files of the
// disc chosen, and its two boxes kept in the settings.

#include "../JobTestFixture.h"

#include "core/program/ProgramWide.h"
#include "core/settings/IniFile.h"
#include "core/settings/SettingKey.h"
#include "job/DiscAnalysis.h"
#include "job/plan/DiscPlan.h"
#include "job/ui/DiscAnalysisModels.h"
#include "job/ui/DiscAnalysisWindow.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace job::ui {
namespace {

// Builds a plan of three files, a and b on disc 1 and c on disc 2, 600 bytes in all, for a CD
// 700MB job named Weekly.
class DiscAnalysisWindowTest : public JobTest {
public:
    DiscAnalysisWindowTest() {
        // Adds one planned file, whose source is /src/ followed by its name on disc, backslash
        // included.
        const auto file = [this](const char* name, int disc, std::int64_t size) {
            PlanRow row;
            row.name = name;
            row.disc = disc;
            row.size = size;
            row.sourcePath = std::string("/src/") + name;
            plan.rows.push_back(row);
        };
        file("Data\\a.txt", 1, 100);
        file("Data\\b.txt", 1, 200);
        file("Data\\c.txt", 2, 300);
        plan.discCount = 2;
        plan.discSizes[0] = 720'183'296; // a full CD
        plan.discSizes[1] = 1'000'000;
        plan.totalBytes = 600;
        plan.totalFileCount = 3;
        options.jobName = QStringLiteral("Weekly");
        options.discType = DiscType::Cd700;
        options.burnBackupIndex = false;
    }

    // Display text of one cell of a grid.
    static QString cell(QTableView* grid, int row, int column) {
        return grid->model()->index(row, column).data().toString();
    }

    DiscPlan plan;
    JobOptions options;
};

TEST_F(DiscAnalysisWindowTest, ShowsTheTotalsTheDiscsAndTheFilesOfTheFirstDisc) {
    // The totals show 600 bytes as 1 KB, with 2 discs and 3 files. The info box starts checked and
    // the path box unchecked.
    const DiscAnalysis analysis(plan, options, core::kRestoreKitInstallerName);
    DiscAnalysisWindow window(analysis, context.settingsFile());
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Disc Analysis - Weekly"));
    EXPECT_EQ(window.statistic(QStringLiteral("Disc Type:")), QStringLiteral("CD 700MB"));
    EXPECT_EQ(window.statistic(QStringLiteral("Disc Number:")), QStringLiteral("2"));
    EXPECT_EQ(window.statistic(QStringLiteral("File Number:")), QStringLiteral("3"));
    EXPECT_EQ(window.statistic(QStringLiteral("File to Split:")), QStringLiteral("0"));
    EXPECT_EQ(window.statistic(QStringLiteral("Total Data Size:")), QStringLiteral("1 KB"));
    EXPECT_TRUE(window.showInfoBox()->isChecked());
    EXPECT_FALSE(window.showPathBox()->isChecked());

    QTableView* discs = window.discGrid();
    ASSERT_EQ(discs->model()->rowCount(), 2);
    // Each disc row is labelled with the job name. The first disc shows 100%, and the second,
    // 1,000,000 bytes, shows 1% and an image of 977 KB, that is 1,000,000 / 1024 = 976.6 rounded.
    EXPECT_EQ(cell(discs, 0, DiscRowsModel::Label), QStringLiteral("Weekly"));
    EXPECT_EQ(cell(discs, 0, DiscRowsModel::Use), QStringLiteral("100%"));
    EXPECT_EQ(cell(discs, 1, DiscRowsModel::Use), QStringLiteral("1%"));
    EXPECT_EQ(cell(discs, 1, DiscRowsModel::Image), QStringLiteral("977 KB"));

    // Disc 1 is listed at first. Without the path box, a file shows only the part of its name
    // after the last backslash, while its source keeps the whole name.
    QTableView* files = window.fileGrid();
    EXPECT_EQ(window.listedDisc(), 1);
    EXPECT_EQ(discs->currentIndex().row(), 0);
    ASSERT_EQ(files->model()->rowCount(), 2);
    EXPECT_EQ(cell(files, 0, DiscFilesModel::Name), QStringLiteral("a.txt"));
    EXPECT_EQ(cell(files, 1, DiscFilesModel::SourcePath), QStringLiteral("/src/Data\\b.txt"));
    EXPECT_EQ(files->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Files name on Disc No.1"));
}

TEST_F(DiscAnalysisWindowTest, ADoubleClickListsAnotherDiscAndTheBoxesAreKept) {
    const DiscAnalysis analysis(plan, options, core::kRestoreKitInstallerName);
    DiscAnalysisWindow window(analysis, context.settingsFile());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableView* discs = window.discGrid();
    // Row 1 of the disc grid, column 1, is the second disc.
    const QRect second = discs->visualRect(discs->model()->index(1, 1));
    // A real double-click: the first click's press, then the double-click.
    QTest::mouseClick(discs->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(discs->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(window.listedDisc(), 2);
    ASSERT_EQ(window.fileGrid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(window.fileGrid(), 0, DiscFilesModel::Name), QStringLiteral("c.txt"));

    // The path box shows the name on disc in full. Both box states are written to the settings
    // file when the window is accepted: 0 for the unchecked info box and 1 for the checked path
    // box.
    window.showPathBox()->click();
    EXPECT_EQ(cell(window.fileGrid(), 0, DiscFilesModel::Name), QStringLiteral("Data\\c.txt"));
    window.showInfoBox()->click();
    window.accept();
    const core::IniFile settings = core::IniFile::load(context.settingsFile());
    EXPECT_EQ(settings.readText(core::kKeyEstimateInfo), QStringLiteral("0"));
    EXPECT_EQ(settings.readText(core::kKeyEstimateShowPath), QStringLiteral("1"));
}

TEST_F(DiscAnalysisWindowTest, AnEmptyPlanHasNoDiscRows) {
    // A default plan has no discs or files, so both grids are empty and the disc count reads 0.
    const DiscPlan empty;
    const DiscAnalysis analysis(empty, options, core::kRestoreKitInstallerName);
    DiscAnalysisWindow window(analysis, context.settingsFile());
    window.show();
    EXPECT_EQ(window.discGrid()->model()->rowCount(), 0);
    EXPECT_EQ(window.fileGrid()->model()->rowCount(), 0);
    EXPECT_EQ(window.statistic(QStringLiteral("Disc Number:")), QStringLiteral("0"));
}

} // namespace
} // namespace job::ui
