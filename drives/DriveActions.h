#pragma once
// The action drivers of the main window as the drives subsystem brings them: the erase, the
// ready summaries of the action pages, and the engine's callbacks pointed at the program's
// state while they exist. The backup is still a stand-in.

#include "core/shell/ActionDrivers.h"
#include "drives/ActionServices.h"
#include "drives/EngineCallbacks.h"
#include "drives/EraseAction.h"

namespace core {
class UnavailableActions;
}

namespace drives {

class DriveActions final : public core::ActionDrivers {
public:
    DriveActions(const ActionServices& services, core::UnavailableActions& backup);

    void StartBackup() override;
    void StartErase() override;
    void ShowActionSummary(core::ActionPage page) override;
    void ReportBackupPlan() override;

private:
    ActionServices s_;
    core::UnavailableActions& backup_;
    EngineCallbackTarget callbacks_;
    EraseAction erase_;
};

} // namespace drives
