// The stand-ins of the subsystems still to come say plainly that they are not available
// and never run anything.

#include "ShellFixture.h"

#include "core/shell/UnavailableActions.h"

namespace apptest {
namespace {

class StandInsTest : public ShellTest {
protected:
    UnavailableActions standIn{state, prompt};
};

TEST_F(StandInsTest, StartingABackupSaysItIsNotAvailable) {
    standIn.StartBackup();
    standIn.ReportBackupPlan();
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Burning a backup to disc is not available yet."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Hoardwell to DVD 2.0"));
    EXPECT_TRUE(eventLog.events().empty());
    EXPECT_FALSE(state.ActionBusy);
    EXPECT_FALSE(state.TaskInProgress);
}

} // namespace
} // namespace apptest
