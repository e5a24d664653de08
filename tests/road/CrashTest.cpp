// A backup killed between discs. The program runs in a child process (this test program run
// again into its child case, which starts the program in-process and presses its buttons) and
// backs up a saved job of two CDs onto an emulated recorder; at the load-disc prompt that
// follows the finished first disc the child is killed with SIGKILL. The program then starts
// again in this process: it takes the stale lock over and finds its records whole, the job
// file as it was, and a new Backup plans afresh and writes the set from disc 1.

#include "core/program/ProgramWide.h"
#include "tests/vorkan2/ProgramFixture.h"
#include "tests/vorkan2/RunningProgram.h"

#include "core/discs/DiscAccess.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/records/DiscRecords.h"
#include "core/records/RecentBackups.h"
#include "core/settings/IniFile.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "core/verify/VerifyReportFile.h"
#include "core/verify/VerifyReports.h"
#include "emulator/MediumState.h"
#include "job/ContentsRowFill.h"
#include "job/JobFile.h"
#include "job/JobModule.h"

#include <QLockFile>
#include <QSaveFile>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace roadtest {
namespace {

using namespace core;
using namespace shell;
using namespace shell::ui;

// Names the folder of the crash test to its child process; the child case runs only then.
constexpr const char* kChildFolderVariable = "SUITE_CRASH_CHILD_FOLDER";
const QString kJobFileName = QStringLiteral("Nightly.jbf");
// Written by the child at the prompt after the first disc: the plan's backup time, the disc
// the prompt offers to burn first, and the prompt's text, a line each.
const QString kAtPromptFileName = QStringLiteral("at-the-prompt-after-disc-1");

// A blank CD-R put into the emulated recorder E (the disc in it taken out), then OK.
void loadBlankCdAndPressOk(drives::ui::LoadDiscDialog& dialog) {
    emu::Emulator(*emu::Emulator::folderFromEnvironment())
        .open('E')
        ->insert(emu::MediumSource::blank(emu::MediumKind::CdR));
    dialog.okButton()->click();
}

// The saved job opened on the backup page and the wizard at its ready step.
void openJobAtTheReadyStep(vorkan2test::RunningProgram& run, const QString& jobFile) {
    run.choose(CommandButton::Action, kTaskBackup);
    run.shell().services.job.openJobFile(jobFile);
    ASSERT_EQ(run.program->jobModule().job.contents().count(), 2);
    run.click(ActionPage::Backup, &ActionPageView::nextButton);
    ASSERT_EQ(run.window().wizardStep(Wizard::Backup), kReadyStep);
}

// The child: the program started in this process backs up the job; at the prompt after the
// first disc it says so in a file and waits there for its end.
TEST(CrashChild, BacksUpUntilThePromptAfterTheFirstDisc) {
    const QString folder = qEnvironmentVariable(kChildFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "the child of CrashTest: it runs only in the process that test starts";
    vorkan2test::RunningProgram run(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.window().isVisible(); }, 60000));
    openJobAtTheReadyStep(run, folder + u'/' + kJobFileName);
    if (HasFatalFailure())
        return;

    vorkan2test::LoadDiscPrompts user([&](int number, drives::ui::LoadDiscDialog& dialog) {
        if (number == 1) {
            loadBlankCdAndPressOk(dialog);
            return;
        }
        QSaveFile said(folder + u'/' + kAtPromptFileName);
        if (said.open(QIODevice::WriteOnly)) {
            said.write(
                QByteArray::number(static_cast<qint64>(run.program->jobModule().plan.backupTime)) +
                '\n' + dialog.fromList()->currentText().toUtf8() + '\n' +
                user.prompts.last().toUtf8());
            said.commit();
        }
        // Killed here. Should the test that started this process be gone, the user stops.
        QTimer::singleShot(300000, &dialog, [&dialog] { dialog.stopButton()->click(); });
    });
    run.click(ActionPage::Backup, &ActionPageView::nextButton);
    ADD_FAILURE() << "the backup ended without being killed; prompts: "
                  << user.prompts.join(u'|').toStdString();
}

// The records as the program's own readers load them at its start (a damaged file would be
// set aside with a message).
struct StoredRecords {
    explicit StoredRecords(const ProgramContext& paths)
        : discLog(paths.discLogFile(), QString()), recentBackups(paths.recentBackupFile()) {
        discLog.loadDiscRecord(prompt);
        recentBackups.loadRecentBackups(prompt);
    }

    ScriptedMessagePrompt prompt;
    DiscRecords discLog;
    RecentBackups recentBackups;
};

QStringList labelsAndNotes(const DiscRecords& records) {
    QStringList rows;
    for (int row = 1; row <= records.dataRows(); ++row)
        rows << records.row(row).labelId + u'|' + records.row(row).note;
    return rows;
}

QStringList namesAndResults(const std::vector<VerifyReportRow>& report) {
    QStringList rows;
    for (const VerifyReportRow& row : report)
        rows << row.fileName + u'|' + row.result;
    return rows;
}

class CrashTest : public vorkan2test::ProgramTest {
protected:
    CrashTest() {
        QDir().mkpath(dataFolder());
        vorkan2test::configureRecorder(settingsFile()); // single-drive mode with E
        IniFile settings = IniFile::load(settingsFile());
        settings.setValue(QStringLiteral("Backup"), QStringLiteral("Notice"), QStringLiteral("1"));
        EXPECT_TRUE(settings.save(settingsFile()));
    }

    QString path(const std::string& name) const {
        return QString::fromStdString((dir.path() / name).string());
    }

    // A file of zeros of the given size that takes no room (the emulated disc stores no zero
    // sectors either).
    QString sparseFile(const std::string& name, std::uintmax_t bytes) const {
        const auto file = dir.path() / "Data" / name;
        std::filesystem::create_directories(file.parent_path());
        { std::ofstream create(file); }
        std::filesystem::resize_file(file, bytes);
        return QString::fromStdString(file.string());
    }

    // The job "Nightly" of two CDs: a.bin and the index on disc 1; b.bin, too large to join
    // them, alone on disc 2. The program writes it as its job-file save does.
    QString saveJobOfTwoCds() const {
        std::vector<job::ContentsRow> rows;
        core::NoDiscAccess nativeOnly; // both items are this machine's files
        rows.push_back(job::fillNewItemRow(job::ItemKind::File, QStringLiteral("a.bin"),
                                           sparseFile("a.bin", 50'000'000), nativeOnly));
        rows.push_back(job::fillNewItemRow(job::ItemKind::File, QStringLiteral("b.bin"),
                                           sparseFile("b.bin", 660'000'000), nativeOnly));
        job::JobOptions options;
        options.jobName = QStringLiteral("Nightly");
        options.discType = job::DiscType::Cd700;
        options.burnBackupIndex = true;
        const QString file = path(kJobFileName.toStdString());
        EXPECT_TRUE(job::JobFile::write(file, programTitle(Program::Main), options, rows));
        return file;
    }

    static QByteArray bytesOf(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // This test program again, into the child case, with the private folders.
    QProcess* startChild(QObject* owner) const {
        QProcessEnvironment environment = childEnvironment();
        environment.insert(QString::fromLatin1(kChildFolderVariable),
                           QString::fromStdString(dir.path().string()));
        auto* child = new QProcess(owner);
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=CrashChild.*")});
        return child;
    }
};

TEST_F(CrashTest, AProgramKilledBetweenDiscsLeavesWholeRecordsAndANewBackupStartsAfresh) {
    const QString jobFile = saveJobOfTwoCds();
    const QByteArray jobBytes = bytesOf(jobFile);
    ASSERT_FALSE(jobBytes.isEmpty());

    // The backup in the child, killed at the prompt after the first disc.
    QObject owner;
    QProcess* child = startChild(&owner);
    ASSERT_TRUE(child->waitForStarted(10000));
    const QString atPrompt = path(kAtPromptFileName.toStdString());
    ASSERT_TRUE(waitUntil(
        [&] { return QFileInfo::exists(atPrompt) || child->state() == QProcess::NotRunning; },
        300000));
    ASSERT_EQ(child->state(), QProcess::Running)
        << "the child ended before the prompt after the first disc";
    const QString lock = runtimeFolder() + QStringLiteral("/VORKAN2.lock");
    qint64 lockOwner = 0;
    QString host, application;
    ASSERT_TRUE(QLockFile(lock).getLockInfo(&lockOwner, &host, &application));
    EXPECT_EQ(lockOwner, child->processId());
    ::kill(static_cast<pid_t>(child->processId()), SIGKILL);
    ASSERT_TRUE(child->waitForFinished(30000));
    EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);

    const QStringList said = QString::fromUtf8(bytesOf(atPrompt)).split(u'\n');
    ASSERT_EQ(said.size(), 3);
    const std::time_t killedBackupTime = said[0].toLongLong();
    EXPECT_GT(killedBackupTime, 0);
    EXPECT_EQ(said[1], QStringLiteral("2")) << "the prompt offers disc 2";
    const QString nextDiscPrompt = QStringLiteral(
        "Please unload and mark backup disc, reload empty backup disc (CD 700MB) into drive, "
        "then press [OK] button to burn backup data to disc.");
    EXPECT_EQ(said[2], nextDiscPrompt);

    // What the killed program left: the stale lock, disc 1 written and ejected, its row in
    // the disc records, the run's record uncompleted, disc 1's verify report, the job as it
    // was; every file whole for the program's readers.
    EXPECT_TRUE(QFileInfo::exists(lock));
    EXPECT_FALSE(isMainProgramRunning(200, runtimeFolder()));
    {
        const auto drive = emu::Emulator(dir.path() / "emulator").open('E');
        EXPECT_TRUE(drive->snapshot().state.trayOpen);
        ASSERT_TRUE(drive->snapshot().medium.has_value());
        EXPECT_EQ(drive->snapshot().medium->sessions().size(), 1u);
    }
    ProgramContext paths(Program::Main);
    setProgramPaths(paths, QStringLiteral(CORE_RESOURCE_DIR));
    {
        const StoredRecords left(paths);
        EXPECT_TRUE(left.prompt.requests().empty())
            << left.prompt.requests().front().text.toStdString();
        EXPECT_EQ(labelsAndNotes(left.discLog), QStringList{QStringLiteral("Backup #1|Success.")});
        ASSERT_EQ(left.recentBackups.dataRows(), 1);
        const RecentBackupRecord& record = left.recentBackups.row(1);
        EXPECT_EQ(QStringList({record.backupJob, record.files, record.discType, record.discs,
                               record.note, record.jobFile}),
                  QStringList({"Nightly", "2", "CD 700MB", "2", kNoteUncompleted, jobFile}));
    }
    ActionGrids grids;
    const UiGate idle;
    const VerifyReports reports(paths, idle, grids.verifyReport(),
                                grids.output(core::ActionPage::Backup));
    const auto report = VerifyReportFile::read(reports.reportPath(1));
    ASSERT_TRUE(report.has_value());
    ASSERT_EQ(report->size(), 2u);
    EXPECT_EQ(namesAndResults(*report).mid(1), QStringList{QStringLiteral("a.bin|PASS")});
    EXPECT_TRUE((*report)[0].fileName.startsWith(QStringLiteral("_VORKAN{Nightly(")));
    EXPECT_EQ(bytesOf(jobFile), jobBytes);
    EXPECT_EQ(
        job::JobFile::read(jobFile, programTitle(Program::Main), core::kInvalidNameChars).status,
        job::JobFileStatus::Loaded);
    EXPECT_TRUE(
        QDir(paths.dataFolder()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files).isEmpty());

    // The program starts again: the lock is taken over, the records load without a word.
    vorkan2test::MessageBoxAnswers answers;
    vorkan2test::RunningProgram run(runtimeFolder());
    EXPECT_TRUE(run.instance.isHeld());
    EXPECT_TRUE(run.instance.isListening());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    openJobAtTheReadyStep(run, jobFile);
    if (HasFatalFailure())
        return;

    // A new Backup: the plan is collected again (its index named by a later backup time than
    // the killed run's, which the clock must have passed) and the set written from disc 1.
    ASSERT_TRUE(waitUntil([&] { return std::time(nullptr) > killedBackupTime; }, 5000));
    QStringList fromDiscs; // the disc each prompt offered to burn first
    vorkan2test::LoadDiscPrompts user([&](int, drives::ui::LoadDiscDialog& dialog) {
        fromDiscs << dialog.fromList()->currentText();
        loadBlankCdAndPressOk(dialog);
    });
    run.click(ActionPage::Backup, &ActionPageView::nextButton);

    const job::DiscPlan& plan = run.program->jobModule().plan;
    EXPECT_GT(plan.backupTime, killedBackupTime);
    EXPECT_EQ(plan.discCount, 2);
    EXPECT_EQ(user.prompts,
              (QStringList{QStringLiteral("Please load empty backup disc (CD 700MB) into drive, "
                                          "then press [OK] button to burn backup data to disc."),
                           nextDiscPrompt}));
    EXPECT_EQ(fromDiscs, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    const QStringList events = run.events(ActionPage::Backup);
    EXPECT_TRUE(events.contains(QStringLiteral("Collecting backup data information...")))
        << events.join(u'\n').toStdString();
    EXPECT_EQ(events.last(), QStringLiteral("Backup action finished."));
    const TextGrid& output = run.window().actionLists(ActionPage::Backup)->outputView()->grid();
    ASSERT_EQ(output.rows(), 3);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(output.text(row, 5), QStringLiteral("Backup #") + QString::number(row));
        EXPECT_EQ(output.text(row, 7), QStringLiteral("Success."));
    }
    const auto newReport = VerifyReportFile::read(reports.reportPath(1));
    ASSERT_TRUE(newReport.has_value());
    EXPECT_EQ(namesAndResults(*newReport),
              (QStringList{QString::fromStdString(plan.rows[0].name) + QStringLiteral("|PASS"),
                           QStringLiteral("a.bin|PASS")}));

    const StoredRecords after(paths);
    EXPECT_TRUE(after.prompt.requests().empty());
    EXPECT_EQ(labelsAndNotes(after.discLog), (QStringList{QStringLiteral("Backup #2|Success."),
                                                          QStringLiteral("Backup #1|Success."),
                                                          QStringLiteral("Backup #1|Success.")}));
    ASSERT_EQ(after.recentBackups.dataRows(), 2);
    EXPECT_EQ(after.recentBackups.row(1).note, QStringLiteral("Full backup."));
    EXPECT_EQ(after.recentBackups.row(2).note, kNoteUncompleted);
    EXPECT_EQ(bytesOf(jobFile), jobBytes);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();
}

} // namespace
} // namespace roadtest
