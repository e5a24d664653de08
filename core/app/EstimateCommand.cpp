/*
 * Answers the estimate button by telling the user estimating is not available.
 */
#include "core/app/EstimateCommand.h"

#include "core/shell/NotAvailable.h"

namespace core {

void UnavailableEstimate::pbEstimate_Click() {
    TellNotAvailable(prompt_, title_, QStringLiteral("Estimating the discs required"));
}

} // namespace core
