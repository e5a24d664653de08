#pragma once
// The user's stop request, which a planner run looks at between its steps. How the run ended
// is its result; it sets nothing here.

namespace job {

class RunFlags {
public:
    virtual ~RunFlags() = default;
    virtual bool stopRequested() const = 0;
};

} // namespace job
