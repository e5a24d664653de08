#pragma once
// Stopping an outside service that gets in the way of burning, once before the first
// backup of a run. The service is a systemd unit named in the settings; with no unit
// set nothing happens.

#include <QString>

namespace core {

class Launcher;

// Characters of systemd unit names only (letters, digits, ":", "-", "_", ".", "\",
// "@"), at most 255, not beginning with "-".
bool isValidServiceUnitName(const QString& unit);

// When unit is set and valid, starts systemctl from the search path with
// "stop --no-ask-password -- <unit>" and does not wait for it. Nothing is reported.
void stopConflictingService(const QString& unit, Launcher& launcher);

} // namespace core
