// The VORKAN2 program itself, offscreen: started in this process and walked through its
// pages, closed without a tray, and started as a process beside another copy.

#include "ProgramFixture.h"
#include "ProgressSightings.h"
#include "RunningProgram.h"

#include "core/settings/IniFile.h"
#include "core/ui/TaskPane.h"
#include "emulator/MediumState.h"
#include "job/JobModule.h"
#include "restore/RestorePageModel.h"
#include "restore/ui/RestoreIndexPanel.h"
#include "restore/ui/RestoreTreeView.h"
#include "shell/ui/StartOptionsPanel.h"
#include "shell/ui/StartPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocalServer>
#include <QLockFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

#include <csignal>
#include <functional>

#include <sys/stat.h>

namespace vorkan2test {
namespace {

using namespace core;
using namespace shell;
using namespace shell::ui;

// Drives the program through its real main window on the offscreen platform, either built inside
// this process by RunningProgram or started as a child process beside a lock and socket the test
// holds itself. The in-process tests act as the user: MessageBoxAnswers records each message box
// text and answers from its script, NextDialog runs its callback on the next dialog and sets done,
// and LoadDiscUser presses OK at a given number of disc prompts and then Stop. Steps that end the
// program run inside a zero-delay timer, so the program quits the loop the test's runEventLoop
// starts and that call returns 0. Drive E of the emulated recorder is filled through emu::Emulator
// before a start and read back the same way afterwards, and settingsFile() is prepared and checked
// through IniFile.
TEST_F(ProgramTest, StartsHiddenShowsItselfWalksThePagesAndExitsCleanly) {
    RunningProgram run(runtimeFolder());
    EXPECT_FALSE(run.window().isVisible()); // loaded hidden, shown by the tray host
    EXPECT_TRUE(run.gate().mainWindowHidden);
    // The single-instance socket is already listening before any event has been processed.
    EXPECT_TRUE(run.instance.isListening());
    MessageBoxAnswers answers;
    // Runs once runEventLoop below has started: by then the tray host has shown the window, and
    // File > Exit at the end can quit that very loop so the call returns.
    QTimer::singleShot(0, [&] {
        MainWindow& window = run.window();
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(run.shellState().mainActivated);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Hoardwell to DVD 2.0"));
        EXPECT_FALSE(QGuiApplication::windowIcon().isNull()) << "message boxes carry it too";
        EXPECT_GE(window.minimumSize().width(), 860);
        EXPECT_EQ(window.currentPage(), MainPage::Start);

        // choose picks an entry from a command button's drop-down list; kTaskBackup switches to
        // the backup page with a new job, whose default name is checked next.
        run.choose(CommandButton::Action, kTaskBackup);
        EXPECT_EQ(window.currentPage(), MainPage::Backup);
        EXPECT_EQ(run.program->jobModule().job.options().jobName, QStringLiteral("New Backup"));
        DropDownButton* file = window.commandButton(CommandButton::File);
        emit file->list().aboutToShow(); // an empty job: Save as disabled as the page's button
        // The menu's items are only judged after its aboutToShow, which the test emits by hand
        // since no real menu is opened.
        EXPECT_FALSE(window.saveJobButton()->isEnabled());
        EXPECT_FALSE(file->item(kFileSaveJob)->isEnabled());
        // Next on the first step reaches the ready step, which relabels Next as Backup and writes
        // the job summary to the page's event line.
        run.click(ActionPage::Backup, &ActionPageView::nextButton);
        EXPECT_EQ(window.wizardStep(Wizard::Backup), kReadyStep);
        EXPECT_EQ(window.actionPage(ActionPage::Backup)->nextButton()->text(),
                  QStringLiteral("Bac&kup"));
        // The summary of a job without items: the backup cannot start.
        EXPECT_EQ(run.lastEvent(ActionPage::Backup),
                  QStringLiteral("Burn Mendloft Installer:  NO"));
        // Backup: refused for the empty job, which goes back to the first step.
        run.click(ActionPage::Backup, &ActionPageView::nextButton);
        EXPECT_EQ(window.wizardStep(Wizard::Backup), kEditStep);

        run.choose(CommandButton::Action, kTaskRestore);
        EXPECT_EQ(window.currentPage(), MainPage::Restore);
        // Same shape as the backup: Next reaches the ready step and the second Next is refused;
        // the refusal's text is checked at the end among answers.texts.
        run.click(ActionPage::Restore, &ActionPageView::nextButton);
        EXPECT_EQ(window.wizardStep(Wizard::Restore), kReadyStep);
        // Restore with nothing ticked: refused, back to the first step.
        run.click(ActionPage::Restore, &ActionPageView::nextButton);
        EXPECT_EQ(window.wizardStep(Wizard::Restore), kEditStep);

        run.choose(CommandButton::Action, kTaskErase);
        EXPECT_EQ(window.currentPage(), MainPage::Erase);
        EXPECT_EQ(run.lastEvent(ActionPage::Erase),
                  QStringLiteral("Press [Erase] button to start action."));
        // The erase asks for a disc; the prompt is cancelled.
        NextDialog cancel(
            [](QDialog& dialog) {
                qobject_cast<drives::ui::LoadDiscDialog*>(&dialog)->stopButton()->click();
            },
            QStringLiteral("Load Disc"), loadDiscListed);
        // The erase opens the load-disc dialog; cancel's callback presses its Stop button, and the
        // page reports the stop as one by the user.
        run.click(ActionPage::Erase, &ActionPageView::nextButton);
        EXPECT_TRUE(cancel.done);
        EXPECT_EQ(run.lastEvent(ActionPage::Erase), QStringLiteral("Action stop by user."));

        run.choose(CommandButton::Action, kTaskSchedule);
        EXPECT_EQ(window.currentPage(), MainPage::Schedule);
        run.click(ActionPage::Erase, &ActionPageView::startPageButton);
        EXPECT_EQ(window.currentPage(), MainPage::Start);

        // File > Exit ends the program: the loop returns 0 and both the main window and the tray
        // are unloaded.
        run.choose(CommandButton::File, kFileExit);
    });
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_TRUE(run.shell().main.isUnloaded());
    EXPECT_TRUE(run.shell().tray.isUnloaded());
    // Only the two refusals raised a message box; the cancelled erase and the exit asked nothing,
    // so any extra question would show up here.
    EXPECT_EQ(answers.texts,
              (QStringList{QStringLiteral("Backup data contents is empty, unable to backup."),
                           QStringLiteral("No file selected to be restored.")}));
    // The exit wrote the settings file: the window state is there, and PlaySound is 1 in this
    // fresh data folder.
    const IniFile settings = IniFile::load(settingsFile());
    EXPECT_TRUE(settings.value(QStringLiteral("MainWin"), QStringLiteral("State")).has_value());
    EXPECT_EQ(settings.value(QStringLiteral("Action"), QStringLiteral("PlaySound")),
              QStringLiteral("1"));
}

// SystemTray=1 is written before the start so the program asks for the tray, yet the offscreen
// platform shows no icon; closing then follows the rule for a close by the user instead of hiding
// to the tray.
TEST_F(ProgramTest, WithoutATrayClosingTheWindowFollowsTheUserCloseRule) {
    QDir().mkpath(dataFolder());
    IniFile ini = IniFile::load(settingsFile());
    ini.setValue(QStringLiteral("Action"), QStringLiteral("SystemTray"), QStringLiteral("1"));
    ASSERT_TRUE(ini.save(settingsFile()));

    RunningProgram run(runtimeFolder());
    // waitUntil lets events run until the tray host has shown the window.
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    EXPECT_TRUE(run.context.settings().SystemTray);
    EXPECT_FALSE(run.shell().tray.iconShown()); // the offscreen desktop has no tray
    DropDownButton* file = run.window().commandButton(CommandButton::File);
    emit file->list().aboutToShow();
    // Without a tray icon the File list hides Minimize to tray, although the setting asks for the
    // tray.
    EXPECT_FALSE(file->item(kFileMinimizeToTray)->isVisible());

    // A changed job on the backup page: the save question, whose Cancel keeps the window.
    run.choose(CommandButton::Action, kTaskBackup);
    // Adding an item marks the job changed, which is what makes a close ask to save.
    run.program->jobModule().contents.appendCreatedItem(job::ItemKind::Folder,
                                                        QStringLiteral("Home"), QDir::homePath());
    ASSERT_TRUE(run.program->jobModule().job.jobChanged());
    MessageBoxAnswers answers;
    // Cancel at the save question aborts the close: the window stays shown and loaded.
    answers.script = {QMessageBox::Cancel};
    run.window().close();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(answers.texts[0],
              QStringLiteral("Do you want to save the change of current backup job?"));
    EXPECT_TRUE(run.window().isVisible());
    EXPECT_FALSE(run.gate().mainWindowHidden);
    EXPECT_FALSE(run.shell().main.isUnloaded());

    // Busy: refused without a question.
    run.gate().taskInProgress = true;
    // With a task marked in progress the close is refused before any question: the count of texts
    // stays at one.
    run.window().close();
    EXPECT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(run.window().isVisible());
    // Cleared so the next close is judged on the changed job alone.
    run.gate().taskInProgress = false;

    // No: the program ends (its event loop with it).
    answers.script = {QMessageBox::No};
    // The close runs inside the loop because No lets the program end, which quits the loop
    // runEventLoop starts; called before it, there would be no loop for that quit to end.
    QTimer::singleShot(0, [&] { run.window().close(); });
    EXPECT_EQ(runEventLoop(), 0);
    // The second text is the same save question; No ends the program without saving the job and
    // unloads both the window and the tray.
    EXPECT_EQ(answers.texts.size(), 2);
    EXPECT_FALSE(run.window().isVisible());
    EXPECT_TRUE(run.shell().main.isUnloaded());
    EXPECT_TRUE(run.shell().tray.isUnloaded());
}

TEST_F(ProgramTest, TheSessionManagersQuitEndsTheProgramLikeTheSessionEnding) {
    // The desktop's session manager ends its clients with a quit request (after asking
    // them to save, which a checkpoint asks too): that is the session ending, not a
    // close by the user.
    const auto sendQuit = [] {
        // The Quit event is sent straight to the application object; isAccepted tells whether the
        // program agreed to end.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        return quit.isAccepted();
    };
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    run.choose(CommandButton::Action, kTaskBackup);
    run.program->jobModule().contents.appendCreatedItem(job::ItemKind::Folder,
                                                        QStringLiteral("Home"), QDir::homePath());
    ASSERT_TRUE(run.program->jobModule().job.jobChanged());
    MessageBoxAnswers answers;
    // Cancel is scripted only to prove it goes unused: the quit must not ask the save question
    // even with the job changed.
    answers.script = {QMessageBox::Cancel};

    // Refused while an action holds the window.
    run.gate().taskInProgress = true;
    // While busy the quit is left unaccepted, so the program keeps running with its window shown.
    EXPECT_FALSE(sendQuit());
    EXPECT_TRUE(run.window().isVisible());
    EXPECT_FALSE(run.shell().main.isUnloaded());
    run.gate().taskInProgress = false;

    // Otherwise the program ends at once, without the save question, its settings saved.
    QTimer::singleShot(0, [&] { EXPECT_TRUE(sendQuit()); });
    // Sent from within the loop so the accepted quit ends that loop; afterwards no question was
    // asked and the window state was still saved as on a normal exit.
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_TRUE(answers.texts.isEmpty());
    EXPECT_TRUE(run.shell().main.isUnloaded());
    EXPECT_TRUE(run.shell().tray.isUnloaded());
    EXPECT_TRUE(IniFile::load(settingsFile())
                    .value(QStringLiteral("MainWin"), QStringLiteral("State"))
                    .has_value());
}

TEST_F(ProgramTest, TheBackupPageAddsItemsAndEstimatesTheDiscs) {
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    run.choose(CommandButton::Action, kTaskBackup);
    job::JobModule& module = run.program->jobModule();
    QPushButton* estimate = run.program->backupSteps().estimateButton();
    // Estimate and Save stay disabled while the job has no contents.
    EXPECT_FALSE(estimate->isEnabled());
    EXPECT_FALSE(run.window().saveJobButton()->isEnabled());

    // A drop adds its folder through the add-data window.
    const QString docs = QDir::homePath() + QStringLiteral("/docs");
    QDir().mkpath(docs);
    QFile file(docs + QStringLiteral("/a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // filesDropped gets the folder path, not its file: the folder becomes one content item, which
    // enables Estimate and Save.
    module.contents.filesDropped({docs});
    ASSERT_EQ(module.job.contents().count(), 1);
    EXPECT_TRUE(estimate->isEnabled());
    EXPECT_TRUE(run.window().saveJobButton()->isEnabled());

    // The estimate plans the job in the add-data window, shows the discs needed below the
    // grid and opens the disc analysis. The emulated DVD recorder gives the new job DVDs; so
    // little data is offered CDs, and after Yes the job is estimated again on them.
    MessageBoxAnswers answers;
    // The first Yes takes the CD offer made by the estimate, the second confirms Clear All further
    // down.
    answers.script = {QMessageBox::Yes, QMessageBox::Yes};
    NextDialog analysis([](QDialog&) {}, QStringLiteral("Disc Analysis"));
    estimate->click();
    EXPECT_TRUE(analysis.done);
    QLabel* summary = run.program->backupSteps().estimateSummary();
    EXPECT_FALSE(summary->isHidden());
    // One CD of 700MB holds the job; the one-byte a.txt is shown as 1 KB.
    EXPECT_EQ(summary->text(), QStringLiteral("CD 700MB x 1  (Total:  1 KB, 1 file)"));
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts.first().contains(QStringLiteral("'CD 700MB'")));
    // Cleared so that only the Clear All question is left to compare at the end.
    answers.texts.clear();
    EXPECT_FALSE(run.program->backupSteps().estimateInfoButton()->isHidden());

    NextDialog selector([](QDialog&) {}, QStringLiteral("Hoardwell to DVD - Backup Item Selector"));
    // SelectItem opens the item selector dialog, which the empty callback leaves to close.
    run.shell().commands.backupMenuChosen(BackupMenuItem::SelectItem);
    EXPECT_TRUE(selector.done);
    // backupMenuOpening gives the items the menu offers when opened, and count tests membership:
    // Randomize is offered, Clear All is not.
    EXPECT_FALSE(run.shell().commands.backupMenuOpening().count(BackupMenuItem::ClearAll));
    EXPECT_TRUE(run.shell().commands.backupMenuOpening().count(BackupMenuItem::Randomize));
    // Chosen directly, Clear All still asks and, with the second scripted Yes, empties the
    // contents.
    run.shell().commands.backupMenuChosen(BackupMenuItem::ClearAll);
    EXPECT_TRUE(module.job.contents().isEmpty());
    // With no contents the estimate summary is hidden again.
    EXPECT_TRUE(summary->isHidden());
    EXPECT_EQ(answers.texts,
              QStringList{QStringLiteral(
                  "Are you sure you want to clear all items in current backup contents?")});
}

// The differential backup marks that cannot be used are said once at start, in the form the
// record files use: a damaged store is renamed aside, a FIFO in its place is left there and
// does not hold the start.
TEST_F(ProgramTest, AnUnusableDifferentialStoreIsSaidOnceAtStart) {
    // The store sits in the data folder; each case wipes that folder and puts its bad store in
    // place before the program starts.
    const QString store = dataFolder() + QStringLiteral("/ArchiveState.db");
    // name labels the case in failure output, make creates the bad store, and said is the start of
    // the single message box text expected.
    struct Case {
        const char* name;
        std::function<void()> make;
        QString said;
    };
    const Case cases[] = {
        {"garbage",
         [&] {
             QFile file(store);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // 8192 bytes of one letter: a file that exists but is not a database, which the
             // expected text names as the reason.
             file.write(QByteArray(8192, 'z'));
         },
         QStringLiteral("The differential backup marks file cannot be read (file is not a "
                        "database). It was renamed to \"") +
             store + QStringLiteral(".damaged-")},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0); },
         QStringLiteral("The differential backup marks file \"") + store +
             QStringLiteral("\" cannot be opened (it is not a regular file). Until the program "
                            "starts again, every differential backup takes every file and no "
                            "marks are cleared.")},
    };
    // Each case starts from an empty data folder, so the garbage case's renamed file is gone
    // before the FIFO is made.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dataFolder()).removeRecursively();
        QDir().mkpath(dataFolder());
        c.make();
        MessageBoxAnswers answers;
        {
            RunningProgram run(runtimeFolder());
            ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
            // A short wait gives any start-up message box its chance to appear before the program
            // is destroyed at the end of the block.
            QTest::qWait(100);
        }
        // Exactly one message box per start: the unusable store is said once.
        ASSERT_EQ(answers.texts.size(), 1) << answers.texts.join(u'|').toStdString();
        // startsWith because the renamed file's name goes on past ".damaged-" with a part the test
        // does not know ahead.
        EXPECT_TRUE(answers.texts[0].startsWith(c.said)) << answers.texts[0].toStdString();
    }
    // The FIFO case runs last; lstat reads the type of the path itself and finds the pipe still
    // there, not renamed aside.
    struct stat left {};
    ASSERT_EQ(::lstat(QFile::encodeName(store).constData(), &left), 0);
    EXPECT_TRUE(S_ISFIFO(left.st_mode)) << "the FIFO stays";
}

// Shared by both restore tests: the prompt shown when the first disc is wanted for reading the
// index.
const QString kFirstDiscPrompt =
    QStringLiteral("Please load the first backup disc (Backup #1) into drive, then press [OK] "
                   "button to read backup index.");

// The index of the disc in drive E, read by the restore page's "Read Index" at once and by
// "Load Disc..." after the load-disc dialog's OK.
TEST_F(ProgramTest, ReadIndexLoadsTheIndexOfTheDiscInTheDrive) {
    // genisoimage builds the ISO image that the emulated drive plays, so without it the test
    // cannot run.
    if (QStandardPaths::findExecutable(QStringLiteral("genisoimage")).isEmpty())
        GTEST_SKIP() << "genisoimage is not installed; it writes the disc";
    const QString discFolder = QString::fromStdString((dir.path() / "disc").string());
    QDir().mkpath(discFolder);
    QFile index(discFolder + QStringLiteral("/_VORKAN{Holiday(2007-03-15-14-05-F)}.bdx"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Some blocks of copying each, so that the restore's bar moves in steps.
    index.write("VORKAN2.0\tHoliday\t2\t3145728\t0\t20070315140509\t0\t0\t3\t1\r\n"
                "1\tPhotos\\\t\t0\t1\t20070315140509\t\t\t\t1\r\n"
                "2\tPhotos\\a.jpg\t\t1048576\t2\t20070315140509\t\t\t\t1\r\n"
                "2\tPhotos\\b.jpg\t\t2097152\t2\t20070315140509\t\t\t\t1\r\n");
    // The header's 3145728 is the sum of the two photo sizes, 1048576 + 2097152, the same total
    // selectedBytes shows once Read Index has everything ticked.
    index.close();
    QDir().mkpath(discFolder + QStringLiteral("/Photos"));
    // Each photo has the size its index line gives and is filled with its own first letter, so the
    // restored copies can be compared byte for byte.
    for (const auto& [name, size] : {std::pair{"a.jpg", 1048576}, std::pair{"b.jpg", 2097152}}) {
        QFile photo(discFolder + QStringLiteral("/Photos/") + QLatin1String(name));
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        photo.write(QByteArray(size, name[0]));
    }
    const QString image = QString::fromStdString((dir.path() / "disc.iso").string());
    // -J adds Joliet names and -V sets the volume label Backup #1, which the restore output later
    // shows as the disc's name.
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("genisoimage"),
                          {QStringLiteral("-quiet"), QStringLiteral("-J"), QStringLiteral("-V"),
                           QStringLiteral("Backup #1"), QStringLiteral("-o"), image, discFolder}),
        0);
    // The image goes into emulated drive E as a DVD-ROM before the program starts, so the program
    // finds the disc already there.
    emu::Emulator(dir.path() / "emulator")
        .open('E')
        ->insert(emu::MediumSource::image(image.toStdString(), emu::MediumKind::DvdRom));

    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    run.choose(CommandButton::Action, kTaskRestore);
    restore::RestorePageModel& page = run.program->restorePage();
    page.setRestoreTarget(QString::fromStdString(dir.path().string()));
    MessageBoxAnswers answers;
    // Read Index and Load Disc each ask whether to restore all items: Yes ticks everything the
    // first time, No leaves nothing ticked the second.
    answers.script = {QMessageBox::Yes, QMessageBox::No};
    run.shell().commands.restoreMenuChosen(RestoreMenuItem::ReadIndex);
    // The index path is given in the drive-letter form, with the disc's root in E.
    EXPECT_EQ(core::textOf(page.indexReading().lastIndex()),
              QStringLiteral("E:\\_VORKAN{Holiday(2007-03-15-14-05-F)}.bdx"));
    // Three rows: the Photos folder and its two files.
    EXPECT_EQ(page.tree().rowCount(), 3);
    EXPECT_EQ(page.tree().totals.selectedBytes, 3145728);
    EXPECT_EQ(page.title(), QStringLiteral("Backup index of \"Holiday\""));

    // OK at the first disc prompt of Load Disc and of the second restore below.
    LoadDiscUser user(run.gate(), 2);
    run.shell().commands.restoreMenuChosen(RestoreMenuItem::LoadDisc);
    EXPECT_EQ(user.prompts, QStringList{kFirstDiscPrompt});
    EXPECT_EQ(page.tree().rowCount(), 3) << "built again";
    EXPECT_EQ(page.tree().totals.selectedBytes, 0) << "nothing selected this time";
    EXPECT_EQ(answers.texts, QStringList(2, QStringLiteral("Do you want to restore all backup "
                                                           "items?")));

    // Everything ticked and restored from the disc still in the drive: no prompt.
    const QString restored = QString::fromStdString((dir.path() / "restored").string());
    QDir().mkpath(restored);
    page.setRestoreTarget(restored);
    // SelectAll ticks the whole tree again; the first Next then reaches the ready step and the
    // second starts the restore.
    run.shell().commands.restoreMenuChosen(RestoreMenuItem::SelectAll);
    ActionPageView& restorePage = *run.window().actionPage(ActionPage::Restore);
    run.click(ActionPage::Restore, &ActionPageView::nextButton);
    // The user watches the page while the files are copied.
    ProgressSightings fresh(restorePage);
    run.click(ActionPage::Restore, &ActionPageView::nextButton);
    // The disc read just now is still in the drive, so the restore adds no prompt and the count
    // stays at one.
    EXPECT_EQ(user.prompts.size(), 1);
    EXPECT_EQ(run.lastEvent(ActionPage::Restore), QStringLiteral("Restore action finished."));
    fresh.expectRunShown();
    fresh.expectRunEnded();
    for (const auto& [name, size] : {std::pair{"a.jpg", 1048576}, std::pair{"b.jpg", 2097152}}) {
        QFile photo(restored + QStringLiteral("/Photos/") + QLatin1String(name));
        ASSERT_TRUE(photo.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(photo.readAll(), QByteArray(size, name[0]));
    }
    const core::TextGrid& output =
        run.window().actionLists(ActionPage::Restore)->outputView()->grid();
    // One row per finished action after the first: this restore is row 1, with the ISO's volume
    // label in column 5 and the result in column 7.
    ASSERT_EQ(output.rows(), 2);
    EXPECT_EQ(output.text(1, 5), QStringLiteral("Backup #1"));
    EXPECT_EQ(output.text(1, 7), QStringLiteral("Success. 2 files restored."));

    // Restore once more over the restored files, replacing them: shown alike. The disc left
    // the drive after the first: it is asked for.
    page.applyRestoreDefaults(false, false, 0);
    // Shrinking the restored files to one byte lets a replaced copy show itself by size: b.jpg is
    // back at 2097152.
    for (const char* name : {"a.jpg", "b.jpg"})
        QFile::resize(restored + QStringLiteral("/Photos/") + QLatin1String(name), 1);
    ProgressSightings replacing(restorePage);
    run.click(ActionPage::Restore, &ActionPageView::nextButton);
    EXPECT_EQ(run.lastEvent(ActionPage::Restore), QStringLiteral("Restore action finished."));
    replacing.expectRunShown();
    replacing.expectRunEnded();
    // The second prompt took the last OK that LoadDiscUser gives.
    EXPECT_EQ(user.prompts.size(), 2);
    EXPECT_EQ(QFileInfo(restored + QStringLiteral("/Photos/b.jpg")).size(), 2097152);
    // A new row for the second restore, with the same success text.
    ASSERT_EQ(output.rows(), 3);
    EXPECT_EQ(output.text(2, 7), QStringLiteral("Success. 2 files restored."));
}

TEST_F(ProgramTest, TheRestorePageShowsAnIndexAndAsksForItsDisc) {
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    run.choose(CommandButton::Action, kTaskRestore);
    restore::RestorePageModel& page = run.program->restorePage();
    restore::ui::RestoreIndexPanel* panel = run.program->restoreSteps().panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(run.shell().commands.restoreMenuOpening().count(RestoreMenuItem::Find));

    // An index as the index search will load it.
    for (const char* line : {"VORKAN2.0\tHoliday\t2\t3072\t0\t20070315140509\t0\t0\t3\t1",
                             "1\tPhotos\\\t\t0\t1\t20070315140509\t0\t0\t0\t1",
                             "2\tPhotos\\a.jpg\t\t1024\t2\t20070315140509\t0\t0\t0\t1",
                             "2\tPhotos\\b.jpg\t\t2048\t2\t20070315140509\t0\t0\t0\t1"})
        page.indexTable().appendLine(QString::fromLatin1(line));
    // Building the tree also names the job after the index's backup, Holiday.
    page.buildRestoreTree();
    EXPECT_EQ(run.program->jobModule().job.options().jobName, QStringLiteral("Holiday"));
    // One top row, the Photos folder, with its files below it.
    EXPECT_EQ(panel->treeView()->model()->rowCount(), 1);
    // Once an index is loaded the restore menu no longer offers Find.
    EXPECT_FALSE(run.shell().commands.restoreMenuOpening().count(RestoreMenuItem::Find));
    run.shell().commands.restoreMenuChosen(RestoreMenuItem::SelectAll);
    // 3072 = 1024 + 2048, the two file sizes in the index lines.
    EXPECT_EQ(page.tree().totals.selectedBytes, 3072);
    page.expandTree();
    // The expanded tree on the first step is kept as a screenshot named restore-step1-index.
    saveScreenshot(run.window(), QStringLiteral("restore-step1-index"));

    // Drive E is empty: Load Disc and Read Index ask for the first disc; the user stops.
    MessageBoxAnswers answers;
    // With 0 the user presses Stop at every prompt.
    LoadDiscUser user(run.gate(), 0);
    run.shell().commands.restoreMenuChosen(RestoreMenuItem::LoadDisc);
    run.shell().commands.restoreMenuChosen(RestoreMenuItem::ReadIndex);
    EXPECT_EQ(user.prompts, QStringList(2, kFirstDiscPrompt));
    // Next reaches the ready step, whose summary reports the missing target.
    run.click(ActionPage::Restore, &ActionPageView::nextButton);
    // The summary of the selection: without a target folder the restore cannot start.
    EXPECT_EQ(run.lastEvent(ActionPage::Restore), QStringLiteral("Restore to:  <Not defined>"));
    // With one, Restore asks for the backup disc (the index was not read from a disc); the
    // user stops.
    page.setRestoreTarget(QString::fromStdString(dir.path().string()));
    run.click(ActionPage::Restore, &ActionPageView::nextButton);
    // The stop raises no message box; it is reported on the event line only.
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();
    EXPECT_EQ(user.prompts.size(), 3);
    EXPECT_EQ(user.prompts.back(),
              QStringLiteral("Please load the backup disc (Backup #01) into drive, then press "
                             "[OK] button to restore backup data from disc."));
    EXPECT_EQ(run.lastEvent(ActionPage::Restore), QStringLiteral("Action stop by user."));
    EXPECT_TRUE(run.window().actionPage(ActionPage::Restore)->nextButton()->isVisible());
    // After the stop no gate flag is left set, so the window is free for other actions.
    EXPECT_FALSE(run.gate().actionBusy || run.gate().taskInProgress);
    // Back on the first step the tree is as it was.
    run.click(ActionPage::Restore, &ActionPageView::backButton);
    // All three rows are still ticked after going back.
    EXPECT_EQ(page.tree().totals.checkedRowCount, 3);
}

TEST_F(ProgramTest, TheErasePageErasesTheRewritableDiscInTheEmulatedRecorder) {
    {
        // A rewritable CD holding one closed session, so there is something to erase; the emulator
        // handle goes out of scope before the program starts.
        emu::MediumState disc = emu::MediumState::blank(emu::MediumKind::CdRw);
        disc.addClosedSession(1000);
        emu::Emulator(dir.path() / "emulator").open('E')->insert(disc);
    }
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    run.choose(CommandButton::Action, kTaskErase);
    ASSERT_EQ(run.window().currentPage(), MainPage::Erase);
    EXPECT_EQ(run.lastEvent(ActionPage::Erase),
              QStringLiteral("Press [Erase] button to start action."));

    // The user presses OK at the first prompt, with the disc in the drive, and Stop at the
    // next one.
    LoadDiscUser user(run.gate(), 1);
    run.click(ActionPage::Erase, &ActionPageView::nextButton);

    EXPECT_EQ(user.prompts,
              (QStringList{QStringLiteral("Please load rewritable disc into drive, then "
                                          "press [OK] button to start erasing."),
                           QStringLiteral("Please unload disc and reload rewritable "
                                          "disc into drive, then press [OK] button to "
                                          "continue erasing.")}));
    const core::TextGrid& output =
        run.window().actionLists(ActionPage::Erase)->outputView()->grid();
    ASSERT_EQ(output.rows(), 2);
    // Row 1 is the erase: drive E:, Quick-erase, a CD-RW 700MB medium and Success.
    EXPECT_EQ(output.text(1, 0), QStringLiteral("E:"));
    EXPECT_EQ(output.text(1, 3), QStringLiteral("Quick-erase"));
    EXPECT_EQ(output.text(1, 6), QStringLiteral("CD-RW 700MB"));
    EXPECT_EQ(output.text(1, 7), QStringLiteral("Success."));
    // The erase itself succeeded; the Stop at the later prompt is what sets the final event line.
    EXPECT_EQ(run.lastEvent(ActionPage::Erase), QStringLiteral("Action stop by user."));
    EXPECT_TRUE(run.window().actionPage(ActionPage::Erase)->nextButton()->isVisible());
    EXPECT_FALSE(run.window().actionPage(ActionPage::Erase)->stopButton()->isVisible());
    EXPECT_FALSE(run.gate().actionBusy || run.gate().taskInProgress || run.gate().modalDialogOpen);
    // The disc is blank and was ejected; its record is kept.
    const auto drive = emu::Emulator(dir.path() / "emulator").open('E');
    EXPECT_TRUE(drive->snapshot().state.trayOpen);
    ASSERT_TRUE(drive->snapshot().medium.has_value());
    EXPECT_TRUE(drive->snapshot().medium->sessions().empty());
    // The erase was written to the disc log.
    EXPECT_TRUE(QFileInfo::exists(run.context.discLogFile()));
}

TEST_F(ProgramTest, TheBackupPageBurnsTheJobToTheEmulatedRecorderAndRecordsIt) {
    // A blank DVD-R goes into E before the start, and Backup Notice is set to 1 in the settings
    // file.
    emu::Emulator(dir.path() / "emulator")
        .open('E')
        ->insert(emu::MediumSource::blank(emu::MediumKind::DvdR));
    QDir().mkpath(dataFolder());
    {
        IniFile ini = IniFile::load(settingsFile());
        ini.setValue(QStringLiteral("Backup"), QStringLiteral("Notice"), QStringLiteral("1"));
        ASSERT_TRUE(ini.save(settingsFile()));
    }
    const QString tree = QString::fromStdString((dir.path() / "Docs").string());
    QDir().mkpath(tree);
    {
        QFile file(tree + QStringLiteral("/a.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("alpha");
    }
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    run.choose(CommandButton::Action, kTaskBackup);
    // The Docs folder holding one five-byte file is the job's only item.
    run.program->jobModule().contents.appendCreatedItem(job::ItemKind::Folder,
                                                        QStringLiteral("Docs"), tree);
    run.click(ActionPage::Backup, &ActionPageView::nextButton);
    ASSERT_EQ(run.window().wizardStep(Wizard::Backup), kReadyStep);

    // The user presses OK at the prompt with the blank disc in the drive.
    LoadDiscUser user(run.gate(), 1);
    // The second Next burns: one prompt, answered OK with the blank disc in place.
    run.click(ActionPage::Backup, &ActionPageView::nextButton);

    EXPECT_EQ(user.prompts.size(), 1);
    const core::TextGrid& output =
        run.window().actionLists(ActionPage::Backup)->outputView()->grid();
    ASSERT_EQ(output.rows(), 2);
    EXPECT_EQ(output.text(1, 0), QStringLiteral("E:"));
    // Row 1 is the burn: drive E:, a Backup onto disc Backup #1, a DVD-R 4.7GB medium and Success.
    EXPECT_EQ(output.text(1, 3), QStringLiteral("Backup"));
    EXPECT_EQ(output.text(1, 5), QStringLiteral("Backup #1"));
    EXPECT_EQ(output.text(1, 6), QStringLiteral("DVD-R 4.7GB"));
    EXPECT_EQ(output.text(1, 7), QStringLiteral("Success."));
    EXPECT_EQ(run.lastEvent(ActionPage::Backup), QStringLiteral("Backup action finished."));
    EXPECT_TRUE(run.window().actionPage(ActionPage::Backup)->nextButton()->isVisible());
    EXPECT_FALSE(run.window().actionPage(ActionPage::Backup)->stopButton()->isVisible());
    EXPECT_FALSE(run.gate().actionBusy || run.gate().taskInProgress || run.gate().modalDialogOpen);
    // The burn leaves the disc log and the recent backup file behind, and the ejected disc holds
    // one session.
    EXPECT_TRUE(QFileInfo::exists(run.context.discLogFile()));
    EXPECT_TRUE(QFileInfo::exists(run.context.recentBackupFile()));
    const auto drive = emu::Emulator(dir.path() / "emulator").open('E');
    EXPECT_TRUE(drive->snapshot().state.trayOpen);
    ASSERT_TRUE(drive->snapshot().medium.has_value());
    EXPECT_EQ(drive->snapshot().medium->sessions().size(), 1u);
}

TEST_F(ProgramTest, TheTaskPaneOpensEachTaskAndItsOptionsWork) {
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    MainWindow& window = run.window();
    TaskPane* pane = window.startPage()->taskPane();
    // ASSERT inside the lambda returns from the lambda only; the test goes on with the failure
    // recorded.
    const auto clickItem = [&](const QString& key) {
        auto* link = qobject_cast<QToolButton*>(pane->item(key));
        ASSERT_NE(link, nullptr) << key.toStdString();
        link->click();
    };
    EXPECT_EQ(pane->item(QStringLiteral("TASK01"))->toolTip(),
              QStringLiteral("<b>Backup to Disc</b><br>Edit backup job and burn backup data to "
                             "discs."));
    // TASK03 carries no tooltip.
    EXPECT_TRUE(pane->item(QStringLiteral("TASK03"))->toolTip().isEmpty());

    const std::pair<const char*, MainPage> tasks[] = {{"TASK01", MainPage::Backup},
                                                      {"TASK02", MainPage::Restore},
                                                      {"TASK03", MainPage::Schedule},
                                                      {"TASK04", MainPage::Erase}};
    // startAction returns to the Start page before each key, so every task is opened from there.
    for (const auto& [key, page] : tasks) {
        run.shell().pages.startAction();
        ASSERT_EQ(window.currentPage(), MainPage::Start);
        clickItem(QString::fromLatin1(key));
        EXPECT_EQ(window.currentPage(), page) << key;
    }
    run.shell().pages.startAction();

    // While Default Options is up both taskInProgress and modalDialogOpen are set; once it closes
    // taskInProgress is clear again.
    NextDialog defaults([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Default Options"));
        EXPECT_TRUE(run.gate().taskInProgress);
        EXPECT_TRUE(run.gate().modalDialogOpen);
    });
    clickItem(QStringLiteral("DEFAULT"));
    EXPECT_TRUE(defaults.done);
    EXPECT_FALSE(run.gate().taskInProgress);

    // The options holder outside its controls: nothing.
    StartOptionsPanel* options = window.startPage()->optionsPanel();
    MessageBoxAnswers answers;
    // A click two pixels inside the panel's bottom-left corner hits none of its controls: no page
    // change and no message.
    QTest::mouseClick(options, Qt::LeftButton, {}, QPoint(2, options->height() - 2));
    EXPECT_EQ(window.currentPage(), MainPage::Start);
    EXPECT_TRUE(answers.texts.isEmpty());

    // The boxes show the settings and change them; the caption opens the device settings.
    EXPECT_TRUE(options->optionBox(0)->isChecked());
    EXPECT_FALSE(options->optionBox(1)->isChecked());
    options->optionBox(0)->click();
    EXPECT_FALSE(run.context.settings().PlaySound);
    // The caption names the mode and the drive; clicking it opens Device Settings, and closing
    // that leaves the caption as it was.
    EXPECT_EQ(options->deviceCaption()->text(), QStringLiteral("Single-drive (E:)"));
    NextDialog devices(
        [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Device Settings"));
            EXPECT_TRUE(run.gate().taskInProgress);
            EXPECT_TRUE(run.gate().modalDialogOpen);
        },
        driveListsFilled);
    QTest::mouseClick(options->deviceCaption(), Qt::LeftButton);
    EXPECT_TRUE(devices.done);
    EXPECT_TRUE(answers.texts.isEmpty());
    EXPECT_EQ(options->deviceCaption()->text(), QStringLiteral("Single-drive (E:)"));
}

TEST_F(ProgramTest, WithoutAConfiguredRecorderTheStartOpensTheDeviceSettingsToChooseOne) {
    // Two more emulated drives beside E: F, a CD-RW recorder, and G, a DVD-ROM reader.
    addRecorder('F', "cd-rw");
    addRecorder('G', "dvd-rom"); // a reader: not offered
    RunningProgram run(runtimeFolder(), false);
    int dialogs = 0;
    NextDialog devices(
        [&](QDialog& dialog) {
            ++dialogs;
            auto& settings = static_cast<drives::ui::DeviceDialog&>(dialog);
            QComboBox* single = settings.driveList(drives::DriveListId::Single);
            // Only the two recorders are listed, G left out; F is chosen and OK pressed, which
            // closes the dialog.
            ASSERT_EQ(single->count(), 2);
            EXPECT_EQ(single->itemText(0), QStringLiteral("E: DWEMU DVD-RW RECORDER"));
            EXPECT_EQ(single->itemText(1), QStringLiteral("F: DWEMU CD-RW RECORDER"));
            single->setCurrentIndex(1);
            settings.okButton()->click();
            EXPECT_FALSE(dialog.isVisible());
        },
        driveListsFilled);
    // Waits for both the shown window and the finished dialog.
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible() && devices.done; }));
    QTest::qWait(100); // the tray host's own check after the window's
    // The tray host runs its own check after the window's; with F now configured it finds a drive
    // and opens no second dialog.
    EXPECT_EQ(dialogs, 1) << "the tray host finds a drive configured";
    EXPECT_EQ(run.recorderSets().inUse.drives(), QStringLiteral("F:"));
    EXPECT_EQ(run.window().startPage()->optionsPanel()->deviceCaption()->text(),
              QStringLiteral("Single-drive (F:)"));
    // The choice is saved under Devices as the drive letter alone.
    EXPECT_EQ(
        IniFile::load(settingsFile()).value(QStringLiteral("Devices"), QStringLiteral("dvcS_Name")),
        QStringLiteral("F"));
    EXPECT_FALSE(run.gate().taskInProgress);
    EXPECT_FALSE(run.gate().modalDialogOpen);
    EXPECT_FALSE(run.gate().actionBusy);
}

QProcess* startProgram(const QProcessEnvironment& environment, QObject* parent) {
    // VORKAN2_EXECUTABLE gives the built program's path; the child gets environment and is owned
    // by parent.
    return startProcess(QStringLiteral(VORKAN2_EXECUTABLE), environment, parent);
}

TEST_F(ProgramTest, ASecondStartEndsAtOnceAndSendsNothing) {
    // Another copy holds the lock and listens, as the running program does.
    QLockFile lock(runtimeFolder() + QStringLiteral("/VORKAN2.lock"));
    // tryLock(0) takes the lock at once or fails; held here, it makes the child find another copy
    // running.
    ASSERT_TRUE(lock.tryLock(0));
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(
        server.listen(SingleInstance::socketPathFor(QStringLiteral("VORKAN2"), runtimeFolder())));
    int connections = 0;
    // Counts every connection to the test's server: a second start must not even connect.
    QObject::connect(&server, &QLocalServer::newConnection, [&] { ++connections; });

    QObject owner;
    QProcess* second = startProgram(childEnvironment(), &owner);
    ASSERT_TRUE(second->waitForStarted(10000));
    // Up to 30 seconds for the child to end on its own.
    ASSERT_TRUE(waitUntil([&] { return second->state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    // processEvents delivers any pending newConnection before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(connections, 0);
    EXPECT_FALSE(QFileInfo::exists(dataFolder())); // it ended before setting anything up
}

TEST_F(ProgramTest, TheLockOfAKilledProgramIsTakenOverAndTerminationEndsCleanly) {
    configureRecorder(settingsFile());
    QObject owner;
    QProcess* first = startProgram(childEnvironment(), &owner);
    ASSERT_TRUE(first->waitForStarted(10000));
    // Waits until the child answers as the running program.
    ASSERT_TRUE(waitUntil([&] { return isMainProgramRunning(200, runtimeFolder()); }));
    ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
    // The kill gives the child no chance to clean up: its lock file stays behind, yet nothing
    // answers as the running program.
    ASSERT_TRUE(first->waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(runtimeFolder() + QStringLiteral("/VORKAN2.lock")));
    EXPECT_FALSE(isMainProgramRunning(200, runtimeFolder()));

    // The next start must take over that stale lock instead of ending as a second copy.
    QProcess* next = startProgram(childEnvironment(), &owner);
    ASSERT_TRUE(next->waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] { return isMainProgramRunning(200, runtimeFolder()); }));
    // A termination that arrives while the start-up's device check holds the window is
    // refused, as while an action runs: it is asked again until the program ends.
    const auto ended = [&] {
        return next->state() == QProcess::NotRunning;
    };
    // Up to ten SIGTERMs, each followed by at most three seconds of waiting, since one arriving
    // during the device check is refused.
    for (int attempt = 0; attempt < 10 && !ended(); ++attempt) {
        ::kill(static_cast<pid_t>(next->processId()), SIGTERM);
        waitUntil(ended, 3000);
    }
    ASSERT_TRUE(ended());
    EXPECT_EQ(next->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(next->exitCode(), 0);
    // The clean end removed the socket file and saved the window width to the settings.
    EXPECT_FALSE(QFileInfo::exists(runtimeFolder() + QStringLiteral("/VORKAN2.socket")));
    EXPECT_TRUE(IniFile::load(settingsFile())
                    .value(QStringLiteral("MainWin"), QStringLiteral("Width"))
                    .has_value());
}

} // namespace
} // namespace vorkan2test
