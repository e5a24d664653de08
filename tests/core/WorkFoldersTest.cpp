/*
 * Tests how each program picks its work folder and its data, settings and help paths. Every test
 * gets a fresh temporary home, with XDG_CACHE_HOME pointing to its cache folder, and both program
 * contexts share home/data as their data folder. The work folder is expected under the cache
 * folder when that can be made as a private folder of our own. If not, the data folder's TEMP is
 * used, and failing that, the data folder itself. The restore kit never makes TEMP itself. The
 * dummy file and resource folder tests share the same temporary-home setup.
 */
#include "core/program/WorkFolders.h"
#include "core/program/ProgramPaths.h"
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
#include <unistd.h>

namespace {

using core::Program;
using core::TestProgramState;

// Fixture with one context per program; both see the same data folder, so their fallbacks land in
// the same place.
class WorkFoldersTest : public ::testing::Test {
protected:
    // The data folder is made before any test runs, so the TEMP fallbacks only depend on what each
    // test blocks.
    void SetUp() override {
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("data")));
        core::setContextPath(main.context, &core::ProgramPaths::dataFolder,
                             home.filePath(QStringLiteral("data")));
        // The kit takes the main context's data folder, read back after it was set, rather than a
        // path of its own.
        core::setContextPath(kit.context, &core::ProgramPaths::dataFolder,
                             main.context.dataFolder());
    }
    // Opening for writing makes an empty file or truncates one. An ASSERT here only ends this
    // helper, not the calling test.
    void makeFile(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A cache folder that cannot be made: a file stands where it would go.
    void blockCache() { makeFile(home.filePath(QStringLiteral("cache"))); }

    // Declared before `cache`, whose initializer calls home.filePath; members are built in
    // declaration order, so swapping the two would use `home` before it exists.
    QTemporaryDir home;
    // The cache folder lies inside the temporary home, so tests can block it (blockCache) and
    // predict the work folder paths.
    core::ScopedEnvironment cache{"XDG_CACHE_HOME",
                                  home.filePath(QStringLiteral("cache")).toUtf8()};
    TestProgramState main{Program::Main};
    TestProgramState kit{Program::RestoreKit};
};

// Work folder names come from the program: cache/VORKAN2/work/ for Main and cache/Mendloft/work/
// for the restore kit, each with a trailing slash.
TEST_F(WorkFoldersTest, TheWorkFolderIsPrivatePerProgram) {
    EXPECT_EQ(core::getTempFolder(Program::Main),
              home.filePath(QStringLiteral("cache/VORKAN2/work") + QLatin1Char('/')));
    EXPECT_EQ(core::getTempFolder(Program::RestoreKit),
              home.filePath(QStringLiteral("cache/Mendloft/work") + QLatin1Char('/')));

    // Loose permissions on our own folder are tightened.
    const QByteArray work = QFile::encodeName(home.filePath(QStringLiteral("cache/VORKAN2/work")));
    // The first call above made the folder; loosening it to 0777 means the next call must tighten
    // it again.
    ASSERT_EQ(::chmod(work.constData(), 0777), 0);
    EXPECT_FALSE(core::getTempFolder(Program::Main).isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(work.constData(), &st), 0);
    // Masking with 0777 keeps only the permission bits, so a folder of rwx for the owner alone
    // reads 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A symlink stands where the work folder would be: the cache route yields an empty string and
// setWorkFolder falls back to the data folder's TEMP.
TEST_F(WorkFoldersTest, ALinkInPlaceOfTheWorkFolderIsNotFollowed) {
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("cache/VORKAN2")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("elsewhere")));
    ASSERT_EQ(
        ::symlink(
            QFile::encodeName(home.filePath(QStringLiteral("elsewhere"))).constData(),
            QFile::encodeName(home.filePath(QStringLiteral("cache/VORKAN2/work"))).constData()),
        0);
    EXPECT_EQ(core::getTempFolder(Program::Main), QString());
    core::setWorkFolder(main.context);
    EXPECT_EQ(main.context.tempFolder(), main.context.dataFolder() + QStringLiteral("/TEMP/"));
}

// With a file where the cache folder would go, no work folder can be made there, so TEMP under the
// data folder is created and used.
TEST_F(WorkFoldersTest, WithoutAWorkFolderTheDataFoldersTempIsMadeAndUsed) {
    blockCache();
    core::setWorkFolder(main.context);
    EXPECT_EQ(main.context.tempFolder(), main.context.dataFolder() + QStringLiteral("/TEMP/"));
    EXPECT_TRUE(QFileInfo(main.context.dataFolder() + QStringLiteral("/TEMP")).isDir());
}

// Both the cache and TEMP are blocked by files, so the data folder itself, with a trailing slash,
// becomes the work folder.
TEST_F(WorkFoldersTest, WhenTempCannotBeMadeTheDataFolderIsTheWorkFolder) {
    blockCache();
    makeFile(main.context.dataFolder() + QStringLiteral("/TEMP"));
    core::setWorkFolder(main.context);
    EXPECT_EQ(main.context.tempFolder(), main.context.dataFolder() + u'/');
}

// Unlike Main, the kit falls back to its data folder when TEMP is missing and does not create it;
// only once TEMP exists is it picked.
TEST_F(WorkFoldersTest, TheRestoreKitOnlyTakesAnExistingTemp) {
    blockCache();
    core::setWorkFolder(kit.context);
    EXPECT_EQ(kit.context.tempFolder(), kit.context.dataFolder() + u'/');
    EXPECT_FALSE(QFileInfo::exists(kit.context.dataFolder() + QStringLiteral("/TEMP")));

    ASSERT_TRUE(QDir(kit.context.dataFolder()).mkdir(QStringLiteral("TEMP")));
    core::setWorkFolder(kit.context);
    EXPECT_EQ(kit.context.tempFolder(), kit.context.dataFolder() + QStringLiteral("/TEMP/"));
}

// The dummy file lives in the data folder's TMP (not TEMP). A second call truncates it to 0 bytes,
// and through a symlink the target keeps its 7 bytes ("keep me").
TEST_F(WorkFoldersTest, DummyFileIsMadeEmptyAndNeverThroughALink) {
    const QString dummy = core::createDummyFile(main.context);
    EXPECT_EQ(dummy, main.context.dataFolder() + QStringLiteral("/TMP/Dummy"));
    {
        QFile file(dummy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left over");
    }
    core::createDummyFile(main.context);
    EXPECT_EQ(QFileInfo(dummy).size(), 0);

    // The dummy must be gone first, because symlink fails on a path that already exists.
    QFile::remove(dummy);
    const QString target = home.filePath(QStringLiteral("precious"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    ASSERT_EQ(
        ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dummy).constData()), 0);
    core::createDummyFile(main.context);
    EXPECT_EQ(QFileInfo(target).size(), 7);
}

// With XDG_DATA_HOME at home/share, Main's data folder is share/VORKAN2, made with mode 0700. Its
// files are named in it, and help comes from the given executable folder. The kit has only a
// settings file: its help, disc log and recent backup paths are empty.
TEST(ProgramPaths, DataFolderAndFilesPerProgram) {
    QTemporaryDir home;
    core::ScopedEnvironment data{"XDG_DATA_HOME", home.filePath(QStringLiteral("share")).toUtf8()};
    TestProgramState main(Program::Main);
    core::setProgramPaths(main.context, home.filePath(QStringLiteral("build/bin")));
    EXPECT_EQ(main.context.appTitle(), QStringLiteral("Hoardwell to DVD 2.0"));
    EXPECT_EQ(main.context.dataFolder(), home.filePath(QStringLiteral("share/VORKAN2")));
    EXPECT_EQ(main.context.settingsFile(),
              main.context.dataFolder() + QStringLiteral("/VORKAN2.dat"));
    EXPECT_EQ(main.context.discLogFile(),
              main.context.dataFolder() + QStringLiteral("/DiscLog.dat"));
    EXPECT_EQ(main.context.recentBackupFile(),
              main.context.dataFolder() + QStringLiteral("/RecentBackup.dat"));
    EXPECT_EQ(main.context.helpFile(),
              home.filePath(QStringLiteral("build/bin/help/Contents.htm")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(main.context.dataFolder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    TestProgramState kit(Program::RestoreKit);
    core::setProgramPaths(kit.context, home.filePath(QStringLiteral("build/bin")));
    EXPECT_EQ(kit.context.appTitle(), QStringLiteral("Mendloft - Hoardwell to DVD"));
    EXPECT_EQ(kit.context.settingsFile(),
              home.filePath(QStringLiteral("share/Mendloft/Mendloft.dat")));
    EXPECT_TRUE(kit.context.helpFile().isEmpty() && kit.context.discLogFile().isEmpty() &&
                kit.context.recentBackupFile().isEmpty());
}

// Before usr/share/vorkan2 exists, build/bin resolves to itself. Once it is made, usr/bin resolves
// to usr/share/vorkan2, so the mkpath must stay between the two checks.
TEST(ProgramPaths, ResourcesComeFromTheInstallTreeElseBesideTheExecutable) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/bin")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("build/bin")));
    EXPECT_EQ(core::resolveResourceFolder(root.filePath(QStringLiteral("build/bin"))),
              root.filePath(QStringLiteral("build/bin")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/share/vorkan2")));
    EXPECT_EQ(core::resolveResourceFolder(root.filePath(QStringLiteral("usr/bin"))),
              root.filePath(QStringLiteral("usr/share/vorkan2")));
}

} // namespace
