#include "core/WorkFolders.h"
#include "core/AppState.h"
#include "core/ProgramPaths.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using core::AppState;
using core::Program;

class WorkFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("data")));
        main.DataFolder = home.filePath(QStringLiteral("data"));
        kit.DataFolder = main.DataFolder;
    }
    void makeFile(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A cache folder that cannot be made: a file stands where it would go.
    void blockCache() { makeFile(home.filePath(QStringLiteral("cache"))); }

    QTemporaryDir home;
    core::ScopedEnvironment cache{"XDG_CACHE_HOME",
                                  home.filePath(QStringLiteral("cache")).toUtf8()};
    AppState main{Program::Main};
    AppState kit{Program::RestoreKit};
};

TEST_F(WorkFoldersTest, TheWorkFolderIsPrivatePerProgram) {
    EXPECT_EQ(core::GetTempFolder(Program::Main),
              home.filePath(QStringLiteral("cache/VORKAN2/work") + QLatin1Char('/')));
    EXPECT_EQ(core::GetTempFolder(Program::RestoreKit),
              home.filePath(QStringLiteral("cache/Mendloft/work") + QLatin1Char('/')));

    // Loose permissions on our own folder are tightened.
    const QByteArray work = QFile::encodeName(home.filePath(QStringLiteral("cache/VORKAN2/work")));
    ASSERT_EQ(::chmod(work.constData(), 0777), 0);
    EXPECT_FALSE(core::GetTempFolder(Program::Main).isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(work.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(WorkFoldersTest, ALinkInPlaceOfTheWorkFolderIsNotFollowed) {
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("cache/VORKAN2")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("elsewhere")));
    ASSERT_EQ(
        ::symlink(
            QFile::encodeName(home.filePath(QStringLiteral("elsewhere"))).constData(),
            QFile::encodeName(home.filePath(QStringLiteral("cache/VORKAN2/work"))).constData()),
        0);
    EXPECT_EQ(core::GetTempFolder(Program::Main), QString());
    core::SetWorkFolder(main);
    EXPECT_EQ(main.TempFolder, main.DataFolder + QStringLiteral("/TEMP/"));
}

TEST_F(WorkFoldersTest, WithoutAWorkFolderTheDataFoldersTempIsMadeAndUsed) {
    blockCache();
    core::SetWorkFolder(main);
    EXPECT_EQ(main.TempFolder, main.DataFolder + QStringLiteral("/TEMP/"));
    EXPECT_TRUE(QFileInfo(main.DataFolder + QStringLiteral("/TEMP")).isDir());
}

TEST_F(WorkFoldersTest, WhenTempCannotBeMadeTheDataFolderIsTheWorkFolder) {
    blockCache();
    makeFile(main.DataFolder + QStringLiteral("/TEMP"));
    core::SetWorkFolder(main);
    EXPECT_EQ(main.TempFolder, main.DataFolder + u'/');
}

TEST_F(WorkFoldersTest, TheRestoreKitOnlyTakesAnExistingTemp) {
    blockCache();
    core::SetWorkFolder(kit);
    EXPECT_EQ(kit.TempFolder, kit.DataFolder + u'/');
    EXPECT_FALSE(QFileInfo::exists(kit.DataFolder + QStringLiteral("/TEMP")));

    ASSERT_TRUE(QDir(kit.DataFolder).mkdir(QStringLiteral("TEMP")));
    core::SetWorkFolder(kit);
    EXPECT_EQ(kit.TempFolder, kit.DataFolder + QStringLiteral("/TEMP/"));
}

TEST_F(WorkFoldersTest, DummyFileIsMadeEmptyAndNeverThroughALink) {
    const QString dummy = core::CreateDummyFile(main);
    EXPECT_EQ(dummy, main.DataFolder + QStringLiteral("/TMP/Dummy"));
    {
        QFile file(dummy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left over");
    }
    core::CreateDummyFile(main);
    EXPECT_EQ(QFileInfo(dummy).size(), 0);

    QFile::remove(dummy);
    const QString target = home.filePath(QStringLiteral("precious"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    ASSERT_EQ(
        ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dummy).constData()), 0);
    core::CreateDummyFile(main);
    EXPECT_EQ(QFileInfo(target).size(), 7);
}

TEST(ProgramPaths, DataFolderAndFilesPerProgram) {
    QTemporaryDir home;
    core::ScopedEnvironment data{"XDG_DATA_HOME", home.filePath(QStringLiteral("share")).toUtf8()};
    AppState main(Program::Main);
    core::SetProgramPaths(main, home.filePath(QStringLiteral("build/bin")));
    EXPECT_EQ(main.AppTitle, QStringLiteral("Hoardwell to DVD 2.0"));
    EXPECT_EQ(main.DataFolder, home.filePath(QStringLiteral("share/VORKAN2")));
    EXPECT_EQ(main.SettingsFile, main.DataFolder + QStringLiteral("/VORKAN2.dat"));
    EXPECT_EQ(main.DiscLogFile, main.DataFolder + QStringLiteral("/DiscLog.dat"));
    EXPECT_EQ(main.RecentBackupFile, main.DataFolder + QStringLiteral("/RecentBackup.dat"));
    EXPECT_EQ(main.HelpFile, home.filePath(QStringLiteral("build/bin/help/Contents.htm")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(main.DataFolder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    AppState kit(Program::RestoreKit);
    core::SetProgramPaths(kit, home.filePath(QStringLiteral("build/bin")));
    EXPECT_EQ(kit.AppTitle, QStringLiteral("Mendloft - Hoardwell to DVD"));
    EXPECT_EQ(kit.SettingsFile, home.filePath(QStringLiteral("share/Mendloft/Mendloft.dat")));
    EXPECT_TRUE(kit.HelpFile.isEmpty() && kit.DiscLogFile.isEmpty() &&
                kit.RecentBackupFile.isEmpty());
}

TEST(ProgramPaths, ResourcesComeFromTheInstallTreeElseBesideTheExecutable) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/bin")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("build/bin")));
    EXPECT_EQ(core::ResolveResourceFolder(root.filePath(QStringLiteral("build/bin"))),
              root.filePath(QStringLiteral("build/bin")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/share/vorkan2")));
    EXPECT_EQ(core::ResolveResourceFolder(root.filePath(QStringLiteral("usr/bin"))),
              root.filePath(QStringLiteral("usr/share/vorkan2")));
}

} // namespace
