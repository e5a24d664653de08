#include "drives/DeviceSettingsFile.h"

#include "core/program/ProgramContext.h"
#include "core/settings/IniFile.h"
#include "drives/DeviceKeys.h"

namespace drives {

namespace {

// Yes/no keys are read from one character, which cannot give a negative number.
int yesNo(const core::IniFile& ini, const core::SettingKey& key) {
    const int value = ini.readNumber(key);
    return value > 1 ? 1 : value;
}

int errorMax(const core::IniFile& ini, const core::SettingKey& key) {
    const int value = ini.readNumber(key);
    return value < 1 || value > 5 ? 1 : value;
}

// A speed choice above its list gets a fixed replacement; a negative one (two characters
// read from "-5") stays as it is and counts as "Max." where it is used.
int speedChoice(int value, int last, int replacement) {
    return value > last ? replacement : value;
}

void addStored(core::RecorderSet& recorders, const QString& drive) {
    if (!drive.isEmpty())
        recorders.add(core::Recorder::fromEntry(drive));
}

} // namespace

core::DeviceSettings ReadDeviceSettings(const core::IniFile& ini, core::Program program) {
    core::DeviceSettings s;
    s.dvcType = ini.readNumber(kKeyDvcType);
    if (s.dvcType > 2)
        s.dvcType = 0;
    s.dvcReadCD = ini.readNumber(kKeyDvcReadCD);
    s.dvcWriteCD = ini.readNumber(kKeyDvcWriteCD);
    s.dvcReadDVD = ini.readNumber(kKeyDvcReadDVD);
    s.dvcWriteDVD = ini.readNumber(kKeyDvcWriteDVD);
    s.dvcReadCD = speedChoice(s.dvcReadCD, 29, 0);
    s.dvcWriteCD = speedChoice(s.dvcWriteCD, 29, 1);
    s.dvcReadDVD = speedChoice(s.dvcReadDVD, 13, 0);
    s.dvcWriteDVD = speedChoice(s.dvcWriteDVD, 13, 1);

    s.dvcS_Name = ini.readText(kKeyDvcSName);
    s.dvcS_Eject = yesNo(ini, kKeyDvcSEject);
    s.dvcS_SkipEjectFirst = yesNo(ini, kKeyDvcSSkipEjectFirst);

    for (std::size_t i = 0; i < s.dvcM_Name.size(); ++i)
        s.dvcM_Name[i] = ini.readText(kKeyDvcMName[i]);
    s.dvcM_ErrorMax = errorMax(ini, kKeyDvcMErrorMax);
    s.dvcM_Eject = yesNo(ini, kKeyDvcMEject);
    s.dvcM_SkipEjectFirst = yesNo(ini, kKeyDvcMSkipEjectFirst);
    if (program == core::Program::RestoreKit)
        return s;

    s.dvcAL_Name = ini.readText(kKeyDvcALName);
    s.dvcAL_ErrorMax = errorMax(ini, kKeyDvcALErrorMax);
    s.dvcAL_BadDisc = yesNo(ini, kKeyDvcALBadDisc);
    for (std::size_t i = 0; i < s.dvcAL_Command.size(); ++i)
        s.dvcAL_Command[i] = ini.readText(kKeyDvcALCommand[i]);
    return s;
}

void WriteDeviceSettings(core::IniFile& ini, const core::DeviceSettings& s, core::Program program) {
    const auto write = [&ini](const core::SettingKey& key, const QString& value) {
        ini.setValue(key, value); // a value the file cannot hold leaves the key as it was
    };
    const auto number = [](int value) {
        return QString::number(value);
    };
    write(kKeyDvcType, number(s.dvcType));
    write(kKeyDvcReadCD, number(s.dvcReadCD));
    write(kKeyDvcReadDVD, number(s.dvcReadDVD));
    write(kKeyDvcWriteCD, number(s.dvcWriteCD));
    write(kKeyDvcWriteDVD, number(s.dvcWriteDVD));

    write(kKeyDvcSName, s.dvcS_Name);
    write(kKeyDvcSEject, number(s.dvcS_Eject));
    write(kKeyDvcSSkipEjectFirst, number(s.dvcS_SkipEjectFirst));

    for (std::size_t i = 0; i < s.dvcM_Name.size(); ++i)
        write(kKeyDvcMName[i], s.dvcM_Name[i]);
    write(kKeyDvcMEject, number(s.dvcM_Eject));
    write(kKeyDvcMSkipEjectFirst, number(s.dvcM_SkipEjectFirst));
    write(kKeyDvcMErrorMax, number(s.dvcM_ErrorMax));
    if (program == core::Program::RestoreKit)
        return;

    write(kKeyDvcALName, s.dvcAL_Name);
    write(kKeyDvcALErrorMax, number(s.dvcAL_ErrorMax));
    write(kKeyDvcALBadDisc, number(s.dvcAL_BadDisc));
    for (std::size_t i = 0; i < s.dvcAL_Command.size(); ++i)
        write(kKeyDvcALCommand[i], s.dvcAL_Command[i]);
}

core::RecorderSet ConfiguredRecordersOf(const core::DeviceSettings& s, core::Program program) {
    core::RecorderSet recorders;
    switch (s.dvcType) {
    case 0:
        addStored(recorders, s.dvcS_Name);
        break;
    case 1:
        for (const QString& name : s.dvcM_Name)
            addStored(recorders, name); // the same letter twice stays; the dialog refuses it
        break;
    case 2:
        if (program == core::Program::Main)
            addStored(recorders, s.dvcAL_Name);
        break;
    default:
        break;
    }
    return recorders;
}

QString DeviceModeWord(int mode) {
    switch (mode) {
    case 1:
        return QStringLiteral("Multiple-drive");
    case 2:
        return QStringLiteral("Autoloader");
    default:
        return QStringLiteral("Single-drive");
    }
}

QString DeviceCaptionOf(int mode, const core::RecorderSet& recorders) {
    const QString word = DeviceModeWord(mode);
    return recorders.isEmpty()
               ? word
               : word + QStringLiteral(" (") + recorders.drives() + QStringLiteral(")");
}

void readDeviceSettings(core::ProgramContext& context, core::RecorderSets& recorders) {
    context.editDevices() =
        ReadDeviceSettings(core::IniFile::load(context.settingsFile()), context.program());
    recorders.inUse = ConfiguredRecordersOf(context.devices(), context.program());
}

} // namespace drives
