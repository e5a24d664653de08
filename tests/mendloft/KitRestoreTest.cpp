// A restore through the kit, started in this process offscreen, from a four-disc backup set
// written onto emulated discs through the backup index writer and the engine: Read Index on
// the kit's page, everything ticked, Restore into a fresh folder with the discs put into the
// drive as the load-disc dialog asks for them, and every byte and folder compared with the
// sources.

#include "KitSetUser.h"

#include "tests/vorkan2/ProgressSightings.h"

#include "drives/ui/LoadDiscDialog.h"
#include "shell/ui/ActionPageView.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>

namespace kittest {
namespace {

using vorkan2test::NextDialog;

TEST_F(KitTest, RestoresAFourDiscBackupSetFromEmulatedDiscs) {
    const testing_support::TempFolder temp;
    const restoretest::BackupSetOnDiscs set{temp, "set"};
    const std::string target = temp / "target";
    std::filesystem::create_directories(target);
    const auto load = [&](int disc) {
        loadSetDisc(dir.path() / "emulator", set, disc);
    };

    RunningKit run(runtimeFolder());
    NextDialog devices(confirmFirstSingleDrive, vorkan2test::driveListsFilled);

    // The user of the load-disc dialog: the next disc of the set into E, then OK.
    int nextDisc = 2;
    vorkan2test::LoadDiscPrompts user([&](int, drives::ui::LoadDiscDialog& dialog) {
        if (nextDisc <= restoretest::BackupSetOnDiscs::kDiscs) {
            load(nextDisc++);
            dialog.okButton()->click();
        } else {
            ADD_FAILURE() << "a disc asked for beyond the set";
            dialog.stopButton()->click();
        }
    });

    vorkan2test::MessageBoxAnswers answers;
    run.afterDeviceSettings(devices, [&] {
        ASSERT_EQ(run.recorderSets().inUse.drives(), QStringLiteral("E:"));
        load(1);
        ASSERT_TRUE(readIndexAndTickAll(run, target));

        shell::ui::ActionPageView* view = run.window().page();
        view->nextButton()->click();
        ASSERT_EQ(view->nextButton()->text(), QStringLiteral("Res&tore"));
        // The user watches the page while the discs are read, copied and joined.
        vorkan2test::ProgressSightings sightings(*view);
        view->nextButton()->click();
        EXPECT_TRUE(waitUntil([&] { return run.events().contains("Restore action finished."); }));
        EXPECT_TRUE(waitUntil([&] { return !run.gate().actionBusy; }));
        sightings.expectRunShown();
        sightings.expectRunEnded();
        EXPECT_EQ(view->startPageButton()->text(), QStringLiteral("&About"));
        run.window().close();
    });
    EXPECT_EQ(vorkan2test::runEventLoop(), 0);

    std::map<std::string, std::string> expected{{"Empty/", ""}, {"Docs/", ""}};
    for (const auto& [path, bytes] : set.files)
        expected[path] = restoretest::fingerprint(bytes);
    EXPECT_EQ(restoretest::treeBelow(target), expected);
    EXPECT_EQ(user.prompts.size(), 3) << user.prompts.join(u'|').toStdString();
    EXPECT_EQ(answers.texts,
              QStringList{QStringLiteral("Do you want to restore all backup items?")});
}

} // namespace
} // namespace kittest
