#pragma once
// The action drivers until the drives subsystem brings them: starting a backup or an
// erase says plainly that it is not available yet and runs nothing. The ready summary
// empties the page's lists as a summary does and says the same in the event list, so the
// last wizard step never looks ready for an action that cannot run.

#include "core/shell/ActionDrivers.h"

#include <QString>

namespace core {

class ActionGrids;
class EventLog;
class MainView;
class MessagePrompt;
class VerifyReports;

class UnavailableActions final : public ActionDrivers {
public:
    UnavailableActions(AppState& state, MainView& view, ActionGrids& grids,
                       VerifyReports& verifyReports, EventLog& eventLog, MessagePrompt& prompt)
        : state_(state), view_(view), grids_(grids), verifyReports_(verifyReports),
          eventLog_(eventLog), prompt_(prompt) {}

    void StartBackup() override;
    void StartErase() override;
    void ShowActionSummary(ActionPage page) override;
    // No plan is ever collected without the backup driver: nothing to report.
    void ReportBackupPlan() override {}

    // What each page's action is called in the messages.
    static QString ActionName(ActionPage page);

private:
    AppState& state_;
    MainView& view_;
    ActionGrids& grids_;
    VerifyReports& verifyReports_;
    EventLog& eventLog_;
    MessagePrompt& prompt_;
};

} // namespace core
