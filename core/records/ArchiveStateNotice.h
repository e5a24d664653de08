#pragma once
// The one message at start about the differential backup marks (the archive-state store),
// in the form the record files use when theirs cannot be read: a damaged store was renamed
// aside and a new one begun, or no store could be opened for this run. Either way the next
// differential backup takes every file, which the user would otherwise never learn.

#include "core/system/MessagePrompt.h"

#include <optional>

namespace core {

class ArchiveState;

// The message for the store as it came up; none when it opened as it was.
std::optional<MessageRequest> archiveStateNotice(const ArchiveState& store);

// Shows that message, when there is one.
void tellArchiveStateNotice(const ArchiveState& store, MessagePrompt& prompt);

} // namespace core
