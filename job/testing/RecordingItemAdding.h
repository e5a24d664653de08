#pragma once
// The item windows for tests: record which was opened, with what it was given, and run a
// hook meanwhile (standing for what the window does); a planner run ends as `planOutcome`.

#include "core/program/UiGate.h"
#include "job/ItemAdding.h"

#include <QStringList>

#include <functional>

namespace job {

class RecordingItemAdding final : public ItemAdding {
public:
    explicit RecordingItemAdding(const core::UiGate& gate) : gate_(gate) {}

    void openItemSelector() override { record(QStringLiteral("selector")); }
    void openCreateItemDialog() override { record(QStringLiteral("create")); }
    void addDroppedFiles(const QStringList& paths) override {
        record(QStringLiteral("add dropped files: ") + paths.join(QStringLiteral(";")));
    }
    PlanOutcome collectPlan(ScanMode mode) override {
        record(mode == ScanMode::Estimate ? QStringLiteral("plan an estimate")
                                          : QStringLiteral("plan a backup"));
        return planOutcome;
    }

    QStringList opened;
    std::function<void()> whileOpen;
    PlanOutcome planOutcome = PlanOutcome::Complete;

private:
    void record(const QString& what) {
        opened << what + (gate_.modalDialogOpen ? QStringLiteral(" (modal)") : QString());
        if (whileOpen)
            whileOpen();
    }

    const core::UiGate& gate_;
};

} // namespace job
