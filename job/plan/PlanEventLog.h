#pragma once
// Event lines of the running action: a planner run reports failures only.

#include <string>

namespace job {

class PlanEventLog {
public:
    virtual ~PlanEventLog() = default;
    // An error line: its text without a character of severity.
    virtual void addError(const std::string& text) = 0;
};

} // namespace job
