#pragma once
// The erase page's action: it asks for rewritable discs through the load-disc dialog, erases
// the disc in every ready configured drive one drive after the other, writes an output row,
// a disc record and an event line per disc, ejects it, and asks for further discs until the
// user stops. Failed discs never end it; a stop while the engine erases lets the erase run to
// its end.

#include "drives/ActionServices.h"
#include "drives/DiscPass.h"

namespace core {
class ActionDrivers;
class ActionRun;
} // namespace core

namespace drives {

class EraseAction : private DiscStep {
public:
    // actions: whose summary the drive check writes again when the device settings changed
    // the drives.
    EraseAction(const ActionServices& services, core::ActionDrivers& actions)
        : s_(services), actions_(actions) {}

    // The erase page's start button: the drive check, then the run with actionBusy and
    // taskInProgress held.
    void startErase();
    // The page locked, the erase's run made current, the prompts and passes, the page
    // unlocked.
    void runErase();
    // The first prompt, then passes and further prompts until the run is stopped.
    void eraseDiscs(core::ActionRun& run);
    // Passes over the configured drives, another one while the last pass served a drive.
    void eraseLoadedDiscs(core::ActionRun& run);

private:
    // The erase's part of a pass: every ready disc is erased; nothing is ever complete.
    void prepareDrive() override;
    QString purpose() const override { return {}; }
    core::DiscRecord begin(const core::Recorder& recorder) override;
    DiscOutcome process(const core::Recorder& recorder, core::DiscRecord record) override;
    void ejected() override;
    bool complete() const override { return false; }

    ActionServices s_;
    core::ActionDrivers& actions_;
    core::ActionRun* run_ = nullptr; // the erase's run while a pass goes over the discs
};

} // namespace drives
