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

class DeviceSettingsFileTest : public ::testing::Test {
protected:
    QString file() const { return QString::fromStdString((dir / "VORKAN2.dat").string()); }

    // Writes `text` as the whole settings file and reads it as the program does.
    void readFile(const QByteArray& text) {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        core::SetContextPath(context, &core::ProgramPaths::settingsFile, file());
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
        recorders.inUse = {u'Q'};
        readFile(text);
        const DeviceSettings& d = context.devices();
        EXPECT_EQ(d.dvcType, 0);
        EXPECT_EQ(d.dvcReadCD, 0);
        EXPECT_EQ(d.dvcWriteCD, 0);
        EXPECT_EQ(d.dvcReadDVD, 0);
        EXPECT_EQ(d.dvcWriteDVD, 0);
        EXPECT_EQ(d.dvcS_Eject, 1);
        EXPECT_EQ(d.dvcS_SkipEjectFirst, 1);
        EXPECT_EQ(d.dvcM_ErrorMax, 1);
        EXPECT_EQ(d.dvcM_Eject, 1);
        EXPECT_EQ(d.dvcM_SkipEjectFirst, 0) << "not the single-drive mode's default";
        EXPECT_EQ(d.dvcAL_ErrorMax, 1);
        EXPECT_EQ(d.dvcAL_BadDisc, 1);
        EXPECT_TRUE(d.dvcS_Name.isEmpty());
        EXPECT_TRUE(recorders.inUse.isEmpty());
        EXPECT_EQ(drives::DeviceCaptionOf(d.dvcType, recorders.inUse),
                  QStringLiteral("Single-drive"));
    }
}

TEST_F(DeviceSettingsFileTest, NumbersAreReadFromTheirFirstCharactersAndReplacedOutOfRange) {
    struct Case {
        const char* key;
        const char* value;
        int DeviceSettings::*member;
        int expected;
    };
    const Case cases[] = {
        {"dvcType", "5", &DeviceSettings::dvcType, 0},
        {"dvcType", "12", &DeviceSettings::dvcType, 1}, // one character
        {"dvcType", "2", &DeviceSettings::dvcType, 2},
        {"dvcType", "-", &DeviceSettings::dvcType, 0},
        {"dvcWriteCD", "45", &DeviceSettings::dvcWriteCD, 1}, // "High", not the default
        {"dvcReadCD", "45", &DeviceSettings::dvcReadCD, 0},
        {"dvcReadCD", "123", &DeviceSettings::dvcReadCD, 12}, // two characters
        {"dvcReadCD", "29", &DeviceSettings::dvcReadCD, 29},
        {"dvcWriteDVD", "14", &DeviceSettings::dvcWriteDVD, 1},
        {"dvcWriteDVD", "13", &DeviceSettings::dvcWriteDVD, 13},
        {"dvcReadDVD", "14", &DeviceSettings::dvcReadDVD, 0},
        {"dvcReadDVD", "-5", &DeviceSettings::dvcReadDVD, -5}, // kept; used as "Max."
        {"dvcReadDVD", "x3", &DeviceSettings::dvcReadDVD, 0},
        {"dvcM_ErrorMax", "0", &DeviceSettings::dvcM_ErrorMax, 1},
        {"dvcM_ErrorMax", "7", &DeviceSettings::dvcM_ErrorMax, 1},
        {"dvcM_ErrorMax", "5", &DeviceSettings::dvcM_ErrorMax, 5},
        {"dvcAL_ErrorMax", "0", &DeviceSettings::dvcAL_ErrorMax, 1},
        {"dvcAL_ErrorMax", "35", &DeviceSettings::dvcAL_ErrorMax, 3},
        {"dvcS_Eject", "7", &DeviceSettings::dvcS_Eject, 1},
        {"dvcS_Eject", "0", &DeviceSettings::dvcS_Eject, 0},
        {"dvcS_SkipEjectFirst", "-1", &DeviceSettings::dvcS_SkipEjectFirst, 0},
        {"dvcM_Eject", "0", &DeviceSettings::dvcM_Eject, 0},
        {"dvcM_SkipEjectFirst", "9", &DeviceSettings::dvcM_SkipEjectFirst, 1},
        {"dvcAL_BadDisc", "0", &DeviceSettings::dvcAL_BadDisc, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        readFile(QByteArray("[Devices]\n") + c.key + '=' + c.value + '\n');
        EXPECT_EQ(context.devices().*c.member, c.expected);
    }
}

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
        EXPECT_EQ(drives::DeviceCaptionOf(context.devices().dvcType, recorders.inUse),
                  QString::fromLatin1(c.caption));
    }
}

TEST_F(DeviceSettingsFileTest, TheConfiguredRecordersKeepTheSettingsOrderAndTheirNames) {
    readFile("[Devices]\ndvcType=1\ndvcM_Name1=G: VNDR BURNER G\ndvcM_Name3=E: VNDR BURNER E\n"
             "dvcM_Name4=F\n");
    EXPECT_EQ(recorders.inUse.entries(),
              (QStringList{"G: VNDR BURNER G", "E: VNDR BURNER E", "F: "}));
}

TEST_F(DeviceSettingsFileTest, ASaveWritesEveryKeyInItsOrderAndReadsBackTheSame) {
    DeviceSettings s;
    s.dvcType = 1;
    s.dvcReadCD = 5;
    s.dvcReadDVD = 6;
    s.dvcWriteCD = 7;
    s.dvcWriteDVD = 8;
    s.dvcS_Name = QStringLiteral("E");
    s.dvcS_Eject = 0;
    s.dvcM_Name = {QStringLiteral("E"), QString(), QStringLiteral("F"), QString(), QString()};
    s.dvcM_ErrorMax = 3;
    s.dvcM_SkipEjectFirst = 1;
    s.dvcAL_Name = QStringLiteral("G");
    s.dvcAL_ErrorMax = 5;
    s.dvcAL_BadDisc = 0;
    s.dvcAL_Command = {QStringLiteral("load %1"), QString(), QString(), QString(),
                       QStringLiteral(" spaced ")};
    core::IniFile ini = core::IniFile::load(file());
    drives::WriteDeviceSettings(ini, s);
    ASSERT_TRUE(ini.save(file()));

    QFile in(file());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QStringList keys;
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

    core::SetContextPath(context, &core::ProgramPaths::settingsFile, file());
    drives::readDeviceSettings(context, recorders);
    const DeviceSettings& r = context.devices();
    EXPECT_EQ(r.dvcType, 1);
    EXPECT_EQ(r.dvcReadCD, 5);
    EXPECT_EQ(r.dvcReadDVD, 6);
    EXPECT_EQ(r.dvcWriteCD, 7);
    EXPECT_EQ(r.dvcWriteDVD, 8);
    EXPECT_EQ(r.dvcS_Name, QStringLiteral("E"));
    EXPECT_EQ(r.dvcS_Eject, 0);
    EXPECT_EQ(r.dvcM_Name, s.dvcM_Name);
    EXPECT_EQ(r.dvcM_ErrorMax, 3);
    EXPECT_EQ(r.dvcM_SkipEjectFirst, 1);
    EXPECT_EQ(r.dvcAL_Name, QStringLiteral("G"));
    EXPECT_EQ(r.dvcAL_ErrorMax, 5);
    EXPECT_EQ(r.dvcAL_BadDisc, 0);
    EXPECT_EQ(r.dvcAL_Command, s.dvcAL_Command) << "command lines are kept as typed";
    EXPECT_EQ(recorders.inUse.drives(), QStringLiteral("E:F:"));
}

TEST_F(DeviceSettingsFileTest, ACommandLineTheFileCannotHoldLeavesItsKeyAsItWas) {
    readFile("[Devices]\ndvcAL_Command1=eject\n");
    DeviceSettings s = context.devices();
    s.dvcAL_Command[1] = QStringLiteral("two\nlines");
    s.dvcType = 2;
    core::IniFile ini = core::IniFile::load(file());
    drives::WriteDeviceSettings(ini, s);
    ASSERT_TRUE(ini.save(file()));
    drives::readDeviceSettings(context, recorders);
    EXPECT_EQ(context.devices().dvcAL_Command[1], QStringLiteral("eject"));
    EXPECT_EQ(context.devices().dvcType, 2) << "the other keys are written";
}

} // namespace
