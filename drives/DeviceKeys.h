#pragma once
// The keys of the settings section "Devices" with their defaults and how each is read: the
// mode, eject and error keys from their first character, the speed choices from their first
// two, the drives and the autoloader's command lines as text.

#include "core/settings/SettingKey.h"

#include <array>

namespace drives {

inline constexpr core::SettingKey kKeyDvcType{u"Devices", u"dvcType", u"0", 1};
inline constexpr core::SettingKey kKeyDvcReadCD{u"Devices", u"dvcReadCD", u"0", 2};
inline constexpr core::SettingKey kKeyDvcWriteCD{u"Devices", u"dvcWriteCD", u"0", 2};
inline constexpr core::SettingKey kKeyDvcReadDVD{u"Devices", u"dvcReadDVD", u"0", 2};
inline constexpr core::SettingKey kKeyDvcWriteDVD{u"Devices", u"dvcWriteDVD", u"0", 2};
inline constexpr core::SettingKey kKeyDvcSName{u"Devices", u"dvcS_Name", u""};
inline constexpr core::SettingKey kKeyDvcSEject{u"Devices", u"dvcS_Eject", u"1", 1};
inline constexpr core::SettingKey kKeyDvcSSkipEjectFirst{u"Devices", u"dvcS_SkipEjectFirst", u"1",
                                                         1};
inline constexpr std::array<core::SettingKey, 5> kKeyDvcMName{{
    {u"Devices", u"dvcM_Name1", u""},
    {u"Devices", u"dvcM_Name2", u""},
    {u"Devices", u"dvcM_Name3", u""},
    {u"Devices", u"dvcM_Name4", u""},
    {u"Devices", u"dvcM_Name5", u""},
}};
inline constexpr core::SettingKey kKeyDvcMErrorMax{u"Devices", u"dvcM_ErrorMax", u"1", 1};
inline constexpr core::SettingKey kKeyDvcMEject{u"Devices", u"dvcM_Eject", u"1", 1};
// Not the single-drive mode's default: several trays open for the first disc too.
inline constexpr core::SettingKey kKeyDvcMSkipEjectFirst{u"Devices", u"dvcM_SkipEjectFirst", u"0",
                                                         1};
inline constexpr core::SettingKey kKeyDvcALName{u"Devices", u"dvcAL_Name", u""};
inline constexpr core::SettingKey kKeyDvcALErrorMax{u"Devices", u"dvcAL_ErrorMax", u"1", 1};
inline constexpr core::SettingKey kKeyDvcALBadDisc{u"Devices", u"dvcAL_BadDisc", u"1", 1};
inline constexpr std::array<core::SettingKey, 5> kKeyDvcALCommand{{
    {u"Devices", u"dvcAL_Command0", u""},
    {u"Devices", u"dvcAL_Command1", u""},
    {u"Devices", u"dvcAL_Command2", u""},
    {u"Devices", u"dvcAL_Command3", u""},
    {u"Devices", u"dvcAL_Command4", u""},
}};

} // namespace drives
