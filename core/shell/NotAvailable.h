#pragma once
// What the stand-ins of functions that later versions bring say when the user asks for
// one: "<what> is not available yet.", in a plain information box.

#include <QString>

namespace core {

class MessagePrompt;

void TellNotAvailable(MessagePrompt& prompt, const QString& title, const QString& what);

// The same sentence, for an event line.
QString NotAvailableText(const QString& what);

} // namespace core
