#pragma once
// The backup job's windows as the job and the backup action open them: the item selector,
// the create-item dialog, the add-data window for what each opening asks (adding ticked or
// dropped items, the planner for an estimate or a backup) and the disc analysis. Made before the
// job module, whose commands open them; attached to it once it exists.

#include "job/EstimateController.h"
#include "job/ItemAdding.h"
#include "job/plan/PlanOutcome.h"
#include "job/plan/ScanMode.h"
#include "job/ui/AddFilesWindow.h"

#include <QSize>

class QWidget;

#include <functional>

namespace core {
class ActionRun;
class ArchiveState;
class EventLog;
class EventPump;
class Launcher;
class MessagePrompt;
class ProgramContext;
struct UiGate;
} // namespace core

namespace job {
class PlanProgress;
struct JobModule;
} // namespace job

namespace job::ui {

class JobWindows final : public ItemAdding, public DiscAnalysisOpener {
public:
    struct Services {
        const core::ProgramContext& context;
        core::UiGate& gate;
        core::MessagePrompt& prompt;
        core::EventPump& pump;
        core::EventLog& events;
        core::Launcher& launcher;
        // The archive-state store, once the program has opened it.
        std::function<core::ArchiveState*()> archive;
    };

    explicit JobWindows(const Services& services) : services_(services) {}

    void attach(JobModule& module) { module_ = &module; }

    void openItemSelector() override;
    void openCreateItemDialog() override;
    void addDroppedFiles(const QStringList& paths) override;
    PlanOutcome collectPlan(ScanMode mode) override;
    void openDiscAnalysis() override;

private:
    // What an adding opening runs in the add-data window, in the window's own run.
    using AddingProcedure = std::function<void(core::ActionRun& run, PlanProgress& progress)>;

    // The add-data window for `purpose` over `procedure`, until the procedure is done.
    void showAddFilesWindow(AddFilesPurpose purpose, const AddingProcedure& procedure);
    // A planner run in the add-data window, with the split prompt over that window.
    PlanOutcome scan(ScanMode mode, core::ActionRun& run, PlanProgress& progress, QWidget* window);

    Services services_;
    JobModule* module_ = nullptr;
    // The item selector's size when it was last closed in this program run.
    QSize browseSize_;
};

} // namespace job::ui
