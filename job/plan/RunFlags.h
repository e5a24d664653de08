#pragma once
// The flags a planner run reads and sets: the stop request and the completion the waiting
// window watches, and the limit the run reached.

namespace job {

class RunFlags {
public:
    virtual ~RunFlags() = default;
    virtual bool stopRequested() const = 0;
    virtual void requestStop() = 0;
    virtual bool limitExceeded() const = 0;
    virtual void setLimitExceeded() = 0;
    virtual void setOperationDone() = 0;
};

} // namespace job
