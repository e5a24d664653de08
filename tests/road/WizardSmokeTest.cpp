// The backup wizard walked offscreen as a user walks it: VORKAN2 started in this process with
// two emulated recorders in several-drives mode preset in its settings file, a new job whose
// folder is ticked in the item selector, Next to the ready step and its summary, and Backup
// with blank discs in the drives, which writes the one disc. There is no tray offscreen: the
// window is shown at the start and closing it ends the program.

#include "tests/vorkan2/ProgramFixture.h"
#include "tests/vorkan2/RunningProgram.h"

#include "core/interfaces/ContextMenus.h"
#include "core/settings/IniFile.h"
#include "core/testing/QtPrinters.h"
#include "emulator/MediumState.h"
#include "job/JobModule.h"
#include "job/ui/ItemSelector.h"
#include "job/ui/TickableFilesModel.h"

#include <QCheckBox>

namespace roadtest {
namespace {

using namespace core;
using namespace shell;
using namespace shell::ui;

class WizardSmokeTest : public vorkan2test::ProgramTest {
protected:
    void SetUp() override {
        vorkan2test::ProgramTest::SetUp();
        addRecorder('F', "dvd-rw");
        QDir().mkpath(dataFolder());
        IniFile ini = IniFile::load(settingsFile());
        const QString devices = QStringLiteral("Devices");
        for (const auto& [key, value] :
             {std::pair{"dvcType", "1"}, std::pair{"dvcS_Name", "E"}, std::pair{"dvcM_Name1", "E"},
              std::pair{"dvcM_Name2", "F"}, std::pair{"dvcM_ErrorMax", "2"},
              std::pair{"dvcM_Eject", "1"}, std::pair{"dvcM_SkipEjectFirst", "1"}})
            ini.setValue(devices, QString::fromLatin1(key), QString::fromLatin1(value));
        // The notice before burning would stop the walk at a dialog of its own.
        ini.setValue(QStringLiteral("Backup"), QStringLiteral("Notice"), QStringLiteral("1"));
        ASSERT_TRUE(ini.save(settingsFile()));

        tree = QString::fromStdString((dir.path() / "Docs").string());
        QDir().mkpath(tree + QStringLiteral("/sub"));
        for (const auto& [name, content] :
             {std::pair{"/a.txt", "alpha"}, std::pair{"/sub/b.txt", "bravo bravo"}}) {
            QFile file(tree + QString::fromLatin1(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }

    QString tree;
};

// In the item selector: the folder above the tree shown, the tree's folder ticked and added,
// and the selector finished.
void tickAndAdd(QDialog& dialog, const QString& folder) {
    auto& selector = static_cast<job::ui::ItemSelector&>(dialog);
    selector.showFolder(QFileInfo(folder).absolutePath());
    job::ui::TickableFilesModel& files = selector.files();
    int item = -1;
    ASSERT_TRUE(vorkan2test::waitUntil([&] {
        for (int i = 0; i < files.itemCount(); ++i)
            if (files.itemPath(i) == folder)
                item = i;
        return item >= 0;
    })) << "the selector does not list "
        << folder.toStdString();
    files.setData(files.itemIndex(item), Qt::Checked, Qt::CheckStateRole);
    ASSERT_TRUE(selector.addButton()->isEnabled());
    selector.addButton()->click(); // the add-data window runs and closes by itself
    selector.finishButton()->click();
}

TEST_F(WizardSmokeTest, TheBackupWizardWalksToBackupAndWritesTheDisc) {
    vorkan2test::RunningProgram run(runtimeFolder());
    // No tray: the window shows itself at the start.
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    EXPECT_FALSE(run.shell().tray.iconShown());
    EXPECT_EQ(run.recorderSets().inUse.drives(), QStringLiteral("E:F:"));

    // A new job on the backup page, its folder added through the item selector.
    run.choose(CommandButton::Action, kTaskBackup);
    ASSERT_EQ(run.window().currentPage(), MainPage::Backup);
    EXPECT_EQ(run.window().wizardStep(Wizard::Backup), kEditStep);
    job::JobModule& module = run.program->jobModule();
    EXPECT_EQ(module.job.options().jobName, QStringLiteral("New Backup"));
    vorkan2test::NextDialog selector([&](QDialog& dialog) { tickAndAdd(dialog, tree); },
                                     QStringLiteral("Hoardwell to DVD - Backup Item Selector"));
    run.shell().commands.backupMenuChosen(BackupMenuItem::SelectItem);
    ASSERT_TRUE(selector.done);
    ASSERT_EQ(module.job.contents().count(), 1);
    EXPECT_EQ(module.job.contents().row(0).sourcePath, tree);
    EXPECT_EQ(module.job.contents().row(0).nameOnDisc, QStringLiteral("Docs"));

    // Next: the ready step (the hidden step between is skipped), its summary of the job, the
    // preset devices and the options, and the Backup button.
    ActionPageView& page = *run.window().actionPage(ActionPage::Backup);
    EXPECT_FALSE(page.backButton()->isEnabled());
    EXPECT_EQ(page.nextButton()->text(), QStringLiteral("&Next"));
    run.click(ActionPage::Backup, &ActionPageView::nextButton);
    ASSERT_EQ(run.window().wizardStep(Wizard::Backup), kReadyStep);
    QPushButton* backup = page.nextButton();
    EXPECT_EQ(backup->text(), QStringLiteral("Bac&kup"));
    EXPECT_TRUE(backup->isVisible() && backup->isEnabled());
    EXPECT_TRUE(page.backButton()->isEnabled());
    EXPECT_EQ(
        run.events(ActionPage::Backup),
        (QStringList{"Ready to burn backup to disc.", "Device mode:  Multiple-drive (E:F:)",
                     "Job name:  New Backup", "Backup type:  Full backup",
                     "Backup disc type:  DVD 4.7GB", "Finalize disc:  NO",
                     "Erase rewritable disc:  NO", "Skip error file:  YES",
                     "Eject disc on action done:  YES", "Stop action on disc error counted:  2",
                     "Burn Mendloft Installer:  NO", "Press [Backup] button to start action."}));

    // Backup: the user puts blank discs into both drives at the prompt and presses OK.
    const emu::Emulator emulator(dir.path() / "emulator");
    for (char letter : {'E', 'F'})
        emulator.open(letter)->insert(emu::MediumSource::blank(emu::MediumKind::DvdR));
    vorkan2test::LoadDiscUser user(run.gate(), 1);
    backup->click();
    EXPECT_EQ(user.prompts.size(), 1);
    const TextGrid& output = run.window().actionLists(ActionPage::Backup)->outputView()->grid();
    ASSERT_EQ(output.rows(), 2) << run.events(ActionPage::Backup).join(u'\n').toStdString();
    EXPECT_TRUE(output.text(1, 0) == QStringLiteral("E:") ||
                output.text(1, 0) == QStringLiteral("F:"))
        << output.text(1, 0).toStdString();
    EXPECT_EQ(output.text(1, 3), QStringLiteral("Backup"));
    EXPECT_EQ(output.text(1, 4), QStringLiteral("New Backup"));
    EXPECT_EQ(output.text(1, 5), QStringLiteral("Backup #1"));
    EXPECT_EQ(output.text(1, 6), QStringLiteral("DVD-R 4.7GB"));
    EXPECT_EQ(output.text(1, 7), QStringLiteral("Success."));
    EXPECT_EQ(run.lastEvent(ActionPage::Backup), QStringLiteral("Backup action finished."));
    // The written drive's disc holds a session; the other drive's is still blank.
    for (char letter : {'E', 'F'}) {
        const auto medium = emulator.open(letter)->snapshot().medium;
        ASSERT_TRUE(medium.has_value());
        EXPECT_EQ(medium->sessions().size(), output.text(1, 0).front() == letter ? 1u : 0u)
            << letter;
    }
    EXPECT_FALSE(run.gate().actionBusy || run.gate().taskInProgress || run.gate().modalDialogOpen);

    // Closing the window asks about the unsaved job; No ends the program.
    vorkan2test::MessageBoxAnswers answers;
    answers.script = {QMessageBox::No};
    QTimer::singleShot(0, [&] { run.window().close(); });
    EXPECT_EQ(vorkan2test::runEventLoop(), 0);
    EXPECT_EQ(answers.texts,
              QStringList{QStringLiteral("Do you want to save the change of current backup job?")});
    EXPECT_TRUE(run.shell().main.isUnloaded());
}

} // namespace
} // namespace roadtest
