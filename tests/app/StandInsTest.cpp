// The stand-ins of the subsystems still to come say plainly that they are not available
// and never run anything.

#include "ShellFixture.h"

#include "core/EventGrid.h"
#include "core/shell/UnavailableActions.h"

namespace apptest {
namespace {

class StandInsTest : public ShellTest {
protected:
    UnavailableActions standIn{state, view, grids, verifyReports, eventLog, prompt};
};

TEST_F(StandInsTest, StartingAnActionSaysItIsNotAvailable) {
    standIn.StartBackup();
    standIn.StartErase();
    ASSERT_EQ(prompt.requests().size(), 2u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Burning a backup to disc is not available yet."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Hoardwell to DVD 2.0"));
    EXPECT_EQ(prompt.requests()[1].text,
              QStringLiteral("Erasing rewritable discs is not available yet."));
    EXPECT_FALSE(state.ActionBusy);
    EXPECT_FALSE(state.TaskInProgress);
}

TEST_F(StandInsTest, TheSummaryWritesOnlyOnItsOwnPage) {
    grids.events(ActionPage::Erase)
        .append(QTime(12, 0), u"old", EventStyle::Plain, EventBackground::None);
    view.page = MainPage::Backup;
    standIn.ShowActionSummary(ActionPage::Erase);
    EXPECT_TRUE(eventLog.events().empty());
    EXPECT_EQ(grids.events(ActionPage::Erase).dataRows(), 1);

    view.page = MainPage::Erase;
    state.RestoreErrorsShown = true;
    standIn.ShowActionSummary(ActionPage::Erase);
    EXPECT_FALSE(log.contains(QStringLiteral("FitRestoreOutputPanel")));
    EXPECT_EQ(state.EventPage, ActionPage::Erase);
    EXPECT_FALSE(state.RestoreErrorsShown);
    EXPECT_EQ(grids.events(ActionPage::Erase).dataRows(), 0); // emptied for the summary
    ASSERT_EQ(eventLog.events().size(), 1u);
    EXPECT_EQ(eventLog.events()[0].text,
              QStringLiteral("?Erasing rewritable discs is not available yet."));
}

TEST_F(StandInsTest, TheSummaryFitsTheOutputPanelOfItsPage) {
    view.page = MainPage::Restore;
    state.RestoreErrorsShown = true;
    standIn.ShowActionSummary(ActionPage::Restore);
    EXPECT_FALSE(state.RestoreErrorsShown); // cleared before the panel is fitted
    EXPECT_EQ(view.restoreErrorsShownAtFit, false);
    view.page = MainPage::Backup;
    standIn.ShowActionSummary(ActionPage::Backup);
    EXPECT_EQ(log.filter(QStringLiteral("Fit")),
              (QStringList{"FitRestoreOutputPanel", "FitBackupOutputPanel"}));
}

} // namespace
} // namespace apptest
