#pragma once
// The check that the configured recorders are there and can write the job's disc type: at
// the main window's first activation, on a change of disc type, on a job reset, before an
// estimate and before every action.

namespace core {
class BusyPointer;
class MessagePrompt;
struct RecorderSets;
struct UiGate;
} // namespace core

namespace drives {

class Recorders;

// discType: the position in the disc type list (0 "CD 700MB", 1 "DVD 4.7GB", 2 "DVD+R DL").
// False at once, without an engine call, when no drive is configured. Otherwise the engine
// lists the recorders anew (recorderSets.scanned); false when a configured drive is not
// among them. For the DVD types every configured drive the engine selects must write that
// kind of DVD; the drives that cannot are named in one message, unless the gate has a modal
// dialog open. The last drive checked stays selected.
bool checkDrivesForDiscType(const core::UiGate& gate, core::RecorderSets& recorderSets,
                            Recorders& recorders, core::MessagePrompt& prompt,
                            core::BusyPointer* busy, int discType);

} // namespace drives
