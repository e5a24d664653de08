/*
 * Starting a backup only tells the user, under the program title, that burning a backup to disc is
 * not available yet.
 */
#include "core/shell/UnavailableActions.h"

#include "core/AppState.h"
#include "core/shell/NotAvailable.h"

namespace core {

void UnavailableActions::StartBackup() {
    TellNotAvailable(prompt_, state_.AppTitle, QStringLiteral("Burning a backup to disc"));
}

} // namespace core
