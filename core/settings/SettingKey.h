#pragma once
// Every key of the settings sections Action, Backup, Restore, MainWin, Browser and About,
// with its default text and how it is read. Keys whose default was the root of the
// program's drive (or "C:\") default to the user's home folder. The keys of section
// Devices belong to the device settings.

#include <QString>
#include <QStringView>

namespace core {

struct SettingKey {
    QStringView section;
    QStringView key;
    QStringView defaultText;
    int numLen = 0;                 // 0: read as text; n: numeric read of the first n characters
    bool homeFolderDefault = false; // the default is the user's home folder

    QString defaultValue() const;
};

// Section Action
inline constexpr SettingKey kKeyPlaySound{u"Action", u"PlaySound", u"1", 1};
inline constexpr SettingKey kKeySystemTray{u"Action", u"SystemTray", u"0", 1};

// Section Backup
inline constexpr SettingKey kKeyFinalize{u"Backup", u"Finalize", u"0", 1};
inline constexpr SettingKey kKeyAutoErase{u"Backup", u"AutoErase", u"0", 1};
inline constexpr SettingKey kKeySkipError{u"Backup", u"SkipError", u"1", 1};
inline constexpr SettingKey kKeySplitFile{u"Backup", u"SplitFile", u"0", 1};
inline constexpr SettingKey kKeyExcludeTopFolder{u"Backup", u"ExcludeTopFolder", u"1", 1};
inline constexpr SettingKey kKeyExcludeEmptyFolder{u"Backup", u"ExcludeEmptyFolder", u"1", 1};
inline constexpr SettingKey kKeyFileSystem{u"Backup", u"FileSystem", u"0", 1};
inline constexpr SettingKey kKeySplitSize{u"Backup", u"SplitSize", u"2", 2};
inline constexpr SettingKey kKeySplitSize2{u"Backup", u"SplitSize2", u"5", 2};
inline constexpr SettingKey kKeyJobPath{u"Backup", u"JobPath", u"", 0, true};
inline constexpr SettingKey kKeyM3UPath{u"Backup", u"M3UPath", u"", 0, true};
inline constexpr SettingKey kKeyNotice{u"Backup", u"Notice", u"0", 1};
inline constexpr SettingKey kKeyEstimateInfo{u"Backup", u"EstimateInfo", u"1", 1};
inline constexpr SettingKey kKeyEstimateShowPath{u"Backup", u"EstimateShowPath", u"0", 1};
// The systemd unit stopped once before the first backup of a run; empty: none.
inline constexpr SettingKey kKeyConflictingServiceUnit{u"Backup", u"ConflictingServiceUnit", u""};

// Section Restore
inline constexpr SettingKey kKeySkipSystem{u"Restore", u"SkipSystem", u"1", 1};
inline constexpr SettingKey kKeySkipOpen{u"Restore", u"SkipOpen", u"1", 1};
inline constexpr SettingKey kKeyDefault{u"Restore", u"Default", u"1", 1};
inline constexpr SettingKey kKeyTarget{u"Restore", u"Target", u""};
// The password of the backup index archive.
inline constexpr SettingKey kKeyArchivePassword{u"Restore", u"ArchivePassword", u"QX5RTM"};

// Section MainWin: the main window's placement (twips)
inline constexpr SettingKey kKeyWindowState{u"MainWin", u"State", u"2", 1};
inline constexpr SettingKey kKeyWindowLeft{u"MainWin", u"Left", u"0", 5};
inline constexpr SettingKey kKeyWindowTop{u"MainWin", u"Top", u"0", 5};
inline constexpr SettingKey kKeyWindowWidth{u"MainWin", u"Width", u"12000", 5};
inline constexpr SettingKey kKeyWindowHeight{u"MainWin", u"Height", u"9000", 5};

// Section Browser: the item selector's last folder
inline constexpr SettingKey kKeyBrowserDefault{u"Browser", u"Default", u"", 0, true};

// Section About: the product's web page and support mail address that the about box
// shows and opens. Only read; whoever ships the program may set its own.
inline constexpr SettingKey kKeyWebSite{u"About", u"WebSite", u"https://www.hoardwell.example/"};
inline constexpr SettingKey kKeySupportMail{u"About", u"SupportMail", u"support@hoardwell.example"};

} // namespace core
