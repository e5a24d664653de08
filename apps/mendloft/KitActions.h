#pragma once
// The action drivers of the restore kit's window: the restore page's ready summary. The kit
// has no backup page and no erase page, so nothing there starts a backup, an erase or a
// backup plan report.

#include "core/interfaces/ActionDrivers.h"
#include "drives/ActionSummary.h"

namespace mendloft {

class KitActions final : public core::ActionDrivers {
public:
    explicit KitActions(const drives::ActionSummaryServices& services) : s_(services) {}

    void startBackup() override {}
    void startErase() override {}
    void showActionSummary(core::ActionPage page) override { drives::showActionSummary(s_, page); }
    void reportBackupPlan() override {}

private:
    drives::ActionSummaryServices s_;
};

} // namespace mendloft
