/*
 * Implements all six host interfaces in one object, and its host member bundles references to that
 * object for the planner. Progress calls do nothing, a stop is never requested, names the index
 * cannot hold are reported and left out, and every file counts as having its archive attribute.
 */
#pragma once
// A planner host for the command-line tools: no window, every file that needs it is split,
// messages and event lines go to the error stream.

#include "job/plan/PlannerHost.h"

#include <iostream>

namespace bench {

class QuietHost final : public job::PlanProgress,
                        public job::RunFlags,
                        public job::PlanEventLog,
                        public job::MessagePrompt,
                        public job::SplitPrompt,
                        public job::ArchiveAttributes {
public:
    QuietHost() : host{*this, *this, *this, *this, *this, *this} {}

    void setPhase(const std::string&) override {}
    void setItem(const std::string&) override {}
    void letEventsThrough() override {}
    bool ignoreUnsupportedName(const std::string& path) override {
        std::cerr << "left out (name cannot stand in the index): " << path << '\n';
        return true;
    }

    bool stopRequested() const override { return false; }

    // Errors get a leading asterisk, which sets them apart from messages; messages print as title
    // and text and are always answered Ok.
    void addError(const std::string& text) override { std::cerr << '*' << text << '\n'; }
    job::MessageAnswer showMessage(const std::string& text, const std::string& title,
                                   job::MessageIcon, job::MessageButtons) override {
        std::cerr << title << ": " << text << '\n';
        return job::MessageAnswer::Ok;
    }
    job::SplitAnswer ask(const job::SplitQuestion&) override { return job::SplitAnswer::SplitIt; }
    bool hasArchiveAttribute(const std::string&, const base::FileStamp&) override { return true; }

    job::PlannerHost host;
};

} // namespace bench
