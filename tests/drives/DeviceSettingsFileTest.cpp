// Section Devices of the settings file: each key's read width, default and replacement, the
// configured drive letters and caption per mode, and the order of a save.

#include "drives/DeviceSettingsFile.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/settings/IniFile.h"
#include "core/testing/ContextPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using core::DeviceSettings;

// Each test reads its text through the same path the program uses and checks context.devices() and
// the drive letters in use.
class DeviceSettingsFileTest : public ::testing::Test {
protected:
    QString file() const { return QString::fromStdString((dir / "VORKAN2.dat").string()); }

    // Writes `text` as the whole settings file and reads it as the program does.
    void readFile(const QByteArray& text) {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        core::setContextPath(context, &core::ProgramPaths::settingsFile, file());
        // Fills context.devices() and recorders.inUse from the file.
        drives::readDeviceSettings(context, recorders);
    }

    testsupport::TempDir dir;
    core::ProgramContext context;
    core::RecorderSets recorders;
};

TEST_F(DeviceSettingsFileTest, AMissingFileOrSectionGivesTheDefaults) {
    for (const QByteArray& text :
         {QByteArray(), QByteArray("[Action]\nPlaySound=1\n"), QByteArray("[Devices]\n"),
          QByteArray("[Devices]\ndvcType=\ndvcM_ErrorMax=\n")}) {
        SCOPED_TRACE(text.toStdString());
        // Set before each read, so an empty inUse afterwards shows that the read replaced it.
        recorders.inUse = {u'Q'};
        readFile(text);
        const DeviceSettings& d = context.devices();
        EXPECT_EQ(d.deviceMode, 0);
        EXPECT_EQ(d.readCdSpeed, 0);
        EXPECT_EQ(d.writeCdSpeed, 0);
        EXPECT_EQ(d.readDvdSpeed, 0);
        EXPECT_EQ(d.writeDvdSpeed, 0);
        EXPECT_EQ(d.singleEject, 1);
        EXPECT_EQ(d.singleSkipEjectFirst, 1);
        EXPECT_EQ(d.severalErrorMax, 1);
        EXPECT_EQ(d.severalEject, 1);
        // The several-drives skip-first box defaults to 0, while the single-drive one defaults to
        // 1.
        EXPECT_EQ(d.severalSkipEjectFirst, 0) << "not the single-drive mode's default";
        EXPECT_EQ(d.autoloaderErrorMax, 1);
        EXPECT_EQ(d.autoloaderBadDisc, 1);
        EXPECT_TRUE(d.singleDrive.isEmpty());
        EXPECT_TRUE(recorders.inUse.isEmpty());
        EXPECT_EQ(drives::deviceCaptionOf(d.deviceMode, recorders.inUse),
                  QStringLiteral("Single-drive"));
    }
}

TEST_F(DeviceSettingsFileTest, NumbersAreReadFromTheirFirstCharactersAndReplacedOutOfRange) {
    struct Case {
        const char* key;
        const char* value;
        // Selects which DeviceSettings field a case checks, so one loop covers every key.
        int DeviceSettings::*member;
        int expected;
    };
    // dvcType and the flag and error-max keys read one character, and the speeds read two. A value
    // out of range is replaced: 5 as a type gives 0, and an unreadable one such as "-" gives 0
    // too. A write speed past the list gives 1, for example CD 45 or DVD 14, while the same value
    // for a read speed gives 0. A DVD write speed of 13 is the last index, and "35" as an
    // autoloader error max reads as 3.
    const Case cases[] = {
        {"dvcType", "5", &DeviceSettings::deviceMode, 0},
        {"dvcType", "12", &DeviceSettings::deviceMode, 1}, // one character
        {"dvcType", "2", &DeviceSettings::deviceMode, 2},
        {"dvcType", "-", &DeviceSettings::deviceMode, 0},
        {"dvcWriteCD", "45", &DeviceSettings::writeCdSpeed, 1}, // "High", not the default
        {"dvcReadCD", "45", &DeviceSettings::readCdSpeed, 0},
        {"dvcReadCD", "123", &DeviceSettings::readCdSpeed, 12}, // two characters
        {"dvcReadCD", "29", &DeviceSettings::readCdSpeed, 29},
        {"dvcWriteDVD", "14", &DeviceSettings::writeDvdSpeed, 1},
        {"dvcWriteDVD", "13", &DeviceSettings::writeDvdSpeed, 13},
        {"dvcReadDVD", "14", &DeviceSettings::readDvdSpeed, 0},
        {"dvcReadDVD", "-5", &DeviceSettings::readDvdSpeed, -5}, // kept; used as "Max."
        {"dvcReadDVD", "x3", &DeviceSettings::readDvdSpeed, 0},
        {"dvcM_ErrorMax", "0", &DeviceSettings::severalErrorMax, 1},
        {"dvcM_ErrorMax", "7", &DeviceSettings::severalErrorMax, 1},
        {"dvcM_ErrorMax", "5", &DeviceSettings::severalErrorMax, 5},
        {"dvcAL_ErrorMax", "0", &DeviceSettings::autoloaderErrorMax, 1},
        {"dvcAL_ErrorMax", "35", &DeviceSettings::autoloaderErrorMax, 3},
        {"dvcS_Eject", "7", &DeviceSettings::singleEject, 1},
        {"dvcS_Eject", "0", &DeviceSettings::singleEject, 0},
        {"dvcS_SkipEjectFirst", "-1", &DeviceSettings::singleSkipEjectFirst, 0},
        {"dvcM_Eject", "0", &DeviceSettings::severalEject, 0},
        {"dvcM_SkipEjectFirst", "9", &DeviceSettings::severalSkipEjectFirst, 1},
        {"dvcAL_BadDisc", "0", &DeviceSettings::autoloaderBadDisc, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        readFile(QByteArray("[Devices]\n") + c.key + '=' + c.value + '\n');
        EXPECT_EQ(context.devices().*c.member, c.expected);
    }
}

// Only the drive keys of the stored mode count: a single-mode read ignores dvcM_Name1 and
// dvcAL_Name. Names are cut to their first letter ("Exyz" gives E), an empty multi key is skipped,
// and a repeated letter stays twice. The caption adds the letters in parentheses only when there
// are any.
TEST_F(DeviceSettingsFileTest, TheDrivesOfTheModeGiveTheLettersAndTheCaption) {
    struct Case {
        const char* text;
        const char* letters;
        const char* caption;
    };
    const Case cases[] = {
        {"dvcType=0\ndvcS_Name=E\n", "E:", "Single-drive (E:)"},
        {"dvcType=0\ndvcS_Name=Exyz\n", "E:", "Single-drive (E:)"},
        {"dvcType=0\ndvcM_Name1=E\ndvcAL_Name=G\n", "", "Single-drive"},
        {"dvcType=1\ndvcM_Name1=E\ndvcM_Name2=\ndvcM_Name3=F\n", "E:F:", "Multiple-drive (E:F:)"},
        {"dvcType=1\ndvcM_Name2=F\ndvcM_Name5=F\n", "F:F:", "Multiple-drive (F:F:)"},
        {"dvcType=1\ndvcS_Name=E\n", "", "Multiple-drive"},
        {"dvcType=2\ndvcAL_Name=G\n", "G:", "Autoloader (G:)"},
        {"dvcType=2\n", "", "Autoloader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        readFile(QByteArray("[Devices]\n") + c.text);
        EXPECT_EQ(recorders.inUse.drives(), QString::fromLatin1(c.letters));
        EXPECT_EQ(drives::deviceCaptionOf(context.devices().deviceMode, recorders.inUse),
                  QString::fromLatin1(c.caption));
    }
}

TEST_F(DeviceSettingsFileTest, TheConfiguredRecordersKeepTheSettingsOrderAndTheirNames) {
    // The recorders keep the order of the key numbers, and a name stored after its letter is kept
    // whole.
    readFile("[Devices]\ndvcType=1\ndvcM_Name1=G: VNDR BURNER G\ndvcM_Name3=E: VNDR BURNER E\n"
             "dvcM_Name4=F\n");
    EXPECT_EQ(recorders.inUse.entries(),
              (QStringList{"G: VNDR BURNER G", "E: VNDR BURNER E", "F: "}));
}

TEST_F(DeviceSettingsFileTest, ASaveWritesEveryKeyInItsOrderAndReadsBackTheSame) {
    DeviceSettings s;
    s.deviceMode = 1;
    s.readCdSpeed = 5;
    s.readDvdSpeed = 6;
    s.writeCdSpeed = 7;
    s.writeDvdSpeed = 8;
    s.singleDrive = QStringLiteral("E");
    s.singleEject = 0;
    s.severalDrives = {QStringLiteral("E"), QString(), QStringLiteral("F"), QString(), QString()};
    s.severalErrorMax = 3;
    s.severalSkipEjectFirst = 1;
    s.autoloaderDrive = QStringLiteral("G");
    s.autoloaderErrorMax = 5;
    s.autoloaderBadDisc = 0;
    s.autoloaderCommands = {QStringLiteral("load %1"), QString(), QString(), QString(),
                            QStringLiteral(" spaced ")};
    // The file does not exist yet, so the keys go into an empty IniFile, and the later save
    // creates the file.
    core::IniFile ini = core::IniFile::load(file());
    drives::writeDeviceSettingsFile(ini, s);
    ASSERT_TRUE(ini.save(file()));

    QFile in(file());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QStringList keys;
    // Only key lines contain '=', so the [Devices] header drops out and the list holds each key in
    // file order.
    for (const QByteArray& line : in.readAll().split('\n'))
        if (line.contains('='))
            keys << QString::fromLatin1(line.left(line.indexOf('=')));
    EXPECT_EQ(keys, (QStringList{"dvcType",        "dvcReadCD",           "dvcReadDVD",
                                 "dvcWriteCD",     "dvcWriteDVD",         "dvcS_Name",
                                 "dvcS_Eject",     "dvcS_SkipEjectFirst", "dvcM_Name1",
                                 "dvcM_Name2",     "dvcM_Name3",          "dvcM_Name4",
                                 "dvcM_Name5",     "dvcM_Eject",          "dvcM_SkipEjectFirst",
                                 "dvcM_ErrorMax",  "dvcAL_Name",          "dvcAL_ErrorMax",
                                 "dvcAL_BadDisc",  "dvcAL_Command0",      "dvcAL_Command1",
                                 "dvcAL_Command2", "dvcAL_Command3",      "dvcAL_Command4"}));

    core::setContextPath(context, &core::ProgramPaths::settingsFile, file());
    drives::readDeviceSettings(context, recorders);
    const DeviceSettings& r = context.devices();
    EXPECT_EQ(r.deviceMode, 1);
    EXPECT_EQ(r.readCdSpeed, 5);
    EXPECT_EQ(r.readDvdSpeed, 6);
    EXPECT_EQ(r.writeCdSpeed, 7);
    EXPECT_EQ(r.writeDvdSpeed, 8);
    EXPECT_EQ(r.singleDrive, QStringLiteral("E"));
    EXPECT_EQ(r.singleEject, 0);
    EXPECT_EQ(r.severalDrives, s.severalDrives);
    EXPECT_EQ(r.severalErrorMax, 3);
    EXPECT_EQ(r.severalSkipEjectFirst, 1);
    EXPECT_EQ(r.autoloaderDrive, QStringLiteral("G"));
    EXPECT_EQ(r.autoloaderErrorMax, 5);
    EXPECT_EQ(r.autoloaderBadDisc, 0);
    // The leading and trailing spaces of " spaced " survive the write and the read.
    EXPECT_EQ(r.autoloaderCommands, s.autoloaderCommands) << "command lines are kept as typed";
    EXPECT_EQ(recorders.inUse.drives(), QStringLiteral("E:F:"));
}

TEST_F(DeviceSettingsFileTest, ACommandLineTheFileCannotHoldLeavesItsKeyAsItWas) {
    readFile("[Devices]\ndvcAL_Command1=eject\n");
    DeviceSettings s = context.devices();
    // A line break cannot be held in one value of the settings file.
    s.autoloaderCommands[1] = QStringLiteral("two\nlines");
    s.deviceMode = 2;
    core::IniFile ini = core::IniFile::load(file());
    drives::writeDeviceSettingsFile(ini, s);
    ASSERT_TRUE(ini.save(file()));
    drives::readDeviceSettings(context, recorders);
    // The refused command leaves its key with the earlier "eject", which the read then returns.
    EXPECT_EQ(context.devices().autoloaderCommands[1], QStringLiteral("eject"));
    EXPECT_EQ(context.devices().deviceMode, 2) << "the other keys are written";
}

} // namespace
