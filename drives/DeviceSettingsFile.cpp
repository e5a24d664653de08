/*
 * Converts section Devices of the settings file to and from a DeviceSettings value, and derives
 * from it the recorders in use and the caption that names them. Reading passes each number through
 * a small helper that replaces out-of-range values, while writing stores every field as text
 * without any check. readDeviceSettings ties these together: it loads the file, replaces the
 * context's device settings, then rebuilds the recorders in use from them, so a caption asked for
 * afterwards matches the file.
 */
#include "drives/DeviceSettingsFile.h"

#include "core/program/ProgramContext.h"
#include "core/settings/IniFile.h"
#include "drives/DeviceKeys.h"

namespace drives {

namespace {

// Yes/no keys are read from one character, which cannot give a negative number.
int yesNo(const core::IniFile& ini, const core::SettingKey& key) {
    // Any value above 1 becomes 1, so a stored "7" reads as yes, and 0 stays 0.
    const int value = ini.readNumber(key);
    return value > 1 ? 1 : value;
}

// The error maximum keeps 1 to 5 as read; anything else gives 1, so "3" stays 3 while "0" or "9"
// becomes 1.
int errorMax(const core::IniFile& ini, const core::SettingKey& key) {
    const int value = ini.readNumber(key);
    return value < 1 || value > 5 ? 1 : value;
}

// A speed choice above its list gets a fixed replacement; a negative one (two characters
// read from "-5") stays as it is and counts as "Max." where it is used.
int speedChoice(int value, int last, int replacement) {
    return value > last ? replacement : value;
}

// Empty slots are skipped, so several-drive slots 2 and 4 filled give a set of two recorders in
// slot order.
void addStored(core::RecorderSet& recorders, const QString& drive) {
    if (!drive.isEmpty())
        recorders.add(core::Recorder::fromEntry(drive));
}

} // namespace

core::DeviceSettings readDeviceSettingsFile(const core::IniFile& ini, core::Program program) {
    core::DeviceSettings s;
    // Any mode above 2 falls back to single-drive (0); for example, a stored "7" gives 0.
    s.deviceMode = ini.readNumber(kKeyDvcType);
    if (s.deviceMode > 2)
        s.deviceMode = 0;
    s.readCdSpeed = ini.readNumber(kKeyDvcReadCD);
    s.writeCdSpeed = ini.readNumber(kKeyDvcWriteCD);
    s.readDvdSpeed = ini.readNumber(kKeyDvcReadDVD);
    s.writeDvdSpeed = ini.readNumber(kKeyDvcWriteDVD);
    // Read choices above their lists (29 for CD, 13 for DVD) fall back to 0 and write choices fall
    // back to 1, so a write CD value of 35 becomes 1 while 12 stays 12.
    s.readCdSpeed = speedChoice(s.readCdSpeed, 29, 0);
    s.writeCdSpeed = speedChoice(s.writeCdSpeed, 29, 1);
    s.readDvdSpeed = speedChoice(s.readDvdSpeed, 13, 0);
    s.writeDvdSpeed = speedChoice(s.writeDvdSpeed, 13, 1);

    s.singleDrive = ini.readText(kKeyDvcSName);
    s.singleEject = yesNo(ini, kKeyDvcSEject);
    s.singleSkipEjectFirst = yesNo(ini, kKeyDvcSSkipEjectFirst);

    for (std::size_t i = 0; i < s.severalDrives.size(); ++i)
        s.severalDrives[i] = ini.readText(kKeyDvcMName[i]);
    s.severalErrorMax = errorMax(ini, kKeyDvcMErrorMax);
    s.severalEject = yesNo(ini, kKeyDvcMEject);
    s.severalSkipEjectFirst = yesNo(ini, kKeyDvcMSkipEjectFirst);
    // The restore kit returns here, leaving the autoloader fields at DeviceSettings' own defaults.
    if (program == core::Program::RestoreKit)
        return s;

    s.autoloaderDrive = ini.readText(kKeyDvcALName);
    s.autoloaderErrorMax = errorMax(ini, kKeyDvcALErrorMax);
    s.autoloaderBadDisc = yesNo(ini, kKeyDvcALBadDisc);
    for (std::size_t i = 0; i < s.autoloaderCommands.size(); ++i)
        s.autoloaderCommands[i] = ini.readText(kKeyDvcALCommand[i]);
    return s;
}

void writeDeviceSettingsFile(core::IniFile& ini, const core::DeviceSettings& s,
                             core::Program program) {
    const auto write = [&ini](const core::SettingKey& key, const QString& value) {
        ini.setValue(key, value); // a value the file cannot hold leaves the key as it was
    };
    const auto number = [](int value) {
        return QString::number(value);
    };
    // Values are written as held, without the replacement done on reading, so an out-of-range mode
    // such as 5 comes back as 0 on the next read.
    write(kKeyDvcType, number(s.deviceMode));
    write(kKeyDvcReadCD, number(s.readCdSpeed));
    write(kKeyDvcReadDVD, number(s.readDvdSpeed));
    write(kKeyDvcWriteCD, number(s.writeCdSpeed));
    write(kKeyDvcWriteDVD, number(s.writeDvdSpeed));

    write(kKeyDvcSName, s.singleDrive);
    write(kKeyDvcSEject, number(s.singleEject));
    write(kKeyDvcSSkipEjectFirst, number(s.singleSkipEjectFirst));

    for (std::size_t i = 0; i < s.severalDrives.size(); ++i)
        write(kKeyDvcMName[i], s.severalDrives[i]);
    write(kKeyDvcMEject, number(s.severalEject));
    write(kKeyDvcMSkipEjectFirst, number(s.severalSkipEjectFirst));
    write(kKeyDvcMErrorMax, number(s.severalErrorMax));
    if (program == core::Program::RestoreKit)
        return;

    write(kKeyDvcALName, s.autoloaderDrive);
    write(kKeyDvcALErrorMax, number(s.autoloaderErrorMax));
    write(kKeyDvcALBadDisc, number(s.autoloaderBadDisc));
    for (std::size_t i = 0; i < s.autoloaderCommands.size(); ++i)
        write(kKeyDvcALCommand[i], s.autoloaderCommands[i]);
}

core::RecorderSet configuredRecordersOf(const core::DeviceSettings& s, core::Program program) {
    core::RecorderSet recorders;
    // Mode 2 gives a drive only in the main program; any other mode value gives an empty set.
    switch (s.deviceMode) {
    case 0:
        addStored(recorders, s.singleDrive);
        break;
    case 1:
        for (const QString& name : s.severalDrives)
            addStored(recorders, name); // the same letter twice stays; the dialog refuses it
        break;
    case 2:
        if (program == core::Program::Main)
            addStored(recorders, s.autoloaderDrive);
        break;
    default:
        break;
    }
    return recorders;
}

QString deviceModeWord(int mode) {
    switch (mode) {
    case 1:
        return QStringLiteral("Multiple-drive");
    case 2:
        return QStringLiteral("Autoloader");
    default:
        return QStringLiteral("Single-drive");
    }
}

QString deviceCaptionOf(int mode, const core::RecorderSet& recorders) {
    const QString word = deviceModeWord(mode);
    // An empty set gives the bare word, such as "Autoloader"; otherwise the set's drives() text
    // follows the word in brackets.
    return recorders.isEmpty()
               ? word
               : word + QStringLiteral(" (") + recorders.drives() + QStringLiteral(")");
}

void readDeviceSettings(core::ProgramContext& context, core::RecorderSets& recorders) {
    // The settings are replaced first, because configuredRecordersOf reads them back through
    // context.devices().
    context.editDevices() =
        readDeviceSettingsFile(core::IniFile::load(context.settingsFile()), context.program());
    recorders.inUse = configuredRecordersOf(context.devices(), context.program());
}

} // namespace drives
