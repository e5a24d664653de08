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

void showNoticeBeforeBurning(const ProgramContext& context, UiGate& gate, CoreDialogs& dialogs,
                             EventPump& pump);

} // namespace core
