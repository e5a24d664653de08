#pragma once
// Event lines of the running action; a line beginning with "*" marks a failure.

#include <string>

namespace job {

class PlanEventLog {
public:
    virtual ~PlanEventLog() = default;
    virtual void addEvent(const std::string& line) = 0;
};

} // namespace job
