#pragma once
// The windows that add items to the job: the item selector, the create-item dialog and
// the add-data progress window. The contents commands, the estimate and the disc writer
// open them.

namespace job {

// The add-data window's modes (AppState::DialogMode when it opens).
enum class AddDataMode {
    AddTicked = 0,  // the selector's ticked items
    AddDropped = 1, // AppState::DroppedFiles
    Estimate = 2,   // a planner run for the estimate
    Collect = 3,    // a planner run that collects a backup
};

class ItemAdding {
public:
    virtual ~ItemAdding() = default;

    // The item selector, modal.
    virtual void openItemSelector() = 0;
    // The create-item dialog, modal.
    virtual void openCreateItemDialog() = 0;
    // The add-data window in the mode of AppState::DialogMode, modal; it sets DialogMode
    // back to 0. The window's work runs as an action of its own; true when that run was
    // stopped (by Stop, or by the planner at a limit).
    virtual bool openAddFilesWindow() = 0;
};

} // namespace job
