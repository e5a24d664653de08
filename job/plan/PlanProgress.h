#pragma once
// The add-data progress window as the planner sees it.

#include <cstddef>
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

// Lets events through once per few thousand rows (a few milliseconds of work at the most) of a
// long loop that has no call of its own per row: a short loop makes no call at all.
class EventPassPacer {
public:
    static constexpr std::size_t kRowsPerPass = 4096;

    explicit EventPassPacer(PlanProgress& progress) : progress_(progress) {}

    void countRows(std::size_t rows = 1) {
        rows_ += rows;
        if (rows_ >= kRowsPerPass) {
            rows_ = 0;
            progress_.letEventsThrough();
        }
    }

private:
    PlanProgress& progress_;
    std::size_t rows_ = 0;
};

} // namespace job
