#pragma once
// The planner's view of the program: its event lines go to the event log of the action
// page, its messages to the program's message boxes, its stop is the add-data window's run,
// and the archive attribute comes from the archive-state store.

#include "job/plan/ArchiveAttributes.h"
#include "job/plan/MessagePrompt.h"
#include "job/plan/PlanEventLog.h"
#include "job/plan/RunFlags.h"

namespace core {
class ActionRun;
class ArchiveState;
class EventLog;
class MessagePrompt;
} // namespace core

namespace job {

class CorePlanEventLog final : public PlanEventLog {
public:
    explicit CorePlanEventLog(core::EventLog& log) : log_(log) {}
    void addError(const std::string& text) override;

private:
    core::EventLog& log_;
};

class CorePlanMessages final : public MessagePrompt {
public:
    explicit CorePlanMessages(core::MessagePrompt& prompt) : prompt_(prompt) {}
    MessageAnswer showMessage(const std::string& text, const std::string& title, MessageIcon icon,
                              MessageButtons buttons) override;

private:
    core::MessagePrompt& prompt_;
};

// The stop the planner looks at is the window's run's.
class ActionRunFlags final : public RunFlags {
public:
    explicit ActionRunFlags(const core::ActionRun& run) : run_(run) {}
    bool stopRequested() const override;

private:
    const core::ActionRun& run_;
};

class StoreArchiveAttributes final : public ArchiveAttributes {
public:
    explicit StoreArchiveAttributes(core::ArchiveState& store) : store_(store) {}
    bool hasArchiveAttribute(const std::string& path, const base::FileStamp& stamp) override;

private:
    core::ArchiveState& store_;
};

} // namespace job
