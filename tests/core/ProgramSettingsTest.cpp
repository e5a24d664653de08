/*
 * Drives the settings reader and writer through a file in a temporary data folder. The fixture
 * points the context's data folder and settings file there and redirects the cache home. Each test
 * then stores raw text, reads it through IniFile and readProgramSettings or through readInitData
 * and saveInitData, and compares fields or the written bytes. The tests pin the defaults, the
 * fixed replacement for each out-of-range number, the yes/no rule, the key order on save, that
 * foreign keys survive a save, and how the work folder is created.
 */
#include "core/settings/ProgramSettings.h"
#include "core/program/InitData.h"
#include "core/settings/IniFile.h"
#include "core/settings/WindowPlacement.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedEnvironment.h"
#include "core/testing/TestProgramState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using core::IniFile;
using core::ProgramSettings;
using core::TestProgramState;

class ProgramSettingsTest : public ::testing::Test {
protected:
    // The settings file path is built from dataFolder(), so the data folder must be set first.
    void SetUp() override {
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("data")));
        core::setContextPath(state.context, &core::ProgramPaths::dataFolder,
                             home.filePath(QStringLiteral("data")));
        core::setContextPath(state.context, &core::ProgramPaths::settingsFile,
                             state.context.dataFolder() + QStringLiteral("/VORKAN2.dat"));
    }
    void store(const QByteArray& content) {
        QFile file(state.context.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A file that cannot be opened gives an empty array, the same result as an empty file.
    QByteArray stored() {
        QFile file(state.context.settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    ProgramSettings readStored() {
        return core::readProgramSettings(IniFile::load(state.context.settingsFile()));
    }

    // Members are built in declaration order: home before cache, whose value is a path inside
    // home, and cache before state, so state is made after the variable is set and destroyed
    // before it is restored.
    QTemporaryDir home;
    core::ScopedEnvironment cache{"XDG_CACHE_HOME",
                                  home.filePath(QStringLiteral("cache")).toUtf8()};
    TestProgramState state;
};

TEST_F(ProgramSettingsTest, AFileWithoutTheSectionsReadsAsTheDefaults) {
    // One pass with an empty file and one with a file holding only another section; both must read
    // as the defaults.
    for (const QByteArray& content : {QByteArray(), QByteArray("[MainWin]\nState=0\n")}) {
        store(content);
        const ProgramSettings s = readStored();
        EXPECT_TRUE(s.PlaySound);
        EXPECT_FALSE(s.SystemTray);
        EXPECT_FALSE(s.Finalize);
        EXPECT_FALSE(s.AutoErase);
        EXPECT_TRUE(s.SkipError);
        EXPECT_FALSE(s.SplitFile);
        EXPECT_TRUE(s.ExcludeTopFolder);
        EXPECT_TRUE(s.ExcludeEmptyFolder);
        EXPECT_EQ(s.FileSystem, 0);
        EXPECT_EQ(s.SplitSize, 2);
        EXPECT_EQ(s.SplitSize2, 5);
        EXPECT_TRUE(s.skipSystem);
        EXPECT_TRUE(s.skipOpen);
        EXPECT_EQ(s.Default, 1);
        EXPECT_EQ(s.ArchivePassword, QStringLiteral("QX5RTM"));
        EXPECT_EQ(s.ConflictingServiceUnit, QString());
    }
    // With no file at all the reader still falls back, shown here by SplitSize2.
    QFile::remove(state.context.settingsFile());
    EXPECT_EQ(readStored().SplitSize2, 5);
}

TEST_F(ProgramSettingsTest, ASettingsFileThatCannotBeReadGivesTheDefaultsAndIsNotReplaced) {
    // Not "" and 0, which would turn the restore's replace mode into "Replace ALL" and
    // give the backup index an empty password.
    ASSERT_TRUE(QDir().mkdir(state.context.settingsFile()));
    // The settings path is now a folder, so opening it fails both for this read and for the later
    // save.
    readInitData(state.context);
    const ProgramSettings& s = state.context.settings();
    EXPECT_TRUE(s.PlaySound);
    EXPECT_TRUE(s.SkipError);
    EXPECT_TRUE(s.ExcludeTopFolder);
    EXPECT_TRUE(s.ExcludeEmptyFolder);
    EXPECT_EQ(s.SplitSize, 2);
    EXPECT_EQ(s.SplitSize2, 5);
    EXPECT_TRUE(s.skipSystem);
    EXPECT_TRUE(s.skipOpen);
    EXPECT_EQ(s.Default, 1);
    // The password is read from the file path on its own, apart from the settings copy, and falls
    // back to the same default.
    EXPECT_EQ(core::readArchivePassword(state.context.settingsFile()), QStringLiteral("QX5RTM"));

    // The save must leave the folder in place rather than replace it with a file.
    saveInitData(state.context, core::WindowPlacement{});
    EXPECT_TRUE(QFileInfo(state.context.settingsFile()).isDir());
}

// Each case stores one key and checks the field through a member pointer. The cases mark the
// ranges: SplitSize keeps 0 and 12 but turns 13 and negatives into 2, SplitSize2 keeps 14 but
// turns 15 and -3 into 5, Default keeps 0 and 3 but turns 4 into 1, and FileSystem keeps 1 but
// turns 7 into 0.
TEST_F(ProgramSettingsTest, OutOfRangeValuesGetTheirFixedReplacements) {
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        int ProgramSettings::*member;
        int expected;
    } cases[] = {
        {"Backup", "FileSystem", "7", &ProgramSettings::FileSystem, 0},
        {"Backup", "FileSystem", "1", &ProgramSettings::FileSystem, 1},
        {"Backup", "FileSystem", "-", &ProgramSettings::FileSystem, 0},
        {"Backup", "SplitSize", "13", &ProgramSettings::SplitSize, 2},
        {"Backup", "SplitSize", "12", &ProgramSettings::SplitSize, 12},
        {"Backup", "SplitSize", "123", &ProgramSettings::SplitSize, 12}, // two characters
        {"Backup", "SplitSize", "-9", &ProgramSettings::SplitSize, 2},
        {"Backup", "SplitSize", "-1", &ProgramSettings::SplitSize, 2},
        {"Backup", "SplitSize", "0", &ProgramSettings::SplitSize, 0},
        {"Backup", "SplitSize2", "15", &ProgramSettings::SplitSize2, 5},
        {"Backup", "SplitSize2", "14", &ProgramSettings::SplitSize2, 14},
        {"Backup", "SplitSize2", "-3", &ProgramSettings::SplitSize2, 5},
        {"Backup", "SplitSize2", "x", &ProgramSettings::SplitSize2, 0},
        {"Restore", "Default", "4", &ProgramSettings::Default, 1},
        {"Restore", "Default", "3", &ProgramSettings::Default, 3},
        {"Restore", "Default", "0", &ProgramSettings::Default, 0},
    };
    for (const Case& c : cases) {
        store(QByteArray("[") + c.section + "]\n" + c.key + "=" + c.stored + "\n");
        // For "123" only two characters are read, giving 12, which is in range; unparsable text
        // such as "x" or "-" reads as 0 and, being in range, is kept rather than replaced.
        EXPECT_EQ(readStored().*(c.member), c.expected) << c.key << "=" << c.stored;
    }
}

TEST_F(ProgramSettingsTest, YesNoKeysAreYesOnlyWhenTheirFirstCharacterIsOne) {
    // Only a leading '1' counts, so "10" is yes while "-1", "x1" and "2" are no.
    const std::pair<const char*, bool> cases[] = {{"1", true},   {"10", true},  {"0", false},
                                                  {"-1", false}, {"x1", false}, {"2", false}};
    for (const auto& [text, expected] : cases) {
        store(QByteArray("[Action]\nPlaySound=") + text + "\nSystemTray=" + text + "\n");
        const ProgramSettings s = readStored();
        EXPECT_EQ(s.PlaySound, expected) << text;
        EXPECT_EQ(s.SystemTray, expected) << text;
    }
}

// Starting from an empty file, every key is written with its value in a fixed section and key
// order, with a blank line between sections.
TEST_F(ProgramSettingsTest, SaveWritesEveryKeyInItsOrder) {
    store(QByteArray());
    readInitData(state.context);
    // SystemTray is the only value changed from the defaults, so its written "1" proves the edited
    // settings are what gets saved; Top=240.5 shows fractions are kept.
    state.context.editSettings().SystemTray = true;
    core::WindowPlacement placement;
    placement.state = 0;
    placement.left = 120;
    placement.top = 240.5;
    placement.width = 13000;
    placement.height = 9600;
    saveInitData(state.context, placement);
    EXPECT_EQ(stored(), QByteArray("[Action]\n"
                                   "PlaySound=1\n"
                                   "SystemTray=1\n"
                                   "\n"
                                   "[Backup]\n"
                                   "Finalize=0\n"
                                   "SplitFile=0\n"
                                   "AutoErase=0\n"
                                   "ExcludeTopFolder=1\n"
                                   "ExcludeEmptyFolder=1\n"
                                   "SplitSize=2\n"
                                   "SplitSize2=5\n"
                                   "SkipError=1\n"
                                   "FileSystem=0\n"
                                   "\n"
                                   "[Restore]\n"
                                   "Default=1\n"
                                   "SkipSystem=1\n"
                                   "SkipOpen=1\n"
                                   "\n"
                                   "[MainWin]\n"
                                   "State=0\n"
                                   "Left=120\n"
                                   "Top=240.5\n"
                                   "Width=13000\n"
                                   "Height=9600\n"));
}

TEST_F(ProgramSettingsTest, RoundTripThroughSaveWritesReplacedValuesBack) {
    // Out-of-range values are mixed with keys the settings never read and with a stored password.
    store("[Backup]\nSplitSize=13\nSplitSize2=-4\nFileSystem=9\nJobPath=/home/u/jobs\n"
          "ConflictingServiceUnit=burner-indexer.service\n"
          "[Restore]\nDefault=7\nSkipOpen=0\nArchivePassword=Secret9\n");
    readInitData(state.context);
    const ProgramSettings first = state.context.settings();
    EXPECT_EQ(first.ArchivePassword, QStringLiteral("Secret9"));
    EXPECT_EQ(first.ConflictingServiceUnit, QStringLiteral("burner-indexer.service"));
    // The save writes the replaced values (13 becomes 2, -4 becomes 5, 9 becomes 0, 7 becomes 1)
    // and carries the JobPath line over.
    saveInitData(state.context, core::WindowPlacement{});

    const QByteArray saved = stored();
    EXPECT_TRUE(saved.contains("SplitSize=2\n"));
    EXPECT_TRUE(saved.contains("SplitSize2=5\n"));
    EXPECT_TRUE(saved.contains("FileSystem=0\n"));
    EXPECT_TRUE(saved.contains("Default=1\n"));
    EXPECT_TRUE(saved.contains("JobPath=/home/u/jobs\n")) << "keys of other owners stay";
    EXPECT_TRUE(saved.contains("ArchivePassword=Secret9\n"));
    // An existing password line is rewritten in place, not written a second time.
    EXPECT_EQ(saved.count("ArchivePassword"), 1);

    // A fresh state on the same paths must read the saved file to the same values, so a second
    // read replaces nothing more.
    TestProgramState again;
    core::setContextPath(again.context, &core::ProgramPaths::dataFolder,
                         state.context.dataFolder());
    core::setContextPath(again.context, &core::ProgramPaths::settingsFile,
                         state.context.settingsFile());
    readInitData(again.context);
    const ProgramSettings second = again.context.settings();
    EXPECT_EQ(second.SplitSize, first.SplitSize);
    EXPECT_EQ(second.SplitSize2, first.SplitSize2);
    EXPECT_EQ(second.Default, first.Default);
    EXPECT_EQ(second.skipOpen, first.skipOpen);
    EXPECT_EQ(second.PlaySound, first.PlaySound);
    EXPECT_EQ(second.ArchivePassword, first.ArchivePassword);
}

TEST_F(ProgramSettingsTest, TheDefaultArchivePasswordIsNeverWrittenToTheFile) {
    store(QByteArray());
    readInitData(state.context);
    saveInitData(state.context, core::WindowPlacement{});
    // The default password is only a fallback: the file gets no such key, yet reading still yields
    // the default.
    EXPECT_FALSE(stored().contains("ArchivePassword"));
    EXPECT_EQ(core::readArchivePassword(state.context.settingsFile()), QStringLiteral("QX5RTM"));
}

// Left=123456 reads back as 12345 and a negative Top is kept; absent Width and Height read as
// 12000 and 9000, and an empty file gives state 2.
TEST_F(ProgramSettingsTest, PlacementIsReadUnclamped) {
    store("[MainWin]\nState=1\nLeft=123456\nTop=-20\n");
    const core::WindowPlacement p =
        core::readWindowPlacement(IniFile::load(state.context.settingsFile()));
    EXPECT_EQ(p.state, 1);
    EXPECT_EQ(p.left, 12345);
    EXPECT_EQ(p.top, -20);
    EXPECT_EQ(p.width, 12000);
    EXPECT_EQ(p.height, 9000);
    store(QByteArray());
    EXPECT_EQ(core::readWindowPlacement(IniFile::load(state.context.settingsFile())).state, 2);
}

TEST_F(ProgramSettingsTest, ReadingFixesThePrivateWorkFolderAndTheSubfolders) {
    readInitData(state.context);
    // The work folder lies under the redirected cache home and its path ends in a separator.
    EXPECT_EQ(state.context.tempFolder(),
              home.filePath(QStringLiteral("cache/VORKAN2/work") + QLatin1Char('/')));
    // lstat looks at the path itself, so a symbolic link in its place would report other mode bits
    // and fail the 0700 check.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(state.context.tempFolder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo(state.context.dataFolder() + QStringLiteral("/TMP")).isDir());
    EXPECT_TRUE(QFileInfo(state.context.dataFolder() + QStringLiteral("/LOG")).isDir());
}

// The option lists have fixed sizes and positions: 13 file sizes with "20 MB" third, and 15
// remaining-space choices with "10 MB" sixth.
TEST(FileSizeLists, HoldTheChoicesOfTheJobOptions) {
    EXPECT_EQ(core::fileSizeChoices().size(), 13);
    EXPECT_EQ(core::fileSizeChoices().at(2), QStringLiteral("20 MB"));
    EXPECT_EQ(core::remainingSpaceChoices().size(), 15);
    EXPECT_EQ(core::remainingSpaceChoices().at(5), QStringLiteral("10 MB"));
}

} // namespace
