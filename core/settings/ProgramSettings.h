#pragma once
// The program's default options (sections "Action", "Backup" and "Restore" of the
// settings file), one member per key. Members are false/0 until the settings are
// read; the reader gives every key its default and replaces out-of-range values.

#include <QString>
#include <QStringList>

namespace core {

class IniFile;

// The members keep their keys' spelling, so that a key and its member read alike: the one
// exception to the naming scheme, kept from the naming check by the markers around them.
struct ProgramSettings {
    // NOLINTBEGIN(readability-identifier-naming)
    // Section Action
    bool PlaySound = false;
    bool SystemTray = false;
    // Section Backup
    bool Finalize = false;
    bool AutoErase = false;
    bool SkipError = false;
    bool SplitFile = false;
    bool ExcludeTopFolder = false;
    bool ExcludeEmptyFolder = false;
    int FileSystem = 0;             // 0 "Joliet", 1 "UDF 1.50"
    int SplitSize = 0;              // position in fileSizeChoices()
    int SplitSize2 = 0;             // position in remainingSpaceChoices()
    QString ConflictingServiceUnit; // service unit stopped before the first backup; "" = none
    // Section Restore
    bool skipSystem = false;
    bool skipOpen = false;
    int Default = 0; // replace mode 0 to 3
    QString ArchivePassword;
    // NOLINTEND(readability-identifier-naming)
};

// Reads every key with its default and replacement rule.
ProgramSettings readProgramSettings(const IniFile& ini);

// Writes the keys the program saves, in their fixed order. The archive password and the
// service unit are only ever read: nothing in the program changes them.
void writeProgramSettings(IniFile& ini, const ProgramSettings& settings);

// The archive password of the backup index, as both programs read it from their settings file.
QString readArchivePassword(const QString& settingsFile);

// The entries of the job's file-size list (default position 2) and of its
// remaining-space list (default position 5).
const QStringList& fileSizeChoices();
const QStringList& remainingSpaceChoices();

} // namespace core
