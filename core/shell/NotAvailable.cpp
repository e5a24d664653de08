/*
 * Builds the "<what> is not available yet." sentence and shows it in an information box with a
 * single OK button and the caller's title.
 */
#include "core/shell/NotAvailable.h"

#include "core/MessagePrompt.h"

namespace core {

QString NotAvailableText(const QString& what) {
    return what + QStringLiteral(" is not available yet.");
}

void TellNotAvailable(MessagePrompt& prompt, const QString& title, const QString& what) {
    prompt.ask({NotAvailableText(what), title, MessageButtons::Ok, MessageIcon::Information});
}

} // namespace core
