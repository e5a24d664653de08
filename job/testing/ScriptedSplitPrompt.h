#pragma once
// The "Split or Skip?" prompt for tests: keeps the questions and answers from a script
// ("S&plit It", as closing the prompt answers, once the script is used up).

#include "job/plan/SplitPrompt.h"

#include <deque>
#include <vector>

namespace job {

class ScriptedSplitPrompt final : public SplitPrompt {
public:
    SplitAnswer ask(const SplitQuestion& question) override {
        questions.push_back(question);
        if (answers.empty())
            return SplitAnswer::SplitIt;
        const SplitAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<SplitAnswer> answers;
    std::vector<SplitQuestion> questions;
};

} // namespace job
