#include "RecordingEventLog.h"

namespace core {

void RecordingEventLog::logEvent(const QString& text, bool highlight) {
    if (text.trimmed().isEmpty())
        return;
    events_.push_back({shell_ ? shell_->eventPage : ActionPage::Backup, text, highlight,
                       shell_ && shell_->driveInUse});
    if (pump_)
        pump_->processEvents();
}

QStringList RecordingEventLog::texts() const {
    QStringList list;
    for (const LoggedEvent& event : events_)
        list.append(event.text);
    return list;
}

} // namespace core
