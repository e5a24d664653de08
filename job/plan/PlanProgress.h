#pragma once
// The add-data progress window as the planner sees it.

#include <string>

namespace job {

class PlanProgress {
public:
    virtual ~PlanProgress() = default;
    virtual void setPhase(const std::string& text) = 0; // first progress line
    virtual void setItem(const std::string& text) = 0;  // second progress line
    // Lets pending window events through (Stop button, repaint). Called once per listed entry
    // and per plan row, so an implementation should make frequent calls cheap.
    virtual void letEventsThrough() = 0;
    // Asks whether to go on without an entry whose name cannot be backed up ("Item name
    // contains unsupported unicode character..."): true for OK, false for Cancel.
    virtual bool ignoreUnsupportedName(const std::string& displayPath) = 0;
};

} // namespace job
