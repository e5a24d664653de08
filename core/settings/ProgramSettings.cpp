/*
 * Converts between the settings file and ProgramSettings. The reader takes each key through
 * IniFile's yes/no, number or text read and pulls numeric choices back into range. The writer
 * stores booleans as "1"/"0" and numbers as decimal text. The two size lists give the entries that
 * SplitSize and SplitSize2 point at by position.
 */
#include "ProgramSettings.h"

#include "core/settings/IniFile.h"

namespace core {

namespace {

// A value outside first..last becomes the key's fixed replacement. The split sizes are
// read from two characters, so "-9" to "-1" arrive here too; they are outside their
// lists and get the same replacement as values above the top.
int inRangeOr(int value, int first, int last, int replacement) {
    // Example: a SplitSize read as 13 or -3 lies outside 0..12 and becomes 2, while a 7 stays 7.
    return value < first || value > last ? replacement : value;
}

QString yesNoText(bool value) {
    // The same form in which yes/no keys are read back, by the number of their first character.
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

ProgramSettings readProgramSettings(const IniFile& ini) {
    ProgramSettings s;
    s.PlaySound = ini.readYesNo(kKeyPlaySound);
    s.SystemTray = ini.readYesNo(kKeySystemTray);

    s.SplitFile = ini.readYesNo(kKeySplitFile);
    s.Finalize = ini.readYesNo(kKeyFinalize);
    s.AutoErase = ini.readYesNo(kKeyAutoErase);
    s.SkipError = ini.readYesNo(kKeySkipError);
    s.ExcludeTopFolder = ini.readYesNo(kKeyExcludeTopFolder);
    s.ExcludeEmptyFolder = ini.readYesNo(kKeyExcludeEmptyFolder);
    // Each replacement equals its key's default text (FileSystem 0, SplitSize 2, SplitSize2 5,
    // Default 1), so an out-of-range value acts like a missing key.
    s.FileSystem = inRangeOr(ini.readNumber(kKeyFileSystem), 0, 1, 0);
    s.SplitSize = inRangeOr(ini.readNumber(kKeySplitSize), 0, 12, 2);
    s.SplitSize2 = inRangeOr(ini.readNumber(kKeySplitSize2), 0, 14, 5);
    // Trimmed so that a value of only spaces counts as no unit, and spaces around a unit name are
    // dropped.
    s.ConflictingServiceUnit = ini.readText(kKeyConflictingServiceUnit).trimmed();

    s.skipSystem = ini.readYesNo(kKeySkipSystem);
    s.skipOpen = ini.readYesNo(kKeySkipOpen);
    s.Default = inRangeOr(ini.readNumber(kKeyDefault), 0, 3, 1);
    // Kept untrimmed, unlike the service unit.
    s.ArchivePassword = ini.readText(kKeyArchivePassword);
    return s;
}

void writeProgramSettings(IniFile& ini, const ProgramSettings& s) {
    ini.setValue(kKeyPlaySound, yesNoText(s.PlaySound));
    ini.setValue(kKeySystemTray, yesNoText(s.SystemTray));

    ini.setValue(kKeyFinalize, yesNoText(s.Finalize));
    ini.setValue(kKeySplitFile, yesNoText(s.SplitFile));
    ini.setValue(kKeyAutoErase, yesNoText(s.AutoErase));
    ini.setValue(kKeyExcludeTopFolder, yesNoText(s.ExcludeTopFolder));
    ini.setValue(kKeyExcludeEmptyFolder, yesNoText(s.ExcludeEmptyFolder));
    // Positions from 10 up take both of the two characters that the key's numeric read covers.
    ini.setValue(kKeySplitSize, QString::number(s.SplitSize));
    ini.setValue(kKeySplitSize2, QString::number(s.SplitSize2));
    ini.setValue(kKeySkipError, yesNoText(s.SkipError));
    ini.setValue(kKeyFileSystem, QString::number(s.FileSystem));

    ini.setValue(kKeyDefault, QString::number(s.Default));
    ini.setValue(kKeySkipSystem, yesNoText(s.skipSystem));
    ini.setValue(kKeySkipOpen, yesNoText(s.skipOpen));
}

QString readArchivePassword(const QString& settingsFile) {
    // Loads the file again just for this key, for callers that hold no loaded IniFile.
    return IniFile::load(settingsFile).readText(kKeyArchivePassword);
}

// Position 2, the default, is "20 MB"; position 12, the top that the reader allows, is "700 MB".
const QStringList& fileSizeChoices() {
    static const QStringList choices = {
        QStringLiteral("5 MB"),   QStringLiteral("10 MB"),  QStringLiteral("20 MB"),
        QStringLiteral("30 MB"),  QStringLiteral("40 MB"),  QStringLiteral("50 MB"),
        QStringLiteral("100 MB"), QStringLiteral("200 MB"), QStringLiteral("300 MB"),
        QStringLiteral("400 MB"), QStringLiteral("500 MB"), QStringLiteral("600 MB"),
        QStringLiteral("700 MB")};
    return choices;
}

// Position 5, the default, is "10 MB"; position 14, the top that the reader allows, is "500 MB".
const QStringList& remainingSpaceChoices() {
    static const QStringList choices = {
        QStringLiteral("1 MB"),   QStringLiteral("2 MB"),   QStringLiteral("3 MB"),
        QStringLiteral("4 MB"),   QStringLiteral("5 MB"),   QStringLiteral("10 MB"),
        QStringLiteral("20 MB"),  QStringLiteral("30 MB"),  QStringLiteral("40 MB"),
        QStringLiteral("50 MB"),  QStringLiteral("100 MB"), QStringLiteral("200 MB"),
        QStringLiteral("300 MB"), QStringLiteral("400 MB"), QStringLiteral("500 MB")};
    return choices;
}

} // namespace core
