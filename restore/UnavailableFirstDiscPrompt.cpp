/*
 * Shows a not-available message under the app title, then requests a stop, as a cancel does.
 */
#include "restore/UnavailableFirstDiscPrompt.h"

#include "core/AppState.h"
#include "core/shell/NotAvailable.h"

namespace restore {

void UnavailableFirstDiscPrompt::promptFirstDisc() {
    core::TellNotAvailable(prompt_, state_.AppTitle, QStringLiteral("The load-disc dialog"));
    state_.StopRequested = true;
}

} // namespace restore
