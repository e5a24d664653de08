#pragma once
// Setting the selected drive's speed from a speed choice of the device settings.

#include <QString>

namespace core {
class EventPump;
}

namespace drives {

class Engine;

// Sets the speed for the disc of `mediaCode` from its kind's choice (dvdIndex for DVD kinds,
// cdIndex for the others): "Max." leaves the drive at its maximum, "High", "Medium" and "Low"
// take a share of it, a fixed multiple is lowered to it. Returns the event-log text of the
// speed the drive took ("Drive speed set to:  16x (22,100 KB/s)"), or "" when it reports one
// unit or less. forWriting: the write speed (a burn), else the read speed (a restore). A
// negative choice counts as "Max.".
QString applyDriveSpeed(Engine& engine, core::EventPump& pump, int mediaCode, int dvdIndex,
                        int cdIndex, bool forWriting);

} // namespace drives
