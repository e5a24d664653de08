/*
 * Records each non-blank logged line with its page, its text with the leading character, its
 * highlight flag and its drive-in-use flag, and gives tests the texts in order.
 */
#include "RecordingEventLog.h"

namespace core {

void RecordingEventLog::logEvent(const EventLine& line, bool highlight) {
    if (line.blank())
        return;
    // Without a shell the page is Backup and the drive counts as not in use.
    events_.push_back({shell_ ? shell_->eventPage : ActionPage::Backup, line.withLeadingCharacter(),
                       highlight, shell_ && shell_->driveInUse});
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
