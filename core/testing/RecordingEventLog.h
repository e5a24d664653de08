#pragma once
// An event log for tests: records each line with the page and drive state it was
// written under, and lets events through like the real log.

#include "core/grids/EventLog.h"
#include "core/program/ShellState.h"
#include "core/system/EventPump.h"

#include <QStringList>

#include <vector>

namespace core {

struct LoggedEvent {
    ActionPage page = ActionPage::Backup;
    QString text; // the line kept as text: its severity's character, then its text
    bool highlight = false;
    bool driveInUse = false;
};

class RecordingEventLog final : public EventLog {
public:
    explicit RecordingEventLog(const ShellState* shell = nullptr, EventPump* pump = nullptr)
        : shell_(shell), pump_(pump) {}

    void logEvent(const EventLine& line, bool highlight = false) override;

    const std::vector<LoggedEvent>& events() const { return events_; }
    QStringList texts() const;

private:
    const ShellState* shell_;
    EventPump* pump_;
    std::vector<LoggedEvent> events_;
};

} // namespace core
