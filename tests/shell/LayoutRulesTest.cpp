// The column fits of the contents grid and the restore tree, the window's settings
// procedures with the start page's boxes, and the notice the backup run shows.

#include "ShellFixture.h"

#include "shell/ColumnFitRules.h"
#include "shell/NoticeBeforeBurning.h"

namespace shelltest {
namespace {

// Each case gives starting name, size and type widths and a grid width. The fit changes the
// columns only when the grid is wider than 13200 and the name column is under 3200. It then sets
// the name column to 4200 and adds 120 to size and type. For example, {3000, 1000, 1500} at 13201
// becomes {4200, 1120, 1620}, while the same columns at exactly 13200 stay as they are.
TEST(ColumnFits, TheContentsGridWidensANarrowNameColumnOnceWhenWideEnough) {
    struct Case {
        ContentsColumnWidths before;
        double gridWidth;
        bool changes;
    };
    const Case cases[] = {
        {{3000, 1000, 1500}, 13200, false}, // exactly 13200: not wider
        {{3000, 1000, 1500}, 13201, true},  {{3199, 1000, 1500}, 20000, true},
        {{3200, 1000, 1500}, 20000, false}, // wide enough already
        {{5000, 1000, 1500}, 20000, false},
    };
    for (const Case& c : cases) {
        ContentsColumnWidths columns = c.before;
        EXPECT_EQ(fitContentsColumns(columns, c.gridWidth), c.changes) << c.gridWidth;
        const ContentsColumnWidths expected =
            c.changes ? ContentsColumnWidths{4200, c.before.size + 120, c.before.type + 120}
                      : c.before;
        EXPECT_EQ(columns, expected);
        // A second call on the same columns must report no change. In the changed cases this holds
        // because the name column is now 4200, past the 3200 limit.
        EXPECT_FALSE(fitContentsColumns(columns, c.gridWidth)) << "only once";
    }
}

using InitDataTest = ShellTest;

// The stored PlaySound "0" and SystemTray "1" must come back to the view as the box pair (false,
// true). Reading the settings must also set up a temporary folder.
TEST_F(InitDataTest, ReadingShowsTheBoxesAndSavingTakesThePlacementAsItIsNow) {
    writeSettings(QStringLiteral("Action"), QStringLiteral("PlaySound"), QStringLiteral("0"));
    writeSettings(QStringLiteral("Action"), QStringLiteral("SystemTray"), QStringLiteral("1"));
    shell.main.readInitData();
    ASSERT_TRUE(view.optionBoxes.has_value());
    EXPECT_EQ(*view.optionBoxes, std::make_pair(false, true));
    EXPECT_EQ(sound.plays, 0); // reading never plays the sound
    EXPECT_FALSE(state.context.tempFolder().isEmpty());

    // Both the edited setting and the window placement are written on save.
    state.context.editSettings().PlaySound = true;
    // The placement is set on the view just before saving, so what is stored is the current
    // placement, not the one read at load. Left therefore reads back as 120 and State as 0.
    view.placement = WindowPlacement{0, 120, 240, 14000, 9900};
    shell.main.saveInitData();
    EXPECT_EQ(readSetting(QStringLiteral("Action"), QStringLiteral("PlaySound")),
              QStringLiteral("1"));
    EXPECT_EQ(readSetting(QStringLiteral("MainWin"), QStringLiteral("Left")),
              QStringLiteral("120"));
    EXPECT_EQ(readSetting(QStringLiteral("MainWin"), QStringLiteral("State")), QStringLiteral("0"));
}

TEST_F(InitDataTest, TheDeviceCaptionFollowsTheDeviceDialog) {
    shell.pages.openDeviceSettingsDialog();
    EXPECT_EQ(view.deviceCaption, QStringLiteral("Single-drive"));
}

// Empty, "0" and "1" are stored in turn under Backup/Notice, and only "1" stops the notice. When
// the notice shows, the dialogs log it once with flag 1, and the pump must have run more passes
// than before the call. In every case the modal flag must be clear again afterwards.
TEST_F(InitDataTest, TheNoticeComesUpUnlessSwitchedOffWithTheModalFlagHeld) {
    const std::pair<const char*, bool> cases[] = {{"", true}, {"0", true}, {"1", false}};
    for (const auto& [stored, shown] : cases) {
        writeSettings(QStringLiteral("Backup"), QStringLiteral("Notice"),
                      QString::fromLatin1(stored));
        clearLog();
        const int passes = pump.passes();
        showNoticeBeforeBurning(state.context, state.gate, dialogs, pump);
        EXPECT_EQ(log, shown ? QStringList{"notice flags 1"} : QStringList{}) << stored;
        EXPECT_EQ(pump.passes() > passes, shown); // events run once it has closed
        EXPECT_FALSE(state.gate.modalDialogOpen);
    }
}

} // namespace
} // namespace shelltest
