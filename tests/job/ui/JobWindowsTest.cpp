// The job's windows put together over a real folder: a drop adds its paths through the
// add-data window, and the estimate plans the job in it and opens the disc analysis.

#include "../JobTestFixture.h"

#include "core/files/ArchiveState.h"
#include "core/settings/IniValues.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/RecordingLauncher.h"
#include "job/EstimateController.h"
#include "job/JobModule.h"
#include "job/ui/AddFilesWindow.h"
#include "job/ui/DiscAnalysisWindow.h"
#include "job/ui/JobWindows.h"

#include <QApplication>
#include <QTableView>
#include <QTimer>

namespace job::ui {
namespace {

// Builds data with a.txt of 5000 bytes and sub/b.txt of 70 bytes, so a job over data counts 2
// files and 5070 bytes.
class JobWindowsTest : public JobTest {
public:
    JobWindowsTest() {
        context.setTempFolder(makeFolder(QStringLiteral("work")) + u'/');
        makeFile(QStringLiteral("data/a.txt"), QByteArray(5000, 'a'));
        makeFile(QStringLiteral("data/sub/b.txt"), QByteArray(70, 'b'));
        // Windows is declared, and so built, before module, which takes it as its adding service;
        // attach then links the windows to the module.
        windows.attach(module);
    }

    // Runs `act` on the next modal dialog of type T once it is up.
    template <typename T>
    void onNextDialog(std::function<void(T&)> act) {
        // Parented to module.job, so a timer that never finds its dialog is destroyed with the
        // fixture. Polling every 10 ms is how the test reaches a modal dialog while the code that
        // opened it is blocked.
        auto* timer = new QTimer(&module.job);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                // Stopped and scheduled for deletion before act runs, so act, which may close the
                // dialog, runs only once.
                timer->stop();
                timer->deleteLater();
                act(*dialog);
            }
        });
        timer->start();
    }

    core::RecordingEventLog events;
    core::RecordingLauncher launcher;
    // The archive lambda reads this pointer each time it is called, so a test switches the store
    // the windows see just by assigning it.
    core::ArchiveState* store = nullptr; // the archive-state store the program opened
    JobWindows windows{{.context = context,
                        .gate = gate,
                        .prompt = prompt,
                        .pump = pump,
                        .events = events,
                        .launcher = launcher,
                        .archive = [this] {
                            return store;
                        }}};
    JobModule module{JobServices{.context = context,
                                 .gate = gate,
                                 .prompt = prompt,
                                 .pump = pump,
                                 .host = host,
                                 .drives = drives,
                                 .dialogs = dialogs,
                                 .adding = windows,
                                 .discs = discs}};
};

TEST_F(JobWindowsTest, ADropAddsThePathsInsideTheAddDataWindow) {
    // A file and a folder are dropped, giving two rows: the file under its own name, the folder as
    // a Folder item. No modal dialog is left marked open afterwards.
    module.contents.filesDropped(
        {path(QStringLiteral("data/a.txt")), path(QStringLiteral("data/sub"))});
    ASSERT_EQ(module.job.contents().count(), 2);
    EXPECT_EQ(module.job.contents().row(0).nameOnDisc, QStringLiteral("a.txt"));
    EXPECT_EQ(module.job.contents().row(1).kind, ItemKind::Folder);
    EXPECT_FALSE(gate.modalDialogOpen);
}

TEST_F(JobWindowsTest, TheEstimatePlansTheJobAndOpensTheAnalysisOfItsPlan) {
    module.contents.appendCreatedItem(ItemKind::Folder, QStringLiteral("data"), path("data"));
    EstimateController estimate(module, windows);
    bool analysed = false;
    // Registered before estimateJob, since the modal analysis window blocks estimateJob until it
    // closes; analysed shows it really opened.
    onNextDialog<DiscAnalysisWindow>([&](DiscAnalysisWindow& window) {
        analysed = true;
        EXPECT_EQ(window.discGrid()->model()->rowCount(), 1);
        // One disc row and two files, a.txt and sub/b.txt.
        EXPECT_EQ(window.statistic(QStringLiteral("File Number:")), QStringLiteral("2"));
        window.accept();
    });
    estimate.estimateJob();
    EXPECT_TRUE(analysed);
    EXPECT_EQ(module.plan.discCount, 1);
    // That is 5000 + 70 bytes. The summary shows the DVD 4.7GB type with the total as 5 KB.
    EXPECT_EQ(module.plan.totalBytes, 5070);
    EXPECT_TRUE(module.job.estimateIndicatorShown());
    EXPECT_EQ(module.job.estimateSummary(),
              QStringLiteral("DVD 4.7GB x 1  (Total:  5 KB, 2 files)"));
    // A small total offered the CD type (answered No by the script).
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Change Disc Type"));
    EXPECT_FALSE(gate.modalDialogOpen);
}

TEST_F(JobWindowsTest, CollectingABackupPlansItIntoTheKeptPlan) {
    module.contents.appendCreatedItem(ItemKind::Folder, QStringLiteral("data"), path("data"));
    // Collecting in Backup mode plans into module.plan, the same plan the estimate fills.
    EXPECT_EQ(windows.collectPlan(ScanMode::Backup), PlanOutcome::Complete)
        << "the planner ended the window's run, no stop";
    EXPECT_EQ(module.plan.discCount, 1);
    EXPECT_TRUE(module.plan.indexOnDisc);
    // A backup's plan keeps its final index, for the first disc.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(module.plan.names.indexTextPath)));
}

// A differential estimate made while the archive-state store could not be read says below its
// summary that every file will be backed up; a full one, or one with the store, does not.
TEST_F(JobWindowsTest, ADifferentialEstimateWithoutTheStoreSaysEveryFileIsBackedUp) {
    // With the disc type set to CD 700MB, the estimates below raise no prompt, which the last
    // check asserts.
    module.contents.appendCreatedItem(ItemKind::Folder, QStringLiteral("data"), path("data"));
    core::writeIniValue(QStringLiteral("Backup"), QStringLiteral("EstimateInfo"),
                        QStringLiteral("0"), context.settingsFile());
    module.editor.setDiscType(DiscType::Cd700);
    // A folder at the store's path gives a store that is not open; a file path in the test folder
    // gives one that is.
    core::ArchiveState unusable(makeFolder(QStringLiteral("store-is-a-folder")));
    ASSERT_FALSE(unusable.isOpen());
    core::ArchiveState usable(path(QStringLiteral("ArchiveState.db")));
    ASSERT_TRUE(usable.isOpen());
    struct Case {
        BackupType type;
        core::ArchiveState* store;
        bool said;
    };
    // The note is expected only for a differential estimate whose store is missing or not open. A
    // usable store, or a full backup even with an unusable store, leaves the plain summary.
    const Case cases[] = {
        {BackupType::Differential, &unusable, true},
        {BackupType::Differential, nullptr, true},
        {BackupType::Differential, &usable, false},
        {BackupType::Full, &unusable, false},
    };
    EstimateController estimate(module, windows);
    // For each case the options are copied, changed and set back, and store is assigned before
    // estimateJob because the archive lambda reads it at call time.
    for (const Case& c : cases) {
        JobOptions options = module.job.options();
        options.backupType = c.type;
        module.job.setOptions(options);
        store = c.store;
        estimate.estimateJob();
        EXPECT_EQ(module.plan.totalFileCount, 2);
        QString expected = QStringLiteral("CD 700MB x 1  (Total:  5 KB, 2 files)");
        if (c.said)
            expected += QStringLiteral(
                "\nEvery file will be backed up because the differential backup marks could not "
                "be read.");
        EXPECT_EQ(module.job.estimateSummary(), expected)
            << static_cast<int>(c.type) << " " << (c.store == &usable);
    }
    EXPECT_TRUE(prompt.requests().empty());
}

} // namespace
} // namespace job::ui
