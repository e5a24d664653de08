/*
 * Checks free space and mount points for native paths on this machine. A path not yet made is
 * measured on the file system of its existing part, with the same mount point as its folder.
 * Drive-letter text, empty text and relative paths give zero space or empty text. The free-space
 * text names the mount point where a drive letter would stand.
 */
#include "core/files/DriveInfo.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedDisplayLocale.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DriveFreeSpace, OfTheFileSystemHoldingANativePath) {
    QTemporaryDir dir;
    EXPECT_GT(core::driveFreeSpace(dir.path()), 0);
    EXPECT_GT(core::driveFreeSpace(dir.filePath(QStringLiteral("not/made/yet"))), 0);
    EXPECT_EQ(core::driveFreeSpace(QString()), 0);
    EXPECT_EQ(core::driveFreeSpace(QStringLiteral("E:\\")), 0);
    EXPECT_EQ(core::driveFreeSpace(QStringLiteral("relative/path")), 0);
}

} // namespace

TEST(FreeSpaceInDriveText, NamesTheMountPointInPlaceOfADriveLetter) {
    core::ScopedDisplayLocale locale;
    QTemporaryDir dir;
    const QString mount = core::mountPointOf(dir.path());
    ASSERT_FALSE(mount.isEmpty());
    EXPECT_TRUE(dir.path().startsWith(mount)) << mount.toStdString();
    EXPECT_EQ(core::mountPointOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(core::mountPointOf(dir.filePath(QStringLiteral("not/made/yet"))), mount);
    EXPECT_TRUE(core::mountPointOf(QStringLiteral("E:\\")).isEmpty());

    // The amount changes from run to run, so only the prefix with the mount point and the final
    // "B" are checked.
    const QString text = core::freeSpaceInDriveText(dir.path());
    const QString prefix = QStringLiteral("Free space in drive ") + mount + QStringLiteral("  ");
    ASSERT_TRUE(text.startsWith(prefix)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("B"))) << text.toStdString();
    EXPECT_TRUE(core::freeSpaceInDriveText(QString()).isEmpty());
    EXPECT_TRUE(core::freeSpaceInDriveText(QStringLiteral("E:\\")).isEmpty());
}
