// A planner run fed from the job on the backup page and answered by the program's own
// services: the options reach the plan, the event lines reach the event log, and a
// differential backup asks the archive-state store.

#include "JobTestFixture.h"

#include "core/files/ArchiveState.h"
#include "core/program/ActionRun.h"
#include "core/testing/RecordingEventLog.h"
#include "job/ContentsRowFill.h"
#include "job/CorePlanHost.h"
#include "job/PlanInputs.h"
#include "job/plan/BackupIndexWriter.h"
#include "job/plan/BackupPlanner.h"
#include "job/plan/DiskLister.h"
#include "tests/job/DecoyedRows.h"
#include "tests/support/ScopedWorkingFolder.h"

#include <set>

namespace job {
namespace {

class NoWindowProgress final : public PlanProgress {
public:
    void setPhase(const std::string&) override {}
    void setItem(const std::string&) override {}
    void letEventsThrough() override {}
    bool ignoreUnsupportedName(const std::string& name) override {
        askedAbout.push_back(name);
        return true;
    }
    std::vector<std::string> askedAbout; // names the window asked to leave out
};

class SplitEverything final : public SplitPrompt {
public:
    SplitAnswer ask(const SplitQuestion&) override { return SplitAnswer::SplitIt; }
};

class PlanFromJobTest : public JobTest {
protected:
    PlanFromJobTest() {
        context.setTempFolder(makeFolder(QStringLiteral("work")) + QLatin1Char('/'));
        source = makeFolder(QStringLiteral("Photos"));
        makeFile(QStringLiteral("Photos/a.jpg"), QByteArray(5000, 'a'));
        makeFile(QStringLiteral("Photos/b.txt"), QByteArray(10, 'b'));
        makeFile(QStringLiteral("Photos/sub/c.jpg"), QByteArray(70, 'c'));
        job.contents().append(
            fillNewItemRow(ItemKind::Folder, QStringLiteral("Photos"), source, discs));
    }

    DiscPlan run(core::ArchiveState& store) { return run(store, toPlanJob(job.snapshot())); }

    DiscPlan run(core::ArchiveState& store, const PlanJob& planJob) {
        CorePlanEventLog events{eventLog};
        CorePlanMessages messages{prompt};
        ActionRunFlags flags{windowRun};
        StoreArchiveAttributes archive{store};
        SplitEverything split;
        const PlannerHost host{progress, flags, events, messages, split, archive};
        DiskLister lister;
        BackupIndexWriter writer;
        PlanResult result = BackupPlanner(lister, writer, host)
                                .run(planJob, toPlanSettings(context), ScanMode::Backup);
        outcome = result.outcome;
        return std::move(result.plan);
    }

    // The planned source files, without the index row.
    static std::set<std::string> fileNames(const DiscPlan& plan) {
        std::set<std::string> names;
        for (std::size_t i = plan.indexOnDisc ? 1 : 0; i < plan.rows.size(); ++i)
            if (const PlanRow& row = plan.rows[i]; row.type == PlanRowType::File)
                names.insert(row.name);
        return names;
    }

    QString source;
    NoWindowProgress progress;
    core::RecordingEventLog eventLog;
    core::ActionRun windowRun{eventLog};        // the add-data window's
    PlanOutcome outcome = PlanOutcome::Stopped; // of the last run
};

TEST_F(PlanFromJobTest, TheJobsOptionsShapeThePlan) {
    JobOptions options = job.options();
    options.jobName = QStringLiteral("Fotos");
    options.includeFilter = QStringLiteral("*.jpg");
    options.burnBackupIndex = true;
    job.setOptions(options);

    core::ArchiveState store(dir.filePath(QStringLiteral("archive.db")));
    const DiscPlan plan = run(store);

    EXPECT_EQ(outcome, PlanOutcome::Complete);
    EXPECT_EQ(plan.discCount, 1);
    EXPECT_TRUE(plan.indexOnDisc);
    EXPECT_EQ(fileNames(plan), (std::set<std::string>{"Photos\\a.jpg", "Photos\\sub\\c.jpg"}));
    EXPECT_EQ(plan.totalBytes, 5070);
    // The index lands in the private work folder, named after the job.
    const QStringList indexFiles =
        QDir(context.tempFolder()).entryList({QStringLiteral("_VORKAN{Fotos(*-F)}.bdx")});
    EXPECT_EQ(indexFiles.size(), 1)
        << QDir(context.tempFolder()).entryList().join(' ').toStdString();
}

TEST_F(PlanFromJobTest, ADifferentialBackupTakesOnlyFilesChangedSinceTheirLastBackup) {
    JobOptions options = job.options();
    options.backupType = BackupType::Differential;
    job.setOptions(options);

    core::ArchiveState store(dir.filePath(QStringLiteral("archive.db")));
    store.clearArchiveAttribute(path(QStringLiteral("Photos/a.jpg")));
    store.clearArchiveAttribute(path(QStringLiteral("Photos/sub/c.jpg")));
    ASSERT_TRUE(store.commit());

    const DiscPlan plan = run(store);
    EXPECT_EQ(fileNames(plan), (std::set<std::string>{"Photos\\b.txt"}));
}

TEST_F(PlanFromJobTest, AMissingItemIsReportedInTheEventLog) {
    job.contents().append(fillNewItemRow(ItemKind::File, QStringLiteral("gone.txt"),
                                         path(QStringLiteral("gone/gone.txt")), discs));
    core::ArchiveState store(dir.filePath(QStringLiteral("archive.db")));
    run(store);
    const QStringList lines = eventLog.texts();
    EXPECT_TRUE(lines.contains(QStringLiteral("*Source not found: ") +
                               path(QStringLiteral("gone/gone.txt"))))
        << lines.join('\n').toStdString();
}

// An item on a disc is the place it is on that disc, never a path of this machine: the files
// and folders of the working folder named like it ("E:", "E:\x.txt") are not taken, asked
// about or reported missing. Only the items of this machine are planned.
TEST_F(PlanFromJobTest, AnItemOnADiscNeverStandsForAPathOfTheWorkingFolder) {
    makeFile(QStringLiteral("cwd/E:/local.txt"), "local");
    makeFile(QStringLiteral("cwd/E:\\x.txt"), "local");
    makeFile(QStringLiteral("cwd/e:\\Docs/local.txt"), "local");
    const testsupport::ScopedWorkingFolder cwd(path(QStringLiteral("cwd")));
    const struct {
        ItemKind kind;
        const char* name;
        const char* source;
    } items[] = {
        {ItemKind::Folder, "E", "E:"},
        {ItemKind::File, "x.txt", "E:\\x.txt"},
        {ItemKind::Folder, "Docs", "e:\\Docs"},
    };
    for (const auto& item : items) {
        job.contents().append(fillNewItemRow(item.kind, QString::fromUtf8(item.name),
                                             QString::fromUtf8(item.source), discs));
        ASSERT_TRUE(job.contents().rows().back().isOnDisc());
    }

    core::ArchiveState store(dir.filePath(QStringLiteral("archive.db")));
    const DiscPlan plan = run(store);
    EXPECT_EQ(outcome, PlanOutcome::Complete);
    EXPECT_EQ(fileNames(plan),
              (std::set<std::string>{"Photos\\a.jpg", "Photos\\b.txt", "Photos\\sub\\c.jpg"}));
    EXPECT_EQ(plan.totalBytes, 5080);
    EXPECT_TRUE(progress.askedAbout.empty());
    EXPECT_EQ(eventLog.texts().filter(QStringLiteral("Source not found")), QStringList());
}

// A row whose source is no full path of this machine ("x.txt", "E:x.txt", "\\server\share", "")
// names nothing, and "E:/x.txt" is a place on a disc: each stays in the job as its text,
// shows nothing of the decoy named like it in the working folder and is never planned. Given to
// the planner all the same, such a text is not found rather than listed from the working folder.
TEST_F(PlanFromJobTest, ARowThatIsNoFullPathNeverStandsForAPathOfTheWorkingFolder) {
    const QString cwd = makeFolder(QStringLiteral("cwd"));
    jobtest::makeDecoys(cwd);
    const testsupport::ScopedWorkingFolder working(cwd);
    for (const jobtest::DecoyedRow& row : jobtest::decoyedRows()) {
        SCOPED_TRACE(row.source.toStdString());
        job.contents().append(fillNewItemRow(row.kind, row.name, row.source, discs));
        const ContentsRow& added = job.contents().rows().back();
        EXPECT_EQ(added.sourcePath, row.source);
        EXPECT_EQ(added.source.has_value(), row.onDisc);
        EXPECT_EQ(added.isOnDisc(), row.onDisc);
        EXPECT_TRUE(added.missing) << "nothing of the decoy is shown";
        EXPECT_EQ(added.kind, row.kind);
        EXPECT_EQ(added.sizeText, QString());
    }
    const std::set<std::string> photos{"Photos\\a.jpg", "Photos\\b.txt", "Photos\\sub\\c.jpg"};

    core::ArchiveState store(dir.filePath(QStringLiteral("archive.db")));
    const PlanJob planJob = toPlanJob(job.snapshot());
    ASSERT_EQ(planJob.items.size(), 1u) << "only the full path of this machine";
    EXPECT_EQ(planJob.items[0].sourcePath, source.toStdString());
    JobSnapshot byHand; // a native place that is no full path, as no job row holds one
    for (const jobtest::DecoyedRow& row : jobtest::decoyedRows())
        byHand.items.push_back({row.kind, row.name, row.source, core::SourcePlace(row.source),
                                row.kind == ItemKind::Folder});
    EXPECT_TRUE(toPlanJob(byHand).items.empty());
    const DiscPlan plan = run(store, planJob);
    EXPECT_EQ(outcome, PlanOutcome::Complete);
    EXPECT_EQ(fileNames(plan), photos);
    EXPECT_EQ(plan.totalBytes, 5080);
    EXPECT_TRUE(progress.askedAbout.empty());
    EXPECT_EQ(eventLog.texts().filter(QStringLiteral("Source not found")), QStringList());

    PlanJob given = planJob;
    QStringList notFound;
    for (const jobtest::DecoyedRow& row : jobtest::decoyedRows()) {
        given.items.push_back({row.source.toStdString(), true});
        notFound << QStringLiteral("*Source not found: ") + row.source;
    }
    const DiscPlan listed = run(store, given);
    EXPECT_EQ(fileNames(listed), photos);
    EXPECT_EQ(listed.totalBytes, 5080);
    EXPECT_TRUE(progress.askedAbout.empty());
    EXPECT_EQ(eventLog.texts().filter(QStringLiteral("Source not found")), notFound);
}

} // namespace
} // namespace job
