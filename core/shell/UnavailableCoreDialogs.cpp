/*
 * Each dialog only shows a not-available-yet box titled with the title given at construction;
 * nothing else opens or changes.
 */
#include "core/shell/UnavailableCoreDialogs.h"

#include "core/shell/NotAvailable.h"

namespace core {

void UnavailableCoreDialogs::runDefaultOptionsDialog() {
    TellNotAvailable(prompt_, title_, QStringLiteral("The default options dialog"));
}

void UnavailableCoreDialogs::runAboutDialog() {
    TellNotAvailable(prompt_, title_, QStringLiteral("The about box"));
}

} // namespace core
