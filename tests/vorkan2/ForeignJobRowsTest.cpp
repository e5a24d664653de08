// A job file from another machine or edited by hand, opened in the program: rows whose sources
// are no full path of this machine, and "E:/x.txt", a place on a disc, each with a decoy of its
// name in the program's working folder. The window's contents grid marks them, the estimate
// and the Backup button refuse in a message box naming them, nothing of a decoy is taken, and
// the file manager is never sent to the working folder for one of them.

#include "ProgramFixture.h"
#include "RunningProgram.h"

#include "core/program/ProgramWide.h"
#include "job/JobFile.h"
#include "job/JobModule.h"
#include "job/RefusedItems.h"
#include "job/ui/ContentsLookProxy.h"
#include "job/ui/ContentsView.h"
#include "tests/job/DecoyedRows.h"
#include "tests/support/ScopedWorkingFolder.h"

#include <QBrush>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

namespace vorkan2test {
namespace {

using namespace core;
using namespace shell;
using namespace shell::ui;

const QString kRefusal =
    QStringLiteral("This item is on a disc in a drive, which a backup cannot read from:\n"
                   "E:/x.txt\n"
                   "Add the folder where the system mounts the disc instead.\n\n"
                   "The source paths of these items are not full paths of this machine, so a "
                   "backup cannot tell which files or folders they name:\n"
                   "\"E:x.txt\"\n\"x.txt\"\n\"sub/x.txt\"\n\"./x.txt\"\n"
                   "\"\\\\server\\share\\x.txt\"\n\"sub\"\n\"\"\n"
                   "Add the items by their full paths instead, beginning with \"/\".");

// Closes every other modal dialog that comes up (the add-data window, the disc analysis, the
// disc prompt of a run that should not have started) and keeps its title.
class OtherDialogs final : public QObject {
public:
    OtherDialogs() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || qobject_cast<QMessageBox*>(dialog))
                return;
            titles << dialog->windowTitle();
            dialog->reject();
        });
        timer_.start();
    }

    QStringList titles;

private:
    QTimer timer_;
};

TEST_F(ProgramTest, RowsThatAreNoFullPathsAreMarkedAndRefusedInTheWindow) {
    const QString cwd = QString::fromStdString((dir / "cwd").string());
    QDir().mkpath(cwd);
    jobtest::makeDecoys(cwd);
    const testsupport::ScopedWorkingFolder working(cwd);
    const QString docs = QString::fromStdString((dir / "Docs").string());
    QDir().mkpath(docs);
    {
        QFile file(docs + QStringLiteral("/a.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("alpha");
    }

    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    run.choose(CommandButton::Action, kTaskBackup);
    std::vector<job::ContentsRow> stored;
    for (const jobtest::DecoyedRow& decoyed : jobtest::decoyedRows()) {
        job::ContentsRow row;
        row.kind = decoyed.kind;
        row.nameOnDisc = decoyed.name;
        row.sourcePath = decoyed.source;
        stored.push_back(row);
    }
    job::ContentsRow real;
    real.kind = job::ItemKind::Folder;
    real.nameOnDisc = QStringLiteral("Docs");
    real.sourcePath = docs;
    real.includeSubfolders = CellCheck::Checked;
    stored.push_back(real);
    job::JobOptions options = run.program->jobModule().job.options();
    options.jobName = QStringLiteral("Elsewhere");
    const QString file = QString::fromStdString((dir / "Elsewhere.jbf").string());
    ASSERT_TRUE(job::JobFile::write(file, run.context.appTitle(), options, stored));
    run.shell().services.job.openJobFile(file);

    const QAbstractItemModel* grid = run.program->backupSteps().panel()->contentsView()->model();
    const int rows = static_cast<int>(stored.size());
    ASSERT_EQ(grid->rowCount(), rows);
    for (int row = 0; row < rows; ++row) {
        const bool isReal = row == rows - 1;
        const QString reason = isReal
                                   ? QString()
                                   : (jobtest::decoyedRows()[static_cast<std::size_t>(row)].onDisc
                                          ? job::kItemOnDiscReason
                                          : job::kItemWithoutPlaceReason);
        const QModelIndex source =
            grid->index(row, static_cast<int>(job::ContentsColumn::SourcePath));
        EXPECT_EQ(source.data().toString(), stored[static_cast<std::size_t>(row)].sourcePath);
        EXPECT_EQ(source.data(Qt::ToolTipRole).toString(), reason) << row;
        EXPECT_EQ(source.data(Qt::ForegroundRole).value<QBrush>().color() ==
                      job::ui::kRefusedItemColour,
                  !isReal)
            << row;
    }

    // The file manager opens the folder of the item of this machine only; for any other item
    // the home folder, as without a selection, never the working folder.
    job::JobContents& contents = run.program->jobModule().job.contents();
    for (int row = 0; row < rows; ++row) {
        contents.setCurrent(row);
        EXPECT_EQ(run.shell().services.job.selectedItemFolder(),
                  row == rows - 1 ? QString::fromStdString(dir.path().string()) : QString())
            << row;
    }

    OtherDialogs others;
    MessageBoxAnswers answers;
    run.program->backupSteps().estimateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !answers.texts.isEmpty(); }));
    EXPECT_EQ(answers.texts, QStringList{kRefusal});
    EXPECT_TRUE(run.program->backupSteps().estimateSummary()->isHidden());

    answers.texts.clear();
    run.click(ActionPage::Backup, &ActionPageView::nextButton);
    ASSERT_EQ(run.window().wizardStep(Wizard::Backup), kReadyStep);
    run.click(ActionPage::Backup, &ActionPageView::nextButton);
    ASSERT_TRUE(waitUntil([&] { return !answers.texts.isEmpty(); }));
    EXPECT_EQ(answers.texts, QStringList{kRefusal});
    EXPECT_TRUE(run.program->jobModule().plan.rows.empty()) << "nothing was planned";
    EXPECT_FALSE(QFileInfo::exists(run.context.recentBackupFile()));
    EXPECT_FALSE(run.gate().actionBusy || run.gate().taskInProgress || run.gate().modalDialogOpen);
    EXPECT_EQ(others.titles, QStringList()) << "no planner run, no disc asked for";

    // Saved again, the job holds every row as the file held it.
    const QString again = QString::fromStdString((dir / "again.jbf").string());
    ASSERT_TRUE(run.program->jobModule().commands.writeJobFile(again));
    const job::JobFileRead reread =
        job::JobFile::read(again, run.context.appTitle(), core::kInvalidNameChars);
    ASSERT_EQ(reread.status, job::JobFileStatus::Loaded);
    ASSERT_EQ(reread.job.rows.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(reread.job.rows[i].sourcePath, stored[i].sourcePath);
}

} // namespace
} // namespace vorkan2test
