#pragma once
// The backup's part of the action drivers until the drives subsystem brings its backup
// driver: starting a backup says plainly that it is not available yet and runs nothing, and
// there is never a collected plan to report.

#include <QString>

namespace core {

class AppState;
class MessagePrompt;

class UnavailableActions final {
public:
    UnavailableActions(AppState& state, MessagePrompt& prompt) : state_(state), prompt_(prompt) {}

    void StartBackup();
    // No plan is ever collected without the backup driver: nothing to report.
    void ReportBackupPlan() {}

private:
    AppState& state_;
    MessagePrompt& prompt_;
};

} // namespace core
