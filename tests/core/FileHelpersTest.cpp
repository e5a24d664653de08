/*
 * Checks the file helpers that take native paths against real files in a temporary folder:
 * existence, size and kind queries, deletion, renaming, one-level folder creation and the owner's
 * write bit. Each test builds its files through the fixture, calls one group of helpers, then
 * confirms the outcome with Qt or POSIX calls rather than with the helpers themselves. Missing
 * paths, symlinks, drive-letter paths and paths with an embedded NUL are fed in to show that the
 * helpers report absence or leave the disk unchanged.
 */
#include "core/files/FileHelpers.h"
#include "core/testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets a fresh QTemporaryDir, so the files one test makes never reach another.
class FileHelpersTest : public ::testing::Test {
protected:
    // The default content is four bytes, which the size expectations below rely on. The QFile
    // closes when it leaves scope, so the bytes are on disk before the caller uses the path.
    QString makeFile(const QString& name, const QByteArray& content = "data") {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // mkpath also creates any missing parents, unlike the one-level core::makeFolder under test.
    QString makeFolder(const QString& name) {
        EXPECT_TRUE(QDir(dir.path()).mkpath(name));
        return dir.filePath(name);
    }

    QTemporaryDir dir;
};

TEST_F(FileHelpersTest, ExistenceOfNativePaths) {
    const QString file = makeFile(QStringLiteral("a.txt"));
    const QString folder = makeFolder(QStringLiteral("sub"));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString folderLink = dir.filePath(QStringLiteral("link"));
    // The link points at the folder, so every query must follow it and answer as it does for the
    // folder itself; symlink returns 0 on success.
    ASSERT_EQ(::symlink(folder.toUtf8().constData(), folderLink.toUtf8().constData()), 0);
    // Size -1 is what the helpers give for anything but a regular file, including folders and
    // missing paths.
    struct Case {
        QString path;
        bool exists;
        bool notFolder;
        std::int64_t size;
        bool directory;
    } cases[] = {
        {file, true, true, 4, false},
        {folder, true, false, -1, true},
        {folder + u'/', true, false, -1, true},
        {folderLink, true, false, -1, true},
        {missing, false, false, -1, false},
        {QString(), false, false, -1, false},
        // A NUL names nothing: the system would read only the path before it.
        {file + QChar(u'\0') + QStringLiteral("/x"), false, false, -1, false},
        {folder + QChar(u'\0') + QStringLiteral("x"), false, false, -1, false},
    };
    // fileExists and folderExists share one column, so both must say true for a file and for a
    // folder alike.
    for (const Case& c : cases) {
        EXPECT_EQ(core::fileExists(c.path), c.exists) << c.path.toStdString();
        EXPECT_EQ(core::folderExists(c.path), c.exists) << c.path.toStdString();
        EXPECT_EQ(core::isNotFolder(c.path), c.notFolder) << c.path.toStdString();
        EXPECT_EQ(core::fileSize64(c.path), c.size) << c.path.toStdString();
        // isSystemFile must be the exact opposite of existence, so a missing path gives true.
        EXPECT_EQ(core::isSystemFile(c.path), !c.exists) << c.path.toStdString();
        EXPECT_EQ(core::isExistingDirectory(c.path), c.directory) << c.path.toStdString();
    }
}

// Passing a folder or a missing path to deleteFile must do nothing; only the regular file goes.
TEST_F(FileHelpersTest, DeleteRemovesFilesButNeverFolders) {
    const QString file = makeFile(QStringLiteral("gone.txt"));
    const QString folder = makeFolder(QStringLiteral("empty"));
    core::deleteFile(file);
    core::deleteFile(folder);
    core::deleteFile(dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// The unchanged sizes, 4 and 5, show that neither file was touched when renaming onto a taken
// name.
TEST_F(FileHelpersTest, RenameNeverReplacesAnExistingFile) {
    const QString from = makeFile(QStringLiteral("from.txt"), "from");
    const QString taken = makeFile(QStringLiteral("taken.txt"), "taken");
    EXPECT_FALSE(core::renameFile(from, taken));
    EXPECT_EQ(QFileInfo(from).size(), 4);
    EXPECT_EQ(QFileInfo(taken).size(), 5);

    // A dangling symlink counts as taken even though its target is absent, so rename must not
    // replace it.
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(dangling).constData()), 0);
    EXPECT_FALSE(core::renameFile(from, dangling));

    const QString to = dir.filePath(QStringLiteral("to.txt"));
    EXPECT_TRUE(core::renameFile(from, to));
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(QFileInfo(to).size(), 4);
    // The source is gone after the successful rename, so a second rename of it fails.
    EXPECT_FALSE(core::renameFile(from, dir.filePath(QStringLiteral("again.txt"))));
}

TEST_F(FileHelpersTest, MakeFolderMakesOneLevel) {
    // A trailing slash is accepted.
    core::makeFolder(dir.filePath(QStringLiteral("LOG/")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("LOG"))).isDir());
    // The parent "a" is missing, so nothing is created, not even "a".
    core::makeFolder(dir.filePath(QStringLiteral("a/b")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a"))));
}

// Each helper that changes the disk must refuse a path holding a NUL instead of acting on the part
// before it, which would delete kept.txt, move it, or create "made".
TEST_F(FileHelpersTest, APathHoldingANulChangesNothing) {
    const QString file = makeFile(QStringLiteral("kept.txt"));
    const QString withNul = file + QChar(u'\0') + QStringLiteral("x");
    core::deleteFile(withNul);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(core::renameFile(withNul, dir.filePath(QStringLiteral("moved.txt"))));
    EXPECT_FALSE(core::renameFile(file, dir.filePath(QStringLiteral("new.txt")) + QChar(u'\0')));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("moved.txt"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("new.txt"))));
    core::makeFolder(dir.filePath(QStringLiteral("made")) + QChar(u'\0') + QStringLiteral("x"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("made"))));
}

TEST_F(FileHelpersTest, ClearReadOnlyGivesTheOwnerWritePermissionBack) {
    const QString file = makeFile(QStringLiteral("job.jbf"));
    const QByteArray name = QFile::encodeName(file);
    // From mode 0444, clearing read-only must add only the owner's write bit, which gives 0644.
    ASSERT_EQ(::chmod(name.constData(), 0444), 0);
    core::clearReadOnlyAttribute(file);
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // A missing path must be passed over without failing the test.
    core::clearReadOnlyAttribute(dir.filePath(QStringLiteral("missing")));
}

// The helpers take native paths: a disc is reached through its disc access alone.
TEST_F(FileHelpersTest, DrivePathsAreNoneOfThisMachinesFiles) {
    // Here such a path is only a relative name with nothing behind it, so every query reports
    // absence, as for any missing path.
    EXPECT_FALSE(core::folderExists(QStringLiteral("D:\\")));
    EXPECT_FALSE(core::fileExists(QStringLiteral("D:\\_VORKAN{x}.bdx")));
    EXPECT_EQ(core::fileSize64(QStringLiteral("D:\\a")), -1);
    EXPECT_TRUE(core::isSystemFile(QStringLiteral("D:\\a")));
}

} // namespace
