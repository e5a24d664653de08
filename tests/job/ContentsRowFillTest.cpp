/*
 * Tests how a row's cells are filled from its source. fillNewItemRow fills a row for a newly added
 * item, and refreshStoredRow refreshes one read back from a job. When the source exists, it
 * decides the kind, size, type name and date, whatever kind the caller gave. A missing source
 * keeps the given kind and include box, sets missing and shows kNotExisting in place of a date.
 * Sources in a drive are looked up in the fixture's discs, not on the local file system.
 */
#include "JobTestFixture.h"

#include "core/files/FileTypeNames.h"
#include "job/ContentsRowFill.h"

namespace job {
namespace {

class ContentsRowFillTest : public JobTest {};

// The file is opened read-write because QFile sets a file time only on an open file. A failing
// ASSERT here leaves only this helper, not the test.
void setModified(const QString& path, const QDateTime& moment) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(moment, QFileDevice::FileModificationTime));
}

// The moment has a nonzero second so the tests can show that the date cell drops the seconds.
const QDateTime kMoment(QDate(2024, 12, 23), QTime(13, 1, 5));

TEST_F(ContentsRowFillTest, DateCellIsTheShortDateAndTimeWithoutSeconds) {
    // A null QDateTime gives an empty cell, not a formatted date.
    EXPECT_EQ(modifiedDateText(kMoment), QStringLiteral("12/23/24 13:01"));
    EXPECT_EQ(modifiedDateText(QDateTime()), QString());
}

TEST_F(ContentsRowFillTest, AnExistingFileGetsItsSizeTypeAndDate) {
    const QString file = makeFile(QStringLiteral("music/song.mp3"), QByteArray(1500, 'x'));
    setModified(file, kMoment);
    // Given as a folder: the source decides.
    const ContentsRow row =
        fillNewItemRow(ItemKind::Folder, QStringLiteral("song.mp3"), file, discs);
    EXPECT_EQ(row.kind, ItemKind::File);
    EXPECT_FALSE(row.missing);
    // 1500 bytes is about 1.46 KB. The cell shows 2 KB, so the size is not rounded to the nearest
    // kilobyte, which would give 1.
    EXPECT_EQ(row.sizeText, QStringLiteral("2 KB"));
    EXPECT_EQ(row.typeName, core::getFileTypeName(file));
    EXPECT_EQ(row.modifiedText, QStringLiteral("12/23/24 13:01"));
    EXPECT_EQ(row.modified, kMoment);
    EXPECT_FALSE(row.hasIncludeBox());
}

TEST_F(ContentsRowFillTest, AnExistingFolderGetsATickedBoxAndNoSize) {
    const QString folder = makeFolder(QStringLiteral("Photos"));
    makeFile(QStringLiteral("Photos/a.jpg"));
    // A folder row gets the folder type name, no size and a ticked include box, even though it was
    // given as a file.
    const ContentsRow row = fillNewItemRow(ItemKind::File, QStringLiteral("Photos"), folder, discs);
    EXPECT_EQ(row.kind, ItemKind::Folder);
    EXPECT_EQ(row.sizeText, QString());
    EXPECT_EQ(row.typeName, core::kFolderTypeName);
    EXPECT_EQ(row.includeSubfolders, core::CellCheck::Checked);
    EXPECT_FALSE(row.modifiedText.isEmpty());
}

// A missing folder still gets the folder type name and a ticked box. A missing file takes its type
// name from its extension in capitals followed by " File".
TEST_F(ContentsRowFillTest, AMissingSourceKeepsTheGivenKind) {
    const ContentsRow folder = fillNewItemRow(ItemKind::Folder, QStringLiteral("Later"),
                                              path(QStringLiteral("none")), discs);
    EXPECT_EQ(folder.kind, ItemKind::Folder);
    EXPECT_TRUE(folder.missing);
    EXPECT_EQ(folder.sizeText, QString());
    EXPECT_EQ(folder.modifiedText, kNotExisting);
    EXPECT_EQ(folder.typeName, core::kFolderTypeName);
    EXPECT_EQ(folder.includeSubfolders, core::CellCheck::Checked);

    const ContentsRow file = fillNewItemRow(ItemKind::File, QStringLiteral("report.zzqq"),
                                            path(QStringLiteral("none.zzqq")), discs);
    EXPECT_EQ(file.kind, ItemKind::File);
    EXPECT_TRUE(file.missing);
    EXPECT_EQ(file.typeName, QStringLiteral("ZZQQ File"));
    EXPECT_FALSE(file.hasIncludeBox());
}

// For a missing source, the stored box is kept exactly, whether it is Unchecked or None.
TEST_F(ContentsRowFillTest, RefreshingAStoredRowWithAMissingSourceKeepsKindAndBox) {
    ContentsRow row;
    row.kind = ItemKind::Folder;
    row.nameOnDisc = QStringLiteral("Gone");
    row.sourcePath = path(QStringLiteral("gone"));
    row.includeSubfolders = core::CellCheck::Unchecked;
    refreshStoredRow(row, discs);
    EXPECT_EQ(row.kind, ItemKind::Folder);
    EXPECT_EQ(row.includeSubfolders, core::CellCheck::Unchecked);
    EXPECT_TRUE(row.missing);
    EXPECT_EQ(row.modifiedText, kNotExisting);

    ContentsRow boxless = row;
    boxless.includeSubfolders = core::CellCheck::None;
    refreshStoredRow(boxless, discs);
    EXPECT_EQ(boxless.includeSubfolders, core::CellCheck::None);
}

// An existing source overrides the stored kind. A stored row turned into a folder gets a ticked
// box, but a folder row stored unticked stays unticked. A folder row that turns out to be a file
// loses its box, which becomes None.
TEST_F(ContentsRowFillTest, RefreshingAStoredRowWithAnExistingSourceRecomputesIt) {
    const QString folder = makeFolder(QStringLiteral("Docs"));
    const QString file = makeFile(QStringLiteral("notes.txt"));

    ContentsRow storedFolder;
    storedFolder.kind = ItemKind::File; // wrong kind as stored
    storedFolder.sourcePath = folder;
    refreshStoredRow(storedFolder, discs);
    EXPECT_EQ(storedFolder.kind, ItemKind::Folder);
    EXPECT_EQ(storedFolder.includeSubfolders, core::CellCheck::Checked);

    ContentsRow unticked = storedFolder;
    unticked.includeSubfolders = core::CellCheck::Unchecked;
    refreshStoredRow(unticked, discs);
    EXPECT_EQ(unticked.includeSubfolders, core::CellCheck::Unchecked);

    ContentsRow storedFile;
    storedFile.kind = ItemKind::Folder;
    storedFile.sourcePath = file;
    storedFile.includeSubfolders = core::CellCheck::Checked;
    refreshStoredRow(storedFile, discs);
    EXPECT_EQ(storedFile.kind, ItemKind::File);
    EXPECT_EQ(storedFile.includeSubfolders, core::CellCheck::None);
    EXPECT_EQ(storedFile.sizeText, QStringLiteral("1 KB"));
}

// A job file may name an item on the disc in a drive: it is looked at on that disc, named by its
// path there, and shows no date.
TEST_F(ContentsRowFillTest, ASourceOnADiscIsLookedAtOnTheDisc) {
    // Drive E holds a folder \Docs and a 1500-byte file in it. The lookup is made against these
    // entries.
    discs.insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
    discs.addEntry(u'E', QStringLiteral("\\Docs"), {true, 0});
    discs.addEntry(u'E', QStringLiteral("\\Docs\\old.qqzz"), {false, 1500});
    const struct {
        const char* source;
        bool missing;
        ItemKind kind;
        const char* typeName;
        const char* sizeText;
    } cases[] = {
        {"E:\\Docs", false, ItemKind::Folder, "File Folder", ""},
        {"e:\\Docs\\old.qqzz", false, ItemKind::File, "QQZZ File", "2 KB"},
        {"E:\\docs\\OLD.qqzz", true, ItemKind::File, "QQZZ File", ""}, // names as written
        {"E:\\Docs\\none.qqzz", true, ItemKind::File, "QQZZ File", ""},
    };
    for (const auto& c : cases) {
        ContentsRow row;
        row.kind = ItemKind::File;
        // The name on disc is the last part after a backslash, as a new row would take it.
        row.nameOnDisc = QString::fromUtf8(c.source).section(u'\\', -1);
        row.sourcePath = QString::fromUtf8(c.source);
        refreshStoredRow(row, discs);
        // The drive letter matches in either case ("e:"), but folder and file names must match as
        // written, so "docs\OLD" is missing. Disc entries that are found show no date.
        EXPECT_EQ(row.sourcePath, QString::fromUtf8(c.source)) << "kept as the file holds it";
        EXPECT_TRUE(row.isOnDisc()) << c.source;
        EXPECT_EQ(row.missing, c.missing) << c.source;
        EXPECT_EQ(row.kind, c.kind) << c.source;
        EXPECT_EQ(row.typeName, QString::fromUtf8(c.typeName)) << c.source;
        EXPECT_EQ(row.sizeText, QString::fromUtf8(c.sizeText)) << c.source;
        EXPECT_EQ(row.modifiedText, c.missing ? kNotExisting : QString()) << c.source;
    }
}

} // namespace
} // namespace job
