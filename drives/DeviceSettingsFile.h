#pragma once
// The device settings in the settings file: read with each key's replacement of an
// out-of-range value, the configured drive letters and the caption they give, and written
// back key by key. The autoloader's command lines and its bad-disc option are only kept
// here and shown by the device settings dialog; nothing ever runs a command line.
//
// The restore kit has no autoloader: it neither reads nor writes a dvcAL_ key (keys the
// main program wrote stay in its file untouched), and its autoloader mode configures no
// drive.

#include "core/program/Program.h"
#include "core/program/RecorderSet.h"
#include "core/settings/DeviceSettings.h"

#include <QString>

namespace core {
class IniFile;
class ProgramContext;
} // namespace core

namespace drives {

// Every key of the program in its reading order; a missing or empty value gives the key's
// default.
core::DeviceSettings readDeviceSettingsFile(const core::IniFile& ini,
                                            core::Program program = core::Program::Main);

// Every key of the program, whatever the mode, in the order the dialog saves them.
void writeDeviceSettingsFile(core::IniFile& ini, const core::DeviceSettings& settings,
                             core::Program program = core::Program::Main);

// The configured drives of the settings' mode in their order of use; none when the mode
// configures none. A stored drive is a drive list's entry: its first character is the letter.
core::RecorderSet configuredRecordersOf(const core::DeviceSettings& settings,
                                        core::Program program = core::Program::Main);

// "Single-drive", "Multiple-drive" or "Autoloader".
QString deviceModeWord(int mode);

// The mode word, with the configured drives in brackets when there are any.
QString deviceCaptionOf(int mode, const core::RecorderSet& recorders);

// Reads section Devices of the program's settings file into the context's device settings
// and the recorders in use.
void readDeviceSettings(core::ProgramContext& context, core::RecorderSets& recorders);

} // namespace drives
