/*
 * The hook runs before the script is read, so it may queue the answer to the very request it sees
 * with answerNext.
 */
#include "ScriptedMessagePrompt.h"

namespace core {

MessageAnswer ScriptedMessagePrompt::ask(const MessageRequest& request) {
    requests_.push_back(request);
    if (onAsk)
        onAsk(request);
    if (!script_.empty()) {
        const MessageAnswer answer = script_.front();
        script_.pop_front();
        return answer;
    }
    // With the script empty: an Ok box answers Ok, Yes/No answers No, Abort/Retry/Ignore answers
    // Ignore, any other set Cancel.
    switch (request.buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::AbortRetryIgnore:
        return MessageAnswer::Ignore;
    default:
        return MessageAnswer::Cancel;
    }
}

} // namespace core
