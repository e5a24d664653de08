#pragma once
// The notice before a backup writes its first disc, as the backup run shows it: unless
// the user switched it off, it comes up modally with modalDialogOpen held, and pending
// events run once it has closed. The backup then looks at its run's stop request, which
// the notice's "Stop Action" sets.

namespace core {
class CoreDialogs;
class EventPump;
class ProgramContext;
struct UiGate;
} // namespace core

namespace shell {

void showNoticeBeforeBurning(const core::ProgramContext& context, core::UiGate& gate,
                             core::CoreDialogs& dialogs, core::EventPump& pump);

} // namespace shell
