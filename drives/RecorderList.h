#pragma once
// The recorders of the machine by drive letter, each with a readable name taken from the
// drive's mount identifier: the letters C to Z of the shared drive-letter map that the
// engine confirms as recorders.

#include "core/program/RecorderSet.h"

#include <QString>

#include <functional>
#include <string>

namespace drives {

class Engine;

// The mount identifier of a drive letter; "" when no CD/DVD drive has it.
using MountIdLookup = std::function<std::string(char letter)>;

// The identifiers of the drive-letter map of this machine as it is now (its CD/DVD devices
// and the emulated drives), read afresh at each call as the engine does when it lists them.
MountIdLookup systemMountIds();

// Every letter, in letter order, whose identifier names a CD-ROM device and which the engine
// selects and reports as a recorder (its tray is unlocked on the way), named from its
// identifier. A letter without an identifier costs no engine call.
core::RecorderSet enumerateRecorders(Engine& engine, const MountIdLookup& mountIdOf);

// The readable name in a mount identifier: its middle part without the "CdRom" and field
// markers, in upper case; the revision is dropped when the identifier has a vendor field.
QString deviceNameFromMountId(const QString& mountId);

// The text before its last blank (the text up to a NUL, trimmed, when it holds one); the
// text itself when its only blank is the first character or it has none.
QString dropLastWord(const QString& text);

} // namespace drives
