#pragma once
// A message prompt for tests: records every message and answers from a script.

#include "core/system/MessagePrompt.h"

#include <deque>
#include <functional>
#include <vector>

namespace core {

class ScriptedMessagePrompt final : public MessagePrompt {
public:
    // Queues the answer of the next message.
    void answerNext(MessageAnswer answer) { script_.push_back(answer); }

    // Records the request, runs onAsk (while the "box" is up), then answers the next
    // scripted answer; with none left, the answer of closing the box.
    MessageAnswer ask(const MessageRequest& request) override;

    const std::vector<MessageRequest>& requests() const { return requests_; }

    std::function<void(const MessageRequest&)> onAsk;

private:
    std::deque<MessageAnswer> script_;
    std::vector<MessageRequest> requests_;
};

} // namespace core
