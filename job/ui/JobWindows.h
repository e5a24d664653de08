#pragma once
// The backup job's windows as the job and the disc writer open them: the item selector, the
// create-item dialog, the add-data window in each of its modes (adding ticked or dropped
// items, the planner for an estimate or a backup) and the disc analysis. Made before the
// job module, whose commands open them; attached to it once it exists.

#include "job/EstimateController.h"
#include "job/ItemAdding.h"
#include "job/plan/ScanMode.h"

#include <QSize>

class QWidget;

#include <functional>

namespace core {
class ActionRun;
class AppState;
class ArchiveState;
class EventLog;
class EventPump;
class Launcher;
class MessagePrompt;
} // namespace core

namespace job {
class PlanProgress;
struct JobModule;
} // namespace job

namespace job::ui {

class TickableFilesModel;

class JobWindows final : public ItemAdding, public DiscAnalysisOpener {
public:
    struct Services {
        core::AppState& state;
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
    bool openAddFilesWindow() override;
    void openDiscAnalysis() override;

private:
    // A planner run in the add-data window, with the split prompt over that window.
    void scan(ScanMode mode, core::ActionRun& run, PlanProgress& progress, QWidget* window);

    Services services_;
    JobModule* module_ = nullptr;
    // The item selector's file list while its Add runs.
    TickableFilesModel* browseFileView_ = nullptr;
    // The item selector's size when it was last closed in this program run.
    QSize browseSize_;
};

} // namespace job::ui
