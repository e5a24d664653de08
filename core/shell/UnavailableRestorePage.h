#pragma once
// The restore page until the restore subsystem brings it: there is no index, tree,
// target or option to set, so opening the page and its steps change nothing of the page;
// its last step shows its summary (which says restoring is not available yet), and
// Restore, loading a disc, reading the index and choosing a folder say plainly that they
// are not available yet.

#include "core/shell/RestorePage.h"

namespace core {

class ActionDrivers;
class AppState;
class MessagePrompt;

class UnavailableRestorePage final : public RestorePage {
public:
    UnavailableRestorePage(AppState& state, ActionDrivers& actions, MessagePrompt& prompt)
        : state_(state), actions_(actions), prompt_(prompt) {}

    void setRestoreTarget(const QString&) override {}
    void ShowRestoreTargetFreeSpace() override {}
    void applyRestoreDefaults(bool, bool, int) override {}
    void ResetRestorePage() override {}
    void focusLoadDisc() override {}
    void UpdateRestoreButtons() override {}
    void RestoreTab_Switch(int step) override;
    void StartRestore() override;
    void clearIndexAndTree() override {}
    DisabledRestoreItems disabledMenuItems() const override;
    void menuCommand(RestoreMenuItem item) override;

private:
    AppState& state_;
    ActionDrivers& actions_;
    MessagePrompt& prompt_;
};

} // namespace core
