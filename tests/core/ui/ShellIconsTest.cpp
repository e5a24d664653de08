/*
 * Checks the shell icon helpers. Existing paths get pixmaps, a display name and a type name, while
 * missing local paths give a null picture and empty names. The name-only lookups,
 * getShellIconForName and showLargeIconForFileName, give a look to items that do not exist here,
 * such as files on a disc.
 */
#include "core/ui/ShellIcons.h"
#include "core/testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An empty file is created so the path exists; the helpers should give it both icon sizes, with
// the large one wider, and the folder should get the "File Folder" type.
TEST(ShellIcons, DrawsIconsOfWhatExists) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    created.close();

    const QPixmap small = core::showSmallFileIcon(file);
    const QPixmap large = core::showLargeFileIcon(file);
    ASSERT_FALSE(small.isNull());
    ASSERT_FALSE(large.isNull());
    EXPECT_GT(large.width(), small.width());
    EXPECT_FALSE(core::showSmallFileIcon(dir.path()).isNull());

    const core::ShellFileLook look = core::showFileIconAndNames(file);
    EXPECT_FALSE(look.picture.isNull());
    EXPECT_EQ(look.displayName, QStringLiteral("notes.txt"));
    EXPECT_FALSE(look.typeName.isEmpty());
    EXPECT_EQ(core::showFileIconAndType(dir.path()).typeName, QStringLiteral("File Folder"));

    // A path that does not exist gives a null small icon, and a look with a null picture and both
    // names empty.
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    EXPECT_TRUE(core::showSmallFileIcon(missing).isNull());
    const core::ShellFileLook none = core::showFileIconAndNames(missing);
    EXPECT_TRUE(none.picture.isNull() && none.displayName.isEmpty() && none.typeName.isEmpty());
}

TEST(ShellIcons, ItemsThatDoNotExistLookLikeTheirKind) {
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // The current folder becomes an empty temporary one so the relative name cannot resolve to a
    // real item; it is restored at the end.
    QDir::setCurrent(dir.path());
    const core::ShellFileLook song =
        core::getShellIconForName(QStringLiteral("Music\\song.mp3"), 1);
    EXPECT_FALSE(song.picture.isNull());
    EXPECT_EQ(song.displayName, QStringLiteral("song.mp3"));
    EXPECT_FALSE(song.typeName.isEmpty());
    // An unknown extension gives its upper-cased text plus " File", so "qqzz" becomes "QQZZ File";
    // ".." has nothing after its last dot, leaving just " File".
    EXPECT_EQ(core::getShellIconForName(QStringLiteral("/x/data.qqzz"), 1).typeName,
              QStringLiteral("QQZZ File"));
    EXPECT_EQ(core::getShellIconForName(QStringLiteral("Music"), 0).typeName,
              QStringLiteral("File Folder"));
    EXPECT_EQ(core::getShellIconForName(QStringLiteral(".."), 1).typeName, QStringLiteral(" File"));
    // The name lookups must leave the empty current folder empty.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "nothing is created to look a name up";
    QDir::setCurrent(before);
}

// A file on a disc is shown by its name: the replace prompt's large icon and the contents
// grid's look of an item on a disc.
TEST(ShellIcons, AFileOnADiscIsShownByItsName) {
    // The large icon comes from the name alone, with no file behind it.
    EXPECT_FALSE(core::showLargeIconForFileName(QStringLiteral("old.qqzz")).isNull());
    const core::ShellFileLook look =
        core::getShellIconForName(QStringLiteral("E:\\Docs\\old.qqzz"), 1);
    EXPECT_FALSE(look.picture.isNull());
    EXPECT_EQ(look.displayName, QStringLiteral("old.qqzz"));
    EXPECT_EQ(look.typeName, QStringLiteral("QQZZ File"));
    EXPECT_TRUE(core::showSmallFileIcon(QStringLiteral("F:\\x")).isNull()) << "no native file";
}

} // namespace
