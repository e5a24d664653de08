/*
 * Checks the readable type names given to extensions and paths. With no extension the given noun
 * is returned alone; an unregistered extension gives its upper-case form followed by the noun.
 * getFileTypeName names existing files and folders and gives an empty string for a missing or
 * empty path.
 */
#include "core/files/FileTypeNames.h"
#include "core/testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(GetExtensionDescription, RegisteredTypesElseTheUpperCaseExtension) {
    EXPECT_EQ(core::getExtensionDescription(QString(), QStringLiteral("File")),
              QStringLiteral("File"));
    EXPECT_EQ(core::getExtensionDescription(QStringLiteral(".zzqq"), QStringLiteral("File")),
              QStringLiteral("ZZQQ File"));
    EXPECT_EQ(core::getExtensionDescription(QStringLiteral(".bin7x"), QStringLiteral("Data")),
              QStringLiteral("BIN7X Data"));
    // A registered type gives its description (worded by the installed MIME database).
    const QString mp3 =
        core::getExtensionDescription(QStringLiteral(".mp3"), QStringLiteral("File"));
    EXPECT_FALSE(mp3.isEmpty());
    EXPECT_NE(mp3, QStringLiteral("MP3 File"));
}

TEST(GetFileTypeName, OfFilesFoldersAndNothing) {
    QTemporaryDir dir;
    const QString dummy = dir.filePath(QStringLiteral("Dummy"));
    // The temporary QFile creates the file empty and closes it at once; having no extension, it
    // gets the plain noun.
    QFile(dummy).open(QIODevice::WriteOnly);
    EXPECT_EQ(core::getFileTypeName(dummy), QStringLiteral("File"));
    EXPECT_EQ(core::getFileTypeName(dir.path()), QStringLiteral("File Folder"));
    // A missing path gets no name even though its extension would be known.
    EXPECT_EQ(core::getFileTypeName(dir.filePath(QStringLiteral("missing.txt"))), QString());
    EXPECT_EQ(core::getFileTypeName(QString()), QString());
    EXPECT_EQ(core::typeNameForFileName(QStringLiteral("data.qqzz")), QStringLiteral("QQZZ File"));
    EXPECT_FALSE(core::typeNameForFileName(QStringLiteral("song.mp3")).isEmpty());
}

} // namespace
