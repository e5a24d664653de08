#pragma once
// The erase page's action: it asks for rewritable discs through the load-disc dialog, erases
// the disc in every ready configured drive one drive after the other, writes an output row,
// a disc record and an event line per disc, ejects it, and asks for further discs until the
// user stops. Failed discs never end it; a stop while the engine erases lets the erase run to
// its end.

#include "drives/ActionServices.h"

#include <QChar>

namespace core {
class ActionDrivers;
class ActionRun;
} // namespace core

namespace drives {

class EraseAction {
public:
    // actions: whose summary the drive check writes again when the device settings changed
    // the drives.
    EraseAction(const ActionServices& services, core::ActionDrivers& actions)
        : s_(services), actions_(actions) {}

    // The erase page's start button: the drive check, then the run with ActionBusy and
    // TaskInProgress held.
    void StartErase();
    // The page locked, the erase's run made current, the prompts and passes, the page
    // unlocked.
    void RunErase();
    // The first prompt, then passes and further prompts until the run is stopped.
    void EraseDiscs(core::ActionRun& run);
    // Passes over the configured drives, another one while the last pass served a drive.
    void EraseLoadedDiscs(core::ActionRun& run);

private:
    // One ready drive's disc, from the event lines to its sound. False when a stop came
    // before the disc was looked at (no row).
    bool processDisc(core::ActionRun& run, QChar letter);

    ActionServices s_;
    core::ActionDrivers& actions_;
};

} // namespace drives
