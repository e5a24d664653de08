/*
 * Tests the commands that save, open, reset and create backup jobs, through the shared fixture's
 * fake file dialogs, message prompt, host, gate, drives and settings file. Each test builds a job
 * with contentsCommands and editor, runs one command, then checks the job's options and rows, its
 * changed flag and file path, and the dialogs, prompts, view requests and host calls raised.
 * Dialog and prompt answers are queued before the command and used in the order they are asked.
 * FileSizeLimit caps the process's file writes to simulate a full disc during a save.
 */
#include "JobTestFixture.h"

#include "core/settings/IniValues.h"
#include "job/JobFile.h"
#include "tests/support/CraftedGridFile.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>

namespace job {
namespace {

class JobCommandsTest : public JobTest {
protected:
    // A job with an existing file, an existing folder and a folder that is gone.
    void buildJob() {
        makeFile(QStringLiteral("src/song.mp3"), QByteArray(3000, 's'));
        makeFolder(QStringLiteral("src/Photos"));
        contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("song.mp3"),
                                           path(QStringLiteral("src/song.mp3")));
        contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("Photos"),
                                           path(QStringLiteral("src/Photos")));
        contentsCommands.appendCreatedItem(ItemKind::Folder, QStringLiteral("Gone"),
                                           path(QStringLiteral("src/Gone")));
        // Row 2, the folder that is gone, does not include subfolders.
        // AFolderItemWhoseFolderIsGoneKeepsItsBoxAndKind checks that this box survives saving and
        // opening as Unchecked.
        contentsCommands.setIncludeSubfolders(2, false);
    }

    // Queues the absolute path as the save dialog's answer, expects the save to succeed, and
    // returns that path for later checks.
    QString saveAs(const QString& relative) {
        dialogs.answers << path(relative);
        EXPECT_TRUE(commands.saveJobCommand());
        return path(relative);
    }

    // Reads a key from the Backup section of the settings file; the result is empty when the key
    // is absent.
    QString readSetting(const QString& key) const {
        return core::readIniValue(QStringLiteral("Backup"), key, QString(), context.settingsFile());
    }
};

// An empty job is refused before any dialog opens. The wizard returns to step 0 and focus goes to
// the add button.
TEST_F(JobCommandsTest, SavingAnEmptyJobIsRefused) {
    host.wizardStep = 2;
    EXPECT_FALSE(commands.saveJobCommand());
    EXPECT_TRUE(dialogs.requests.empty());
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Backup data contents is empty, unable to save job."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Save Backup Job"));
    EXPECT_EQ(host.wizardStep, 0);
    EXPECT_TRUE(requested(JobViewRequest::FocusAddButton));
}

// Only a .jbf extension, in any letter case, is accepted. A refused name gets the file type error
// titled with the application's title, and no file is written.
TEST_F(JobCommandsTest, TheChosenPathMustNameAJobFile) {
    buildJob();
    const std::vector<std::pair<const char*, bool>> cases = {
        {"a.jbf", true},   {"Weekly.JBF", true}, {"x.jb", false},
        {"Weekly", false}, {"b.jbf.txt", false},
    };
    for (const auto& [name, accepted] : cases) {
        const std::size_t before = prompt.requests().size();
        dialogs.answers << path(QString::fromUtf8(name));
        EXPECT_EQ(commands.saveJobCommand(), accepted) << name;
        EXPECT_EQ(QFile::exists(path(QString::fromUtf8(name))), accepted) << name;
        if (!accepted) {
            ASSERT_EQ(prompt.requests().size(), before + 1) << name;
            EXPECT_EQ(prompt.requests().back().text, QStringLiteral("Backup job file type error."));
            EXPECT_EQ(prompt.requests().back().title, context.appTitle());
        }
    }
}

// The dialog suggests the job name plus .jbf and starts in the stored JobPath folder. Saving into
// another folder stores that folder, so even the next, cancelled dialog starts there.
TEST_F(JobCommandsTest, SaveAsksWithTheJobNameAndRemembersTheFolder) {
    buildJob();
    editor.setJobName(QStringLiteral("Music"));
    makeFolder(QStringLiteral("jobs"));
    makeFolder(QStringLiteral("other"));
    core::writeIniValue(QStringLiteral("Backup"), QStringLiteral("JobPath"), path("jobs"),
                        context.settingsFile());
    saveAs(QStringLiteral("other/Music.jbf"));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    const FileDialogRequest& request = dialogs.requests[0];
    EXPECT_EQ(request.mode, FileDialogMode::Save);
    EXPECT_EQ(request.title, QStringLiteral("Hoardwell to DVD - Save Backup Job to File"));
    EXPECT_EQ(request.filter, QStringLiteral("Backup Job File(*.jbf)"));
    EXPECT_EQ(request.fileName, QStringLiteral("Music.jbf"));
    EXPECT_EQ(request.startFolder, path("jobs"));
    EXPECT_EQ(readSetting(QStringLiteral("JobPath")), path("other"));

    dialogs.answers << QString(); // cancelled
    EXPECT_FALSE(commands.saveJobCommand());
    EXPECT_EQ(dialogs.requests.back().startFolder, path("other"));
}

TEST_F(JobCommandsTest, TheDialogsStartInTheHomeFolderWithoutAStoredJobFolder) {
    buildJob();
    // Both an empty JobPath and one naming a folder that no longer exists fall back to the home
    // folder.
    for (const QString& stored : {QString(), path("gone")}) { // none stored, or removed since
        core::writeIniValue(QStringLiteral("Backup"), QStringLiteral("JobPath"), stored,
                            context.settingsFile());
        JobCommands fresh{services, job, editor}; // the folder is read once per run
        dialogs.answers << QString();             // cancelled
        fresh.saveJobCommand();
        ASSERT_FALSE(dialogs.requests.empty());
        EXPECT_EQ(dialogs.requests.back().startFolder, QDir::homePath()) << stored.toStdString();
    }
}

// A job still carrying its default name takes the base name of the file saved to. A typed name is
// kept on a later save, and an emptied name is replaced by the base name again.
TEST_F(JobCommandsTest, ANewBackupTakesTheFileNameAndOtherNamesStay) {
    buildJob();
    saveAs(QStringLiteral("Weekly.jbf"));
    EXPECT_EQ(job.options().jobName, QStringLiteral("Weekly"));
    editor.setJobName(QStringLiteral("Mine"));
    saveAs(QStringLiteral("Other.jbf"));
    EXPECT_EQ(job.options().jobName, QStringLiteral("Mine"));
    editor.setJobName(QString());
    saveAs(QStringLiteral("Third.jbf"));
    EXPECT_EQ(job.options().jobName, QStringLiteral("Third"));
}

// Only a successful write clears the changed flag and records the file path.
TEST_F(JobCommandsTest, ASuccessfulSaveClearsTheChangeAndNamesTheJobFile) {
    buildJob();
    EXPECT_TRUE(job.jobChanged());
    const QString file = saveAs(QStringLiteral("Weekly.jbf"));
    EXPECT_FALSE(job.jobChanged());
    EXPECT_EQ(job.jobFilePath(), file);
}

// The folder does not exist, so the write fails with a critical message. The job stays changed
// with no file path, and focus goes to the job name.
TEST_F(JobCommandsTest, ASaveThatCannotBeWrittenReportsIt) {
    buildJob();
    dialogs.answers << path(QStringLiteral("no/such/folder/Weekly.jbf"));
    EXPECT_FALSE(commands.saveJobCommand());
    ASSERT_FALSE(prompt.requests().empty());
    EXPECT_EQ(prompt.requests().back().text, QStringLiteral("Backup job save error."));
    EXPECT_EQ(prompt.requests().back().title, QStringLiteral("Save Backup Job"));
    EXPECT_EQ(prompt.requests().back().icon, core::MessageIcon::Critical);
    EXPECT_TRUE(job.jobChanged());
    EXPECT_EQ(job.jobFilePath(), QString());
    EXPECT_TRUE(requested(JobViewRequest::FocusJobName));
}

// Makes every write of this process past `bytes` fail, as a full disc would.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ makes an oversized write return an error instead of ending the test
    // process. The hard limit is kept, so the destructor can raise the soft limit again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the earlier limits and the default signal action once the block that made the limit
    // ends.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit previous_{};
};

// 300 extra rows make the new file more than 100 bytes larger than the old one, so writing it
// passes the limit. The failed save must leave the old file byte for byte, and the folder must
// hold only the two files listed, with no partial copy.
TEST_F(JobCommandsTest, ASaveThatFailsHalfwayLeavesTheOldJobFile) {
    buildJob();
    const QString file = saveAs(QStringLiteral("Weekly.jbf"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    old.close();

    for (int i = 0; i < 300; ++i)
        contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("extra%1").arg(i),
                                           path(QStringLiteral("missing%1").arg(i)));
    dialogs.answers << file;
    bool saved = true;
    {
        // The limit is the old file's size plus 100 bytes. It ends with this block, before the
        // checks read files.
        FileSizeLimit limit(static_cast<rlim_t>(oldBytes.size() + 100));
        saved = commands.saveJobCommand();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(prompt.requests().back().text, QStringLiteral("Backup job save error."));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), oldBytes);
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("VORKAN2.dat"), QStringLiteral("Weekly.jbf")}));
}

// On the burn step (step 2) each save writes the summary again, and the plan report is added only
// once a plan has been collected. On step 0 a save makes no host call, and with an action busy the
// button opens no dialog, which leaves three dialogs in all.
TEST_F(JobCommandsTest, SavingOnTheBurnStepWritesTheSummaryAgain) {
    buildJob();
    host.wizardStep = 2;
    dialogs.answers << path(QStringLiteral("a1.jbf")) << path(QStringLiteral("a2.jbf"));
    commands.saveJobButton();
    EXPECT_EQ(host.calls.filter(QStringLiteral("Summary")).size(), 1);
    EXPECT_FALSE(host.calls.contains(QStringLiteral("reportBackupPlan")));
    host.planCollected = true;
    commands.saveJobButton();
    EXPECT_TRUE(host.calls.contains(QStringLiteral("reportBackupPlan")));

    host.calls.clear();
    host.wizardStep = 0;
    dialogs.answers << path(QStringLiteral("a3.jbf"));
    commands.saveJobButton();
    EXPECT_TRUE(host.calls.isEmpty());
    gate.actionBusy = true;
    commands.saveJobButton();
    EXPECT_EQ(dialogs.requests.size(), 3u);
}

TEST_F(JobCommandsTest, TheSaveQuestionIsAskedOnlyForAChangedJobWithItemsOnTheBackupPage) {
    struct Case {
        bool items;
        bool pageShown;
        bool changed;
        bool asks;
    };
    // The question needs all three conditions: items present, the backup page shown and the job
    // changed. Removing any one of them suppresses it. In every case the call returns true, since
    // No lets the caller go on.
    const std::vector<Case> cases = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const Case& c : cases) {
        job.contents().clear();
        if (c.items)
            contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("x"), path("x"));
        job.setJobChangedFlag(c.changed);
        host.backupPageShown = c.pageShown;
        const std::size_t before = prompt.requests().size();
        if (c.asks)
            prompt.answerNext(core::MessageAnswer::No);
        EXPECT_TRUE(commands.confirmSaveJobChanges());
        EXPECT_EQ(prompt.requests().size() - before, c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(prompt.requests().back().text,
                      QStringLiteral("Do you want to save the change of current backup job?"));
            EXPECT_EQ(prompt.requests().back().title, QStringLiteral("Save Change"));
            EXPECT_EQ(prompt.requests().back().buttons, core::MessageButtons::YesNoCancel);
        }
    }
}

// Cancel stops the caller, and so does Yes followed by a cancelled save dialog. Only Yes with a
// completed save returns true.
TEST_F(JobCommandsTest, TheSaveQuestionsAnswers) {
    buildJob();
    prompt.answerNext(core::MessageAnswer::Cancel);
    EXPECT_FALSE(commands.confirmSaveJobChanges());

    prompt.answerNext(core::MessageAnswer::Yes);
    dialogs.answers << QString(); // the save dialog cancelled: the save did not happen
    EXPECT_FALSE(commands.confirmSaveJobChanges());

    prompt.answerNext(core::MessageAnswer::Yes);
    dialogs.answers << path(QStringLiteral("Saved.jbf"));
    EXPECT_TRUE(commands.confirmSaveJobChanges());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Saved.jbf"))));
}

// Cancelling the question keeps all three items. Answering No discards them and resets the name to
// New Backup with the name box selected.
TEST_F(JobCommandsTest, ANewJobKeepsTheOldOneWhenTheQuestionIsCancelled) {
    buildJob();
    prompt.answerNext(core::MessageAnswer::Cancel);
    commands.newJobCommand();
    EXPECT_EQ(job.contents().count(), 3);

    prompt.answerNext(core::MessageAnswer::No);
    commands.newJobCommand();
    EXPECT_TRUE(job.contents().isEmpty());
    EXPECT_EQ(job.options().jobName, QStringLiteral("New Backup"));
    EXPECT_TRUE(requested(JobViewRequest::SelectAndFocusJobName));
}

TEST_F(JobCommandsTest, TheJobButtonsAreIgnoredWhileBusyOrWhileAModalDialogIsOpen) {
    buildJob();
    // The job is unchanged, so if either button acted, New would clear the job without asking. The
    // three remaining rows prove that neither button did anything.
    job.setJobChangedFlag(false);
    gate.modalDialogOpen = true;
    commands.newJobButton();
    commands.openJobButton();
    gate.modalDialogOpen = false;
    gate.actionBusy = true;
    commands.newJobButton();
    commands.openJobButton();
    EXPECT_EQ(job.contents().count(), 3);
    EXPECT_TRUE(dialogs.requests.empty());
}

// While the backup page shows, openBackupTask(false) keeps the job, makes no host call and only
// pumps events. Otherwise it resets the job, first asks the host for step 2, ends at step 0 and
// shows the page. With true it resets without the step 2 call.
TEST_F(JobCommandsTest, DoTask01MakesAFreshJobUnlessTheBackupPageShows) {
    buildJob();
    host.backupPageShown = true;
    commands.openBackupTask(false);
    EXPECT_EQ(job.contents().count(), 3);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_GE(pump.passes(), 1);

    host.backupPageShown = false;
    host.wizardStep = 0;
    commands.openBackupTask(false);
    EXPECT_TRUE(job.contents().isEmpty());
    EXPECT_EQ(job.options().jobName, QStringLiteral("New Backup"));
    ASSERT_FALSE(host.calls.isEmpty());
    EXPECT_EQ(host.calls.first(), QStringLiteral("step 2"));
    EXPECT_EQ(host.wizardStep, 0);
    EXPECT_TRUE(host.backupPageShown);

    host.calls.clear();
    buildJob();
    commands.openBackupTask(true);
    EXPECT_TRUE(job.contents().isEmpty());
    EXPECT_FALSE(host.calls.contains(QStringLiteral("step 2")));
}

// The finalize, auto-erase, skip-error and split choices come from the settings. The other options
// return to fixed values whatever the editor had set. The items, the job file path and the
// indicator are cleared, and the host calls arrive in the order listed.
TEST_F(JobCommandsTest, ResetTakesTheDefaultsOfTheSettings) {
    context.editSettings().Finalize = true;
    context.editSettings().AutoErase = true;
    context.editSettings().SkipError = false;
    context.editSettings().SplitFile = true;
    context.editSettings().FileSystem = 1;
    context.editSettings().SplitSize = 7;
    context.editSettings().SplitSize2 = -3; // outside the list: its default
    buildJob();
    editor.setBackupType(BackupType::Differential);
    editor.setIncludeFilter(QStringLiteral("*.doc"));
    editor.setDateFilter(true);
    job.setJobFilePath(path(QStringLiteral("old.jbf")));
    job.showEstimateIndicator(true);

    commands.resetJobOptions();
    const JobOptions& o = job.options();
    EXPECT_EQ(o.backupType, BackupType::Full);
    EXPECT_FALSE(o.dateFilter);
    EXPECT_EQ(o.dateFilterDays, 0);
    EXPECT_EQ(o.attributes, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(o.includeFilter, QStringLiteral("*"));
    EXPECT_EQ(o.excludeFilter, QString());
    EXPECT_EQ(o.discType, DiscType::Dvd47);
    EXPECT_EQ(o.fileSystem, FileSystemChoice::Udf150);
    EXPECT_TRUE(o.burnBackupIndex);
    EXPECT_FALSE(o.burnMendloft);
    EXPECT_TRUE(o.splitAndSpan);
    EXPECT_TRUE(o.finalizeDisc);
    EXPECT_TRUE(o.autoErase);
    EXPECT_FALSE(o.skipError);
    EXPECT_EQ(o.splitFileSizeMegabytes(), 200);
    EXPECT_EQ(o.splitDiscSpaceMegabytes(), 10);
    EXPECT_TRUE(job.contents().isEmpty());
    EXPECT_EQ(job.jobFilePath(), QString());
    EXPECT_FALSE(job.estimateIndicatorShown());
    // The change handlers ran during the reset.
    EXPECT_TRUE(job.jobChanged());
    EXPECT_FALSE(gate.modalDialogOpen);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("clearBackupActionGrids"),
                                       QStringLiteral("clearDiscLogs"), QStringLiteral("step 0"),
                                       QStringLiteral("showBackupPage")}));
    EXPECT_TRUE(requested(JobViewRequest::ShowFirstOptionsTab));
}

// With no DVD-capable recorder the reset picks CD 700 after one drive check, made quietly with
// disc type 1, and shows no message.
TEST_F(JobCommandsTest, ResetWithRecordersThatCannotWriteDvdsChoosesCdSilently) {
    drives.canWriteDvd = false;
    commands.resetJobOptions();
    EXPECT_EQ(job.options().discType, DiscType::Cd700);
    ASSERT_EQ(drives.calls.size(), 1u);
    EXPECT_EQ(drives.calls[0].discType, 1);
    EXPECT_EQ(drives.loudChecks(), 0);
    EXPECT_TRUE(prompt.requests().empty());
}

// Every option is changed from its default, saved, cleared by a reset, then opened again. The
// options must compare equal and the items field by field. The 3000-byte song shows as 3 KB.
TEST_F(JobCommandsTest, ASavedJobOpensAsItWasSaved) {
    buildJob();
    JobOptions wanted = job.options();
    wanted.jobName = QStringLiteral("Family");
    wanted.discType = DiscType::DvdPlusRDl;
    wanted.backupType = BackupType::Differential;
    wanted.includeFilter = QStringLiteral("*.jpg;*.png");
    wanted.excludeFilter = QStringLiteral("*.tmp");
    wanted.dateFilter = true;
    wanted.dateFilterDays = 14;
    wanted.attributes = {true, false, true, false};
    wanted.fileSystem = FileSystemChoice::Udf150;
    wanted.burnMendloft = true;
    wanted.splitAndSpan = true;
    wanted.fileSizeIndex = 10;
    wanted.discSizeIndex = 3;
    editor.applyAll(wanted);
    const QString file = saveAs(QStringLiteral("Family.jbf"));
    const JobSnapshot saved = job.snapshot();

    commands.openBackupTask(true);
    EXPECT_TRUE(job.contents().isEmpty());
    drives.calls.clear();
    job.showEstimateIndicator(true);
    dialogs.answers << file;
    // An empty path makes openJobFile ask the open dialog, which answers with the saved file.
    commands.openJobFile(QString());

    EXPECT_EQ(job.options(), wanted);
    const JobSnapshot opened = job.snapshot();
    ASSERT_EQ(opened.items.size(), saved.items.size());
    for (std::size_t i = 0; i < saved.items.size(); ++i) {
        EXPECT_EQ(opened.items[i].kind, saved.items[i].kind) << i;
        EXPECT_EQ(opened.items[i].nameOnDisc, saved.items[i].nameOnDisc) << i;
        EXPECT_EQ(opened.items[i].sourcePath, saved.items[i].sourcePath) << i;
        EXPECT_EQ(opened.items[i].includeSubfolders, saved.items[i].includeSubfolders) << i;
    }
    EXPECT_EQ(job.contents().row(0).sizeText, QStringLiteral("3 KB"));
    EXPECT_EQ(job.contents().current(), 0);
    EXPECT_FALSE(job.jobChanged());
    EXPECT_EQ(job.jobFilePath(), file);
    EXPECT_FALSE(job.estimateIndicatorShown());
    EXPECT_FALSE(gate.actionBusy);
    EXPECT_FALSE(gate.modalDialogOpen);
    EXPECT_TRUE(job.jobButtons().saveJob);
    EXPECT_EQ(dialogs.requests.back().title, QStringLiteral("Hoardwell to DVD - Open Backup Job"));
    // The DVD type in the file did not have the recorders checked; only the reset
    // asked, quietly.
    EXPECT_EQ(drives.loudChecks(), 0);
    EXPECT_TRUE(prompt.requests().empty());
}

// Opening checks that the folder is gone and marks the row missing with kNotExisting, yet keeps
// the saved kind and the unchecked subfolder box.
TEST_F(JobCommandsTest, AFolderItemWhoseFolderIsGoneKeepsItsBoxAndKind) {
    buildJob();
    const QString file = saveAs(QStringLiteral("Gone.jbf"));
    commands.openJobFile(file);
    const ContentsRow& gone = job.contents().row(2);
    EXPECT_EQ(gone.kind, ItemKind::Folder);
    EXPECT_EQ(gone.includeSubfolders, core::CellCheck::Unchecked);
    EXPECT_EQ(gone.modifiedText, kNotExisting);
    EXPECT_TRUE(gone.missing);
}

// A path given directly opens with no save question even though the job is changed, and the
// .backup extension is not checked. The name comes from the file's contents, Recorded, not from
// its new name.
TEST_F(JobCommandsTest, OpeningThroughARecordedPathAsksNothing) {
    buildJob();
    const QString file = saveAs(QStringLiteral("Recorded.jbf"));
    contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("x"), path("x"));
    ASSERT_TRUE(job.jobChanged());
    const QString renamed = path(QStringLiteral("recorded.backup"));
    ASSERT_TRUE(QFile::rename(file, renamed));
    commands.openJobFile(renamed);
    EXPECT_TRUE(prompt.requests().empty());
    EXPECT_EQ(job.contents().count(), 3);
    EXPECT_EQ(job.options().jobName, QStringLiteral("Recorded"));
}

// Cancel at the question opens no dialog. After No, a chosen file without .jbf gets the type error
// and the job keeps its three rows.
TEST_F(JobCommandsTest, OpeningAsksTheSaveQuestionAndChecksTheFileType) {
    buildJob();
    prompt.answerNext(core::MessageAnswer::Cancel);
    commands.openJobFile(QString());
    EXPECT_TRUE(dialogs.requests.empty());

    prompt.answerNext(core::MessageAnswer::No);
    dialogs.answers << path(QStringLiteral("x.jb"));
    commands.openJobFile(QString());
    EXPECT_EQ(prompt.requests().back().text, QStringLiteral("Backup job file type error."));
    EXPECT_EQ(job.contents().count(), 3);
}

// The missing file gets a plain message with no icon. The job is still reset, named after the
// file's base name and left unchanged.
TEST_F(JobCommandsTest, AMissingJobFileLeavesAResetJobNamedAfterIt) {
    buildJob();
    commands.openJobFile(path(QStringLiteral("Lost.jbf")));
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text, QStringLiteral("Backup job file open error!"));
    EXPECT_EQ(prompt.requests()[0].title, context.appTitle());
    EXPECT_EQ(prompt.requests()[0].buttons, core::MessageButtons::Ok);
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::None);
    EXPECT_TRUE(job.contents().isEmpty());
    EXPECT_EQ(job.options().jobName, QStringLiteral("Lost"));
    EXPECT_FALSE(job.jobChanged());
}

// Three files that cannot load as jobs: one over the 10,000-item limit, one with 1000 columns
// instead of 13, and a FIFO. Each gets the open error with its reason on a second line and leaves
// an empty, unchanged job that is not busy. buildJob refills the job before each case.
TEST_F(JobCommandsTest, AJobFileBeyondAJobIsRefusedWithTheReason) {
    const QString fifo = path(QStringLiteral("Piped.jbf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::pair<QString, QString> cases[] = {
        {makeFile(QStringLiteral("Huge.jbf"),
                  testsupport::craftedGridFile("job", 13, "{\"cells\":[\"1\"]}", 20000)),
         QStringLiteral("Backup job file open error!\nBackup data contents has exceeded maximum "
                        "10,000 items limitation.")},
        {makeFile(QStringLiteral("Wide.jbf"), testsupport::craftedGridFile("job", 1000, "{}", 9)),
         QStringLiteral("Backup job file open error!\nThe file has 1000 columns instead of 13.")},
        {fifo, QStringLiteral("Backup job file open error!\nThe file is not a regular file.")},
    };
    for (const auto& [file, text] : cases) {
        SCOPED_TRACE(file.toStdString());
        buildJob();
        commands.openJobFile(file);
        ASSERT_FALSE(prompt.requests().empty());
        const core::MessageRequest& told = prompt.requests().back();
        EXPECT_EQ(told.text, text);
        EXPECT_EQ(told.title, context.appTitle());
        EXPECT_EQ(told.buttons, core::MessageButtons::Ok);
        EXPECT_TRUE(job.contents().isEmpty());
        EXPECT_FALSE(gate.actionBusy);
        EXPECT_FALSE(job.jobChanged());
    }
}

// Unreadable content gets the critical format message. The job is emptied and named after the
// file, the gate is released, saving is disabled and the pointer returns to normal. The New button
// then works, which shows the gate is free.
TEST_F(JobCommandsTest, AnInvalidJobFileLeavesAnEmptyJobThatIsNotBusy) {
    buildJob();
    const QString file = makeFile(QStringLiteral("Broken.jbf"), "{ not a job");
    commands.openJobFile(file);
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text, QStringLiteral("Invalid backup job file format!"));
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
    EXPECT_EQ(prompt.requests()[0].title, context.appTitle());
    EXPECT_TRUE(job.contents().isEmpty());
    EXPECT_EQ(job.options().jobName, QStringLiteral("Broken"));
    EXPECT_FALSE(gate.actionBusy);
    EXPECT_FALSE(gate.modalDialogOpen);
    EXPECT_FALSE(job.jobButtons().saveJob);
    EXPECT_TRUE(requested(JobViewRequest::NormalPointer));

    // The job buttons work again.
    commands.newJobButton();
    EXPECT_EQ(job.options().jobName, QStringLiteral("New Backup"));
}

TEST_F(JobCommandsTest, AJobOfAnotherProgramIsInvalid) {
    buildJob();
    const QString file = path(QStringLiteral("Other.jbf"));
    // JobFile::write is given a different program tag, so opening must reject the file as an
    // invalid format.
    ASSERT_TRUE(
        JobFile::write(file, QStringLiteral("Other 1.0"), job.options(), job.contents().rows()));
    commands.openJobFile(file);
    EXPECT_EQ(prompt.requests().back().text, QStringLiteral("Invalid backup job file format!"));
    EXPECT_TRUE(job.contents().isEmpty());
}

TEST_F(JobCommandsTest, WhileAJobLoadsTheProgramIsBusyAndTheOptionHandlersAreQuiet) {
    buildJob();
    editor.setDiscType(DiscType::DvdPlusRDl);
    const QString file = saveAs(QStringLiteral("Busy.jbf"));
    std::vector<std::pair<bool, bool>> seen; // (actionBusy, modalDialogOpen) at each pass
    // Records the gate at each event pump during opening.
    pump.onPass = [&](int) {
        seen.emplace_back(gate.actionBusy, gate.modalDialogOpen);
    };
    commands.openJobFile(file);
    // There are exactly two pumps: one after the reset, with nothing held, and one after the
    // options are applied, while the load holds both the busy and modal flags. The DVD+R DL choice
    // survives because the option handlers stay quiet.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(false, false)); // after the reset
    EXPECT_EQ(seen[1], std::make_pair(true, true));   // after the options are applied
    EXPECT_EQ(job.options().discType, DiscType::DvdPlusRDl);
}

TEST_F(JobCommandsTest, TheSavedJobNameIsTheOneTheFileOpensWith) {
    buildJob();
    // A name the box did not refuse (pasted) is saved as opening will read it, and the
    // page shows that name; a name kept as it is stays as it is.
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {QStringLiteral("Disk a/b"), QStringLiteral("Pasted.jbf"), QStringLiteral("Disk ab")},
        {QStringLiteral("***"), QStringLiteral("Stars.jbf"), QStringLiteral("Stars")},
        {QStringLiteral("New Backup"), QStringLiteral("...jbf"), QStringLiteral("New Backup")},
        {QStringLiteral("  Mine "), QStringLiteral("Mine.jbf"), QStringLiteral("Mine")},
    };
    for (const auto& [name, fileName, saved] : cases) {
        editor.setJobName(name);
        const QString file = saveAs(fileName);
        // The page's name, trimmed, must already match what opening will read back, before the
        // file is opened.
        EXPECT_EQ(job.options().jobName.trimmed(), saved) << fileName.toStdString();
        commands.openJobFile(file);
        EXPECT_TRUE(prompt.requests().empty())
            << fileName.toStdString() << ": " << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(job.options().jobName, saved) << fileName.toStdString();
        EXPECT_EQ(job.contents().count(), 3) << fileName.toStdString();
        // Clears the job and rebuilds the three items, so each case starts from the same job.
        commands.openBackupTask(true);
        buildJob();
    }
}

} // namespace
} // namespace job
