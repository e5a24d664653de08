#pragma once
// A scripted planner host: records what the run shows and answers from a script.

#include "job/plan/PlannerHost.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace jobtest {

struct ShownMessage {
    std::string text;
    std::string title;
    job::MessageIcon icon;
};

class FakeHost final : public job::PlanProgress,
                       public job::RunFlags,
                       public job::PlanEventLog,
                       public job::MessagePrompt,
                       public job::SplitPrompt,
                       public job::ArchiveAttributes {
public:
    FakeHost()
        : host{*this, *this, *this, *this, *this, *this, [this] {
                   return now;
               }} {}

    // PlanProgress
    void setPhase(const std::string& text) override { phases.push_back(text); }
    void setItem(const std::string& text) override { items.push_back(text); }
    void letEventsThrough() override {
        ++yields;
        if (stopAtYield != 0 && yields == stopAtYield) {
            stop = true;
            phaseAtStop = phases.size();
        }
    }
    bool ignoreUnsupportedName(const std::string& path) override {
        unsupportedNames.push_back(path);
        return !cancelUnsupported;
    }

    // RunFlags
    bool stopRequested() const override { return stop; }

    // PlanEventLog: each line kept as text, "*" for its severity in front
    void addError(const std::string& text) override { events.push_back("*" + text); }

    // MessagePrompt
    job::MessageAnswer showMessage(const std::string& text, const std::string& title,
                                   job::MessageIcon icon, job::MessageButtons) override {
        messages.push_back({text, title, icon});
        return job::MessageAnswer::Ok;
    }

    // SplitPrompt: scripted answers, "split it" when the script runs out.
    job::SplitAnswer ask(const job::SplitQuestion& question) override {
        questions.push_back(question);
        if (answerFor)
            return answerFor(question);
        if (answers.empty())
            return job::SplitAnswer::SplitIt;
        const job::SplitAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // ArchiveAttributes
    bool hasArchiveAttribute(const std::string& path, const base::FileStamp&) override {
        return unchangedFiles.count(path) == 0;
    }

    job::PlannerHost host;
    std::time_t now = 1'259'663'400; // 2009-12-01 10:30:00 UTC

    std::vector<std::string> phases;
    std::vector<std::string> items;
    std::vector<std::string> unsupportedNames;
    bool cancelUnsupported = false;
    long yields = 0;
    long stopAtYield = 0;        // 0: never
    std::size_t phaseAtStop = 0; // phase texts shown when Stop came
    bool stop = false;           // the user's Stop
    std::vector<std::string> events;
    std::vector<ShownMessage> messages;
    std::deque<job::SplitAnswer> answers;
    std::function<job::SplitAnswer(const job::SplitQuestion&)> answerFor;
    std::vector<job::SplitQuestion> questions;
    std::set<std::string> unchangedFiles; // files without the archive attribute
};

} // namespace jobtest
