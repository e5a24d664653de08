#pragma once
// The one message at start about the differential backup marks (the archive-state store),
// in the form the record files use when theirs cannot be read: a damaged store was renamed
// aside and a new one begun, or no store could be opened for this run. Either way the next
// differential backup takes every file, which the user would otherwise never learn. Damage
// met later in the run is said in the same form, once, when the action that met it ends.

#include "core/system/MessagePrompt.h"

#include <optional>

namespace core {

class ArchiveState;

// The message for the store as it came up; none when it opened as it was.
std::optional<MessageRequest> archiveStateNotice(const ArchiveState& store);

// Shows that message, when there is one.
void tellArchiveStateNotice(const ArchiveState& store, MessagePrompt& prompt);

// The message for damage a look-up, clear or commit met after the store opened: it was set
// aside, and the run goes on without marks. None when no damage was met.
std::optional<MessageRequest> archiveStateDamageNotice(const ArchiveState& store);

// Shows that message once a run: the actions that use the store ask for it when they end, and
// only the first after the damage was met shows it.
void tellArchiveStateDamage(ArchiveState& store, MessagePrompt& prompt);

} // namespace core
