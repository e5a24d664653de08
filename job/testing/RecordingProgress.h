#pragma once
// The add-data window for tests: records the lines and the questions, answers them from a
// script (OK once it is used up), and runs a hook at each pass of events, which stands for
// what the user does meanwhile (a Stop click).

#include "job/plan/PlanProgress.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace job {

class RecordingProgress final : public PlanProgress {
public:
    void setPhase(const std::string& text) override { phases.push_back(text); }
    void setItem(const std::string& text) override { items.push_back(text); }
    void letEventsThrough() override {
        ++passes;
        if (onPass)
            onPass(passes);
    }
    bool ignoreUnsupportedName(const std::string& displayPath) override {
        asked.push_back(displayPath);
        if (answers.empty())
            return true;
        const bool ok = answers.front();
        answers.pop_front();
        return ok;
    }

    std::vector<std::string> phases;
    std::vector<std::string> items;
    std::vector<std::string> asked;
    std::deque<bool> answers;
    int passes = 0;
    std::function<void(int pass)> onPass;
};

} // namespace job
