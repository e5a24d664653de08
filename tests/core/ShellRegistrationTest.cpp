/*
 * Tests that shell registration writes a desktop entry, a MIME package and a MIME icon under a
 * given data folder, and starts the MIME database tool found on the search path only after a
 * change. The fixture builds a temporary root holding a resource folder with two icons and a tools
 * folder with an executable update-mime-database script, then points PATH at that tools folder so
 * the recording launcher captures this script's path. Each test calls registerShellEntries with
 * the fixture's context, a program path, the launcher and dataHome(), then reads the files back.
 * Members are built in declaration order, so root exists before PATH is derived from it and
 * outlives the restored PATH.
 */
#include "core/system/ShellRegistration.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/RecordingLauncher.h"
#include "core/testing/ScopedEnvironment.h"
#include "core/testing/TestProgramState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using core::RecordingLauncher;

class ShellRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource folder must hold both icons before any registration runs, since the entry
        // names one icon and the other is copied into the data folder.
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("res/icons")));
        core::setContextPath(state.context, &core::ProgramPaths::appTitle,
                             QStringLiteral("Hoardwell to DVD 2.0"));
        core::setContextPath(state.context, &core::ProgramPaths::resourceFolder,
                             root.filePath(QStringLiteral("res")));
        write(root.filePath(QStringLiteral("res/icons/vorkan2.svg")), "<svg/>");
        // The job icon has its own content so the copy check below can tell it from the program
        // icon.
        write(root.filePath(QStringLiteral("res/icons/application-x-hoardwell2dvd-job.svg")),
              "<svg id='job'/>");
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("tools")));
        write(root.filePath(QStringLiteral("tools/update-mime-database")), "#!/bin/sh\n");
        // Owner execute permission makes the empty script count as a program when the search path
        // is scanned.
        QFile::setPermissions(root.filePath(QStringLiteral("tools/update-mime-database")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static void write(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A missing file reads as an empty array, so an absent output fails a comparison instead of
    // stopping the test.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Returns 0 when stat fails; a changed inode shows a file was replaced rather than left alone.
    static ino_t inode(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
    // The data home is not created by SetUp, so registration has to create the subfolders it
    // writes into.
    QString dataHome() const { return root.filePath(QStringLiteral("share")); }
    QString desktopEntry() const {
        return dataHome() + QStringLiteral("/applications/vorkan2.desktop");
    }
    QString mimePackage() const {
        return dataHome() + QStringLiteral("/mime/packages/vorkan2-job.xml");
    }
    QString mimeIcon() const {
        return dataHome() +
               QStringLiteral(
                   "/icons/hicolor/scalable/mimetypes/application-x-hoardwell2dvd-job.svg");
    }

    QTemporaryDir root;
    // PATH holds only the tools folder for the fixture's lifetime and is restored when the fixture
    // is destroyed.
    core::ScopedEnvironment path{"PATH", root.filePath(QStringLiteral("tools")).toUtf8()};
    core::TestProgramState state;
    RecordingLauncher launcher;
};

// The entry quotes the program, runs it from the program's own folder, takes its icon from the
// resource folder, and has no MimeType key or % field code.
TEST_F(ShellRegistrationTest, WritesTheDesktopEntryTheMimePackageAndTheIcon) {
    core::registerShellEntries(state.context, QStringLiteral("/opt/vorkan/bin/vorkan2"), launcher,
                               dataHome());

    const QString entry = QString::fromUtf8(read(desktopEntry()));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nName=Hoardwell to DVD 2.0\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/vorkan/bin/vorkan2\"\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nPath=/opt/vorkan/bin\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=") + state.context.resourceFolder() +
                               QStringLiteral("/icons/vorkan2.svg\n")));
    EXPECT_FALSE(entry.contains(QStringLiteral("MimeType")))
        << "job files do not start the program";
    EXPECT_FALSE(entry.contains(u'%')) << "no arguments";

    const QString package = QString::fromUtf8(read(mimePackage()));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.jbf\"/>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>Backup Job File</comment>")));
    EXPECT_TRUE(
        package.contains(QStringLiteral("<icon name=\"application-x-hoardwell2dvd-job\"/>")));
    // The MIME icon is a byte-for-byte copy of the job icon from the resource folder.
    EXPECT_EQ(read(mimeIcon()), QByteArray("<svg id='job'/>"));

    // Exactly one start: the tool found on PATH, given the mime folder under the data home.
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].program,
              root.filePath(QStringLiteral("tools/update-mime-database")));
    EXPECT_EQ(launcher.started[0].args, QStringList{dataHome() + QStringLiteral("/mime")});
}

// A second call with the same program path leaves all three files and the MIME database untouched;
// a new path updates the entry.
TEST_F(ShellRegistrationTest, AnUnchangedRegistrationWritesNothing) {
    core::registerShellEntries(state.context, QStringLiteral("/usr/bin/vorkan2"), launcher,
                               dataHome());
    // An atomic rewrite would give each file a new inode.
    const ino_t entryInode = inode(desktopEntry());
    const ino_t packageInode = inode(mimePackage());
    const ino_t iconInode = inode(mimeIcon());
    core::registerShellEntries(state.context, QStringLiteral("/usr/bin/vorkan2"), launcher,
                               dataHome());
    // Still one start from the first call, so the unchanged second call started nothing.
    EXPECT_EQ(launcher.started.size(), 1u) << "the MIME database is only rebuilt after a change";
    EXPECT_EQ(inode(desktopEntry()), entryInode);
    EXPECT_EQ(inode(mimePackage()), packageInode);
    EXPECT_EQ(inode(mimeIcon()), iconInode);

    // Only the program path differs here, and that alone is enough to rewrite the Exec line.
    core::registerShellEntries(state.context, QStringLiteral("/usr/local/bin/vorkan2"), launcher,
                               dataHome());
    EXPECT_TRUE(read(desktopEntry()).contains("Exec=\"/usr/local/bin/vorkan2\""));
}

// A plain file where the applications folder belongs makes the desktop entry impossible, yet the
// package and icon are still written.
TEST_F(ShellRegistrationTest, EachFileIsWrittenOnItsOwn) {
    ASSERT_TRUE(QDir().mkpath(dataHome()));
    write(dataHome() + QStringLiteral("/applications"), "not a folder");
    core::registerShellEntries(state.context, QStringLiteral("/usr/bin/vorkan2"), launcher,
                               dataHome());
    EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
    EXPECT_TRUE(QFileInfo::exists(mimePackage()));
    EXPECT_TRUE(QFileInfo::exists(mimeIcon()));
}

// Each path is wrapped in double quotes; $, backtick, double quote and backslash get a backslash
// and % is doubled, so "/opt/100%/x" becomes "/opt/100%%/x".
TEST(QuoteExecArgument, NoCharacterOfThePathChangesWhatIsStarted) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/vorkan2", "\"/usr/bin/vorkan2\""},
        {"/home/u/My Apps/vorkan2", "\"/home/u/My Apps/vorkan2\""},
        {"/opt/$HOME/`id`/a\"b", "\"/opt/\\$HOME/\\`id\\`/a\\\"b\""},
        {"/opt/100%/x", "\"/opt/100%%/x\""},
        {"/opt/back\\slash", "\"/opt/back\\\\slash\""},
    };
    for (const auto& [path, quoted] : cases)
        EXPECT_EQ(core::quoteExecArgument(QString::fromUtf8(path)), QString::fromUtf8(quoted))
            << path;
    // In the file the string escapes follow: a backslash of the path becomes four.
    const QString entry =
        core::desktopEntryText(QStringLiteral("T"), QStringLiteral("/opt/a\\b/x"), QString());
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"/opt/a\\\\\\\\b/x\"\n")));
    // An empty icon path leaves the Icon key out of the entry.
    EXPECT_FALSE(entry.contains(QStringLiteral("Icon=")));
}

} // namespace
