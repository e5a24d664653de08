#pragma once
// The ready summary of an action page, written into its event list when the page is ready
// for its action: the device, the job and the options the action will use, whether it can
// start, and which button starts it. It starts the page's lists afresh.

#include "core/program/ShellState.h"

namespace core {
class ActionGrids;
class EventLog;
class EventPump;
class MainView;
class ProgramContext;
class VerifyReports;
struct RecorderSets;
} // namespace core

namespace job {
class BackupJob;
}

namespace drives {

class RestoreSummarySource;

struct ActionSummaryServices {
    const core::ProgramContext& context;
    core::ShellState& shell; // the summary's page becomes the event page
    const core::RecorderSets& recorders;
    core::MainView& view;
    core::ActionGrids& grids;
    core::VerifyReports& verifyReports;
    core::EventLog& eventLog;
    core::EventPump& pump;
    const job::BackupJob* job;     // the job of the backup page; null where there is none
    RestoreSummarySource* restore; // null: nothing is selected to be restored
};

// Nothing unless the window shows that page. Empties the page's event, output and error
// lists, then writes the summary: its option lines highlighted, the information lines of
// the restore target and the closing "Press [...]" line only when the action can start.
void showActionSummary(const ActionSummaryServices& services, core::ActionPage page);

} // namespace drives
