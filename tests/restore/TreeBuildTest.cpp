// The restore tree built from index lines: every column of every row, the disc texts
// widened over folders, split files with the discs of their pieces, the installer line,
// the pictures by index size, and the summary line.

#include "IndexLines.h"

#include "core/files/FileTypeNames.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/texts/DateTexts.h"
#include "core/texts/PathParts.h"
#include "restore/RestoreDiscList.h"
#include "restore/RestoreTexts.h"
#include "restore/RestoreTree.h"
#include "restore/RestoreTreeBuilder.h"

#include <gtest/gtest.h>

namespace {

using restore::buildTreeRows;
using restore::RestoreTree;
using restoretest::IndexLines;

const QString kInstaller = QStringLiteral("_Mendloft_Installer.exe");

// Every field of a row, as text.
QStringList rowFields(const restore::RestoreTreeRow& row) {
    // Text fields come first and the numeric ones follow as decimal strings, so two rows compare
    // as one QStringList and a failed check prints every field side by side.
    QStringList fields{row.name(),       row.pathOnDisc(), row.discText(), row.typeName(),
                       row.originName(), row.pieceDiscs(), row.iconName()};
    // Each number is widened to std::int64_t so bools, enums and ints share one loop; the fields
    // are listed in a fixed order, so a change here changes every comparison made through
    // rowFields.
    for (const std::int64_t number :
         {row.size, static_cast<std::int64_t>(row.modified), std::int64_t{row.modifiedIsStamp},
          std::int64_t{row.kind}, std::int64_t{row.parent}, std::int64_t{row.disc},
          std::int64_t{row.firstDisc}, std::int64_t{row.lastDisc}, std::int64_t{row.ownRow},
          std::int64_t{row.level}, std::int64_t{row.pieceCount},
          static_cast<std::int64_t>(row.check), static_cast<std::int64_t>(row.icon)})
        fields << QString::number(number);
    return fields;
}

// The rows of `lines` built from the index text, checked against those of a table that makes
// them as its lines are read (the restore page's): the same rows, field by field.
restore::BuiltTree builtBothWays(const IndexLines& lines) {
    // The reference build reads the finished table that lines.table() gives.
    restore::BuiltTree fromText = buildTreeRows(lines.table(), kInstaller);
    restore::IndexTable asRead;
    // Set before fill so that this table makes its tree rows while each line is appended, the way
    // the restore page reads an index; calling it after fill would leave this path untested.
    asRead.makeTreeRowsAsRead(kInstaller);
    lines.fill(asRead);
    const restore::BuiltTree fromRows = buildTreeRows(asRead, kInstaller);
    // Both paths must agree on the installer count and the outline depth as well as on the rows,
    // since build copies the depth into the tree.
    EXPECT_EQ(fromRows.installerCount, fromText.installerCount);
    EXPECT_EQ(fromRows.maxOutlineLevel, fromText.maxOutlineLevel);
    EXPECT_EQ(fromRows.rows.size(), fromText.rows.size());
    // Bounded by the shorter list so that a size mismatch, already reported above, never indexes
    // past either vector; each mismatch names its row 1-based, as the tree numbers rows.
    for (std::size_t i = 0; i < std::min(fromRows.rows.size(), fromText.rows.size()); ++i)
        EXPECT_EQ(rowFields(fromRows.rows[i]), rowFields(fromText.rows[i])) << "row " << i + 1;
    // The text-built tree is the one every caller checks further.
    return fromText;
}

void build(RestoreTree& tree, const IndexLines& lines) {
    restore::BuiltTree built = builtBothWays(lines);
    // The row count is read before the rows are moved out, since a moved-from vector's size is not
    // something to rely on.
    tree.treeRowCount = static_cast<int>(built.rows.size());
    tree.maxOutlineLevel = built.maxOutlineLevel;
    tree.setRows(std::move(built.rows));
}

// The hidden and visible texts a test compares: name, disc text, kind, parent, own row,
// disc, first disc, last disc.
QStringList shown(const RestoreTree& tree, int r) {
    QStringList cells;
    // Rows are numbered from 1 here; the columns pick name, disc text and then the hidden columns
    // 5 to 10 in the order listed above.
    for (int column : {0, 1, 5, 6, 7, 8, 9, 10})
        cells << tree.text(r, column);
    return cells;
}

TEST(TreeBuild, EveryRowWithItsColumns) {
    core::ScopedDisplayLocale locale;
    IndexLines lines;
    lines.file(QStringLiteral("notes.txt"), 10)
        .folder(QStringLiteral("Photos\\"))
        .file(QStringLiteral("Photos\\a.jpg"), 2048)
        .folder(QStringLiteral("Photos\\2001\\"))
        .file(QStringLiteral("Photos\\2001\\b.jpg"), 5000, 2)
        .split(QStringLiteral("Photos\\big.iso\\"), 3'000'000'000, {2, 2, 3})
        .folder(QStringLiteral("Docs\\"), 3)
        .file(QStringLiteral("Docs\\r.zzqq"), 1, 3)
        .file(QStringLiteral("Docs\\LONGNA~1.DOC"), 7, 3,
              QStringLiteral("Docs\\Long name document.doc"))
        .split(QStringLiteral("Docs\\v.iso\\"), 4096, {3, 3});
    RestoreTree tree;
    build(tree, lines);

    // Worked example of the hidden columns: kind is "1" for a folder, "2" for a file and "3" for a
    // split file; a folder's own-row column holds its row number (Photos is row 2, Docs row 7),
    // and each child's parent column repeats that number, with "0" at the top level.
    const std::vector<QStringList> expected{
        {"notes.txt", "1", "2", "0", "", "1", "1", "1"},
        {"Photos", "1-3", "1", "0", "2", "1", "1", "1"},
        {"a.jpg", "1", "2", "2", "", "1", "1", "1"},
        {"2001", "2", "1", "2", "4", "1", "1", "1"},
        {"b.jpg", "2", "2", "4", "", "2", "2", "2"},
        {"big.iso", "2-3", "3", "2", "", "2", "2", "3"},
        {"Docs", "3-3", "1", "0", "7", "3", "3", "3"},
        {"r.zzqq", "3", "2", "7", "", "3", "3", "3"},
        {"Long name document.doc", "3", "2", "7", "", "3", "3", "3"},
        {"v.iso", "3", "3", "7", "", "3", "3", "3"},
    };
    // ASSERT stops the test here, so the loops below never read past the expected table when the
    // count is off.
    ASSERT_EQ(tree.rowCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(tree.treeRowCount, 10);
    // The deepest row is b.jpg under Photos\2001\, at level 2.
    EXPECT_EQ(tree.maxOutlineLevel, 2);
    for (int r = 1; r <= tree.rowCount(); ++r)
        EXPECT_EQ(shown(tree, r), expected[static_cast<std::size_t>(r - 1)]) << "row " << r;

    const std::vector<int> levels{-1, 0, 1, 1, 2, 1, 0, 1, 1, 1};
    for (int r = 1; r <= tree.rowCount(); ++r)
        EXPECT_EQ(tree.row(r).level, levels[static_cast<std::size_t>(r - 1)]) << "row " << r;

    // Cell data: the paths as the index holds them, sizes, stamps, pieces.
    EXPECT_EQ(tree.row(2).pathOnDisc(), "Photos\\");
    // A split file keeps the trailing separator of its index path in pathOnDisc.
    EXPECT_EQ(tree.row(6).pathOnDisc(), "Photos\\big.iso\\");
    EXPECT_EQ(tree.row(6).pieceCount, 3);
    // pieceDiscs holds three digits per piece, one group for each entry of the {2, 2, 3} list
    // given to split.
    EXPECT_EQ(tree.row(6).pieceDiscs(), "002002003");
    EXPECT_EQ(tree.row(10).pieceDiscs(), "003003");
    EXPECT_EQ(tree.row(6).size, 3'000'000'000);
    // The modified field keeps the 14-digit stamp as an unsigned number, not as text.
    EXPECT_EQ(tree.row(3).modified, 20070315140509u);
    EXPECT_TRUE(tree.row(3).originName().isEmpty());
    EXPECT_EQ(tree.row(9).pathOnDisc(), "Docs\\LONGNA~1.DOC");
    EXPECT_EQ(tree.row(9).originName(), "Docs\\Long name document.doc");
    // With an Origin Name, the restore path is that name instead of the shortened Name on Disc.
    EXPECT_EQ(tree.getRestoreRowPath(9), "Docs\\Long name document.doc");
    EXPECT_EQ(tree.getRestoreRowPath(4), "Photos\\2001\\");

    // Visible texts of sizes, types and dates; folders have no size.
    EXPECT_EQ(tree.text(3, restore::TreeColumn::Size), "2 KB");
    // Sizes are shown in binary units: 2048 bytes make "2 KB", and 3,000,000,000 / 1,073,741,824
    // is about 2.79, shown as "2.8 GB".
    EXPECT_EQ(tree.text(6, restore::TreeColumn::Size), "2.8 GB");
    EXPECT_EQ(tree.text(2, restore::TreeColumn::Size), "");
    EXPECT_EQ(tree.text(2, restore::TreeColumn::Type), core::kFolderTypeName);
    // An extension with no known description is shown upper-cased and followed by " File".
    EXPECT_EQ(tree.text(8, restore::TreeColumn::Type), "ZZQQ File");
    EXPECT_EQ(tree.text(6, restore::TreeColumn::Type),
              core::getExtensionDescription(QStringLiteral(".iso"), core::kFileWord));
    // The expected date text comes from the same fileDateText the tree is expected to use, so the
    // check holds under whatever locale the ScopedDisplayLocale sets; the next line rules out both
    // being empty.
    EXPECT_EQ(tree.text(3, restore::TreeColumn::Modified), core::fileDateText(restoretest::kStamp));
    EXPECT_FALSE(tree.text(3, restore::TreeColumn::Modified).isEmpty());
    // A freshly built tree starts with every row unchecked.
    for (int r = 1; r <= tree.rowCount(); ++r)
        EXPECT_EQ(tree.row(r).check, restore::RestoreCheckState::Unchecked);
    // Row 0 gives the column headers; column 2's header is " Size", leading blank included.
    EXPECT_EQ(tree.text(0, 2), " Size");
}

TEST(TreeBuild, DiscTextsOfFoldersAndSplitFiles) {
    struct Case {
        const char* what;
        IndexLines lines;
        std::vector<QString> discTexts;
    };
    // A folder or file with no disc argument is on disc 1, as the first case shows with its folder
    // starting its range at 1.
    const std::vector<Case> cases{
        {"files on discs 1 and 2 widen their folder",
         IndexLines().folder("X\\").file("X\\a", 1, 1).file("X\\b", 1, 2),
         {"1-2", "1", "2"}},
        {"a folder whose first row lies on a later disc shows that disc",
         IndexLines().folder("X\\", 2).file("X\\a", 1, 3),
         {"3", "3"}},
        {"a split file on one disc shows it alone; its folder is widened",
         IndexLines().folder("X\\").split("X\\s.iso\\", 10, {2, 2}),
         {"1-2", "2"}},
        {"a split file over two discs shows the range",
         IndexLines().folder("X\\").split("X\\s.iso\\", 10, {2, 2, 3}),
         {"1-3", "2-3"}},
        {"every folder above a widened row is widened",
         IndexLines().folder("X\\").folder("X\\Y\\").file("X\\Y\\a", 1, 1).file("X\\Y\\b", 1, 2),
         {"1-2", "1-2", "1", "2"}},
        {"a top-level row sets the running disc without widening",
         IndexLines().folder("X\\").file("top", 1, 2).file("X2", 1, 2),
         {"1", "2", "2"}},
    };
    // Each case builds into its own tree, so no disc text carries over from an earlier case.
    for (const Case& c : cases) {
        RestoreTree tree;
        build(tree, c.lines);
        ASSERT_EQ(tree.rowCount(), static_cast<int>(c.discTexts.size())) << c.what;
        for (int r = 1; r <= tree.rowCount(); ++r)
            EXPECT_EQ(tree.text(r, restore::TreeColumn::Disc),
                      c.discTexts[static_cast<std::size_t>(r - 1)])
                << c.what << ", row " << r;
    }
}

TEST(TreeBuild, TheInstallerLineIsLeftOutOnlyWhenItIsTheFirstEntryExactly) {
    core::ScopedDisplayLocale locale;
    restoretest::Header header;
    header.files = 2;
    header.bytes = 4096;
    {
        // The header claims 2 files and 4096 bytes; with the first entry dropped as the installer,
        // only a.txt becomes a row.
        const IndexLines lines =
            IndexLines(header).file(kInstaller, 2048).file(QStringLiteral("a.txt"), 2048);
        const restore::BuiltTree built = builtBothWays(lines);
        ASSERT_EQ(built.rows.size(), 1u);
        EXPECT_EQ(built.rows[0].name(), "a.txt");
        EXPECT_EQ(built.installerCount, 1);
        // The summary subtracts installerCount from the header's file count (2 - 1 = 1) but keeps
        // its byte total: 4096 bytes make "4 KB".
        EXPECT_EQ(restore::backupSummaryLine(lines.table(), false, built.installerCount),
                  "Full backup:  1 disc, 1 file, 4 KB.");
    }
    // The match is exact: a different letter case or a leading blank keeps the entry as an
    // ordinary row.
    for (const QString& other :
         {QStringLiteral("_mendloft_installer.exe"), QStringLiteral(" _Mendloft_Installer.exe")}) {
        const IndexLines lines = IndexLines(header).file(other, 2048).file(QStringLiteral("a"), 1);
        EXPECT_EQ(builtBothWays(lines).rows.size(), 2u) << other.toStdString();
    }
    // As a later entry it is an ordinary file.
    const IndexLines later = IndexLines(header).file(QStringLiteral("a"), 1).file(kInstaller, 2048);
    // Only the first entry is tested against the installer name.
    EXPECT_EQ(builtBothWays(later).rows.size(), 2u);
}

TEST(TreeBuild, PicturesFollowTheSizeOfTheIndex) {
    // Index size decides the picture mode: below 1024 lines shell icons, 1024 to 4096 fixed icons,
    // above 4096 none.
    EXPECT_EQ(restore::iconModeFor(1023), restore::IconMode::ShellIcons);
    EXPECT_EQ(restore::iconModeFor(1024), restore::IconMode::FixedIcons);
    EXPECT_EQ(restore::iconModeFor(4096), restore::IconMode::FixedIcons);
    EXPECT_EQ(restore::iconModeFor(4097), restore::IconMode::NoIcons);

    // Lines counted with the header: 1 header, 1 folder, then files.
    const auto lastRows = [](int lines) {
        IndexLines index;
        index.folder(QStringLiteral("X\\"));
        // The line count includes the header and the folder line plus the two named files, so
        // lines - 4 filler files make the total; for 1023 that is 1019 fillers, and 1022 rows once
        // the header is left out.
        for (int i = 0; i < lines - 4; ++i)
            index.file(QStringLiteral("X\\f%1.dat").arg(i), 1);
        index.file(QStringLiteral("X\\setup.exe"), 1);
        index.file(QStringLiteral("X\\readme.txt"), 1);
        return builtBothWays(index).rows;
    };
    using restore::RowIcon;
    const struct {
        int lines;
        RowIcon folder, program, file;
    } cases[] = {{1023, RowIcon::Folder, RowIcon::Shell, RowIcon::Shell},
                 {1024, RowIcon::Folder, RowIcon::Program, RowIcon::File},
                 {4096, RowIcon::Folder, RowIcon::Program, RowIcon::File},
                 {4097, RowIcon::None, RowIcon::None, RowIcon::None}};
    for (const auto& c : cases) {
        const std::vector<restore::RestoreTreeRow> rows = lastRows(c.lines);
        // One row for every line but the header.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.lines - 1));
        EXPECT_EQ(rows.front().icon, c.folder) << c.lines;
        // The second to last row is setup.exe, which gets the program picture in fixed mode while
        // readme.txt gets the plain file one.
        EXPECT_EQ(rows[rows.size() - 2].icon, c.program) << c.lines;
        EXPECT_EQ(rows.back().icon, c.file) << c.lines;
    }
}

TEST(TreeBuild, ShellIconsAreTakenOncePerRunOfOneExtension) {
    const IndexLines lines = IndexLines()
                                 .file(QStringLiteral("a.jpg"), 1)
                                 .file(QStringLiteral("b.jpg"), 1)
                                 .file(QStringLiteral("c.txt"), 1)
                                 .file(QStringLiteral("d.jpg"), 1);
    const std::vector<restore::RestoreTreeRow> rows = builtBothWays(lines).rows;
    // A run of one extension takes its icon name from its first row: b.jpg reuses a.jpg's, but
    // d.jpg follows c.txt and starts a new run with its own name.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].iconName(), "a.jpg");
    EXPECT_EQ(rows[1].iconName(), "a.jpg");
    EXPECT_EQ(rows[2].iconName(), "c.txt");
    EXPECT_EQ(rows[3].iconName(), "d.jpg");
}

TEST(TreeBuild, OddLines) {
    const QString stamp = restoretest::kStamp;
    IndexLines lines;
    // Blanks around the name (a name may begin and end with them), a size with a tail, a
    // short stamp.
    lines.line({"2", "  x.txt  ", "", "12abc", "2", "2007", "0", "0", "0", "1"});
    // No folder row for its folders.
    lines.line({"2", "nested\\deep\\f.txt", "", "1", "2", stamp, "0", "0", "0", "1"});
    // A stamp of 14 characters that are not all digits.
    lines.line({"2", "y", "", "1", "2", "2007031514050x", "0", "0", "0", "1"});
    // A piece without its split file, and a line of one field.
    lines.line({"2", "piece.001", "", "1", "4", stamp, "1", "1", "1", "1"});
    // Of the five lines, the checks below expect four rows.
    lines.line({"2"});
    RestoreTree tree;
    build(tree, lines);
    ASSERT_EQ(tree.rowCount(), 4);
    EXPECT_EQ(tree.row(1).name(), "  x.txt  ");
    EXPECT_EQ(tree.row(1).pathOnDisc(), "  x.txt  ");
    EXPECT_EQ(tree.row(1).size, 12);
    EXPECT_EQ(tree.row(1).modified, 2007u);
    EXPECT_EQ(tree.text(1, restore::TreeColumn::Modified), "");
    // A file whose folders have no rows still gets its level from its path (two separators give
    // level 2), and its parent is 0.
    EXPECT_EQ(tree.row(2).level, 2);
    EXPECT_EQ(tree.text(2, restore::TreeColumn::Parent), "0");
    // A 14-character stamp with a non-digit keeps its leading digits as the number and shows no
    // date text.
    EXPECT_EQ(tree.row(3).modified, 2007031514050u);
    EXPECT_EQ(tree.text(3, restore::TreeColumn::Modified), "");
    // Row 4 comes out with kind 0 and an empty name.
    EXPECT_EQ(tree.text(4, restore::TreeColumn::Kind), "0");
    EXPECT_EQ(tree.text(4, restore::TreeColumn::Name), "");
}

TEST(TreeBuild, FoldersDeeperThanLevel255AreHeldLikeTheOthers) {
    IndexLines lines;
    QString path;
    // 300 nested folders put the deepest at level 299 and row 300, so the file below it is row 301
    // at level 300 with parent 300.
    for (int level = 0; level < 300; ++level) {
        path += QStringLiteral("d%1\\").arg(level);
        lines.folder(path);
    }
    lines.file(path + QStringLiteral("last.txt"), 1, 2);
    RestoreTree tree;
    build(tree, lines);
    ASSERT_EQ(tree.rowCount(), 301);
    EXPECT_EQ(tree.row(301).level, 300);
    EXPECT_EQ(tree.row(301).parent, 300);
    EXPECT_EQ(tree.row(300).parent, 299);
    // The file on disc 2 widens the top folder to "1-2" even beyond level 255, while the deepest
    // folder directly above the file shows "2".
    EXPECT_EQ(tree.row(1).discText(), "1-2");
    EXPECT_EQ(tree.row(300).discText(), "2");
}

// The texts a row takes from its names: leaf name, Name on Disc, Origin Name, the path the
// restore goes by, level, parent, disc text and type.
QStringList nameTexts(const RestoreTree& tree, int r) {
    const restore::RestoreTreeRow& row = tree.row(r);
    // Combines the row's own names with the tree's restore path and shown columns, so one list
    // shows how a name, its Origin Name and its folders were read.
    return {row.name(),
            row.pathOnDisc(),
            row.originName(),
            tree.getRestoreRowPath(r),
            QString::number(row.level),
            tree.text(r, restore::TreeColumn::Parent),
            tree.text(r, restore::TreeColumn::Disc),
            tree.text(r, restore::TreeColumn::Type)};
}

TEST(TreeBuild, NamesStayExactlyAsWrittenWhateverTheirFolders) {
    const QString stamp = restoretest::kStamp;
    // Builds a raw index line carrying an Origin Name with a chosen type field and disc, for
    // folder and split rows the IndexLines helpers give no Origin Name.
    const auto entry = [&stamp](const QString& name, const QString& origin, const char* type,
                                const char* disc) {
        return QStringList{QStringLiteral("1"),
                           name,
                           origin,
                           QStringLiteral("1"),
                           QString::fromLatin1(type),
                           stamp,
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QStringLiteral("0"),
                           QString::fromLatin1(disc)};
    };
    restoretest::Header header;
    // The header declares three discs, matching the highest disc the entries use.
    header.discs = QStringLiteral("3");
    IndexLines lines(header);
    lines.folder(QStringLiteral("Photos\\"))
        .file(QStringLiteral("Photos\\a.zzqq"), 1)
        // Origin Names: shortened on the disc, the same as the Name on Disc, in another folder.
        .file(QStringLiteral("Photos\\LONGNA~1.ZZQ"), 1, 1,
              QStringLiteral("Photos\\Long name.zzqq"))
        .file(QStringLiteral("Photos\\same.zzqq"), 1, 1, QStringLiteral("Photos\\same.zzqq"))
        .file(QStringLiteral("Photos\\moved.zzqq"), 1, 2, QStringLiteral("Other\\Deep\\moved.zzqq"))
        // A folder shortened on the disc, and its files.
        .line(entry(QStringLiteral("Photos\\LONGFO~1\\"), QStringLiteral("Photos\\Long folder\\"),
                    "1", "2"))
        .file(QStringLiteral("Photos\\LONGFO~1\\in.zzqq"), 1, 2,
              QStringLiteral("Photos\\Long folder\\in.zzqq"))
        .file(QStringLiteral("Photos\\LONGFO~1\\plain.zzqq"), 1, 2)
        // Blanks at either end of a folder's and a file's name, a folder named by a blank.
        .folder(QStringLiteral(" Photos \\"), 2)
        .file(QStringLiteral(" Photos \\  both ends  "), 1, 2)
        .folder(QStringLiteral(" Photos \\ \\"), 2)
        .file(QStringLiteral(" Photos \\ \\.zzqq"), 1, 2)
        // A row whose path does not begin with its folder's, folders out of order.
        .file(QStringLiteral("Other\\z.zzqq"), 1, 2)
        .folder(QStringLiteral("B\\"), 2)
        .folder(QStringLiteral("A\\"), 2)
        .file(QStringLiteral("B\\b.zzqq"), 1, 2)
        .file(QStringLiteral("A\\a.zzqq"), 1, 3)
        // Split files in a folder and at the top, and a split file with an Origin Name.
        .split(QStringLiteral("A\\big.zzqq\\"), 30, {3, 3})
        .split(QStringLiteral("top.zzqq\\"), 30, {3})
        .line(entry(QStringLiteral("A\\SPLIT~1.ZZQ\\"), QStringLiteral("A\\split one.zzqq\\"), "3",
                    "3"))
        // Odd paths: an empty component, a separator alone, no name, non-ASCII and a byte
        // order mark inside a name.
        .file(QStringLiteral("A\\\\x.zzqq"), 1, 3)
        .folder(QStringLiteral("A\\\\"), 3)
        .line(entry(QStringLiteral("\\"), QString(), "1", "3"))
        .line(entry(QString(), QString(), "2", "3"))
        .file(QStringLiteral("A\\Ärger \u00e9t\u00e9.zzqq"), 1, 3)
        .file(QStringLiteral("A\\\uFEFFmarked.zzqq"), 1, 3)
        .file(QStringLiteral("readme.zzqq"), 1, 3);
    RestoreTree tree;
    build(tree, lines);

    // Leaf name, Name on Disc, Origin Name, restore path, level, parent, disc text, type.
    const std::vector<QStringList> expected{
        {"Photos", "Photos\\", "", "Photos\\", "0", "0", "1-2", "File Folder"},
        {"a.zzqq", "Photos\\a.zzqq", "", "Photos\\a.zzqq", "1", "1", "1", "ZZQQ File"},
        {"Long name.zzqq", "Photos\\LONGNA~1.ZZQ", "Photos\\Long name.zzqq",
         "Photos\\Long name.zzqq", "1", "1", "1", "ZZQQ File"},
        {"same.zzqq", "Photos\\same.zzqq", "", "Photos\\same.zzqq", "1", "1", "1", "ZZQQ File"},
        {"moved.zzqq", "Photos\\moved.zzqq", "Other\\Deep\\moved.zzqq", "Other\\Deep\\moved.zzqq",
         "2", "0", "2", "ZZQQ File"},
        {"Long folder", "Photos\\LONGFO~1\\", "Photos\\Long folder\\", "Photos\\Long folder\\", "1",
         "1", "2", "File Folder"},
        {"in.zzqq", "Photos\\LONGFO~1\\in.zzqq", "Photos\\Long folder\\in.zzqq",
         "Photos\\Long folder\\in.zzqq", "2", "6", "2", "ZZQQ File"},
        {"plain.zzqq", "Photos\\LONGFO~1\\plain.zzqq", "", "Photos\\LONGFO~1\\plain.zzqq", "2", "6",
         "2", "ZZQQ File"},
        {" Photos ", " Photos \\", "", " Photos \\", "0", "0", "2", "File Folder"},
        {"  both ends  ", " Photos \\  both ends  ", "", " Photos \\  both ends  ", "1", "9", "2",
         "File"},
        {" ", " Photos \\ \\", "", " Photos \\ \\", "1", "9", "2", "File Folder"},
        {".zzqq", " Photos \\ \\.zzqq", "", " Photos \\ \\.zzqq", "2", "11", "2", "ZZQQ File"},
        {"z.zzqq", "Other\\z.zzqq", "", "Other\\z.zzqq", "1", "9", "2", "ZZQQ File"},
        {"B", "B\\", "", "B\\", "0", "0", "2", "File Folder"},
        {"A", "A\\", "", "A\\", "0", "0", "2-0", "File Folder"},
        {"b.zzqq", "B\\b.zzqq", "", "B\\b.zzqq", "1", "15", "2", "ZZQQ File"},
        {"a.zzqq", "A\\a.zzqq", "", "A\\a.zzqq", "1", "15", "3", "ZZQQ File"},
        {"big.zzqq", "A\\big.zzqq\\", "", "A\\big.zzqq\\", "1", "15", "3", "ZZQQ File"},
        {"top.zzqq", "top.zzqq\\", "", "top.zzqq\\", "0", "0", "3", "ZZQQ File"},
        {"split one.zzqq", "A\\SPLIT~1.ZZQ\\", "A\\split one.zzqq\\", "A\\split one.zzqq\\", "1",
         "15", "0", "ZZQQ File"},
        {"x.zzqq", "A\\\\x.zzqq", "", "A\\\\x.zzqq", "2", "11", "3", "ZZQQ File"},
        {"A\\", "A\\\\", "", "A\\\\", "1", "15", "3", "File Folder"},
        {"", "\\", "", "\\", "0", "0", "3", "File Folder"},
        {"", "", "", "", "-1", "0", "3", "File"},
        {"Ärger été.zzqq", "A\\Ärger été.zzqq", "", "A\\Ärger été.zzqq", "1", "23", "3",
         "ZZQQ File"},
        // (a text made of UTF-8 would drop the mark at its start)
        {QStringLiteral("\uFEFFmarked.zzqq"), "A\\\uFEFFmarked.zzqq", "", "A\\\uFEFFmarked.zzqq",
         "1", "23", "3", "ZZQQ File"},
        {"readme.zzqq", "readme.zzqq", "", "readme.zzqq", "-1", "0", "3", "ZZQQ File"},
    };
    // Used twice, after the build and after the piece rows are removed, so removal must restore
    // every row exactly as built.
    const auto expectRows = [&tree, &expected](const char* when) {
        ASSERT_EQ(tree.rowCount(), static_cast<int>(expected.size())) << when;
        for (int r = 1; r <= tree.rowCount(); ++r)
            EXPECT_EQ(nameTexts(tree, r), expected[static_cast<std::size_t>(r - 1)])
                << when << ", row " << r;
    };
    expectRows("built");

    // The piece rows a restore puts below its split files, then the rows once they are gone.
    for (int r = 1; r <= tree.rowCount(); ++r)
        tree.row(r).check = restore::RestoreCheckState::Checked;
    std::vector<int> discs;
    restore::collectRestoreDiscs(tree, false, discs, [] { return false; });
    // Traced: big.zzqq at row 18 gets its pieces .001 and .002 as rows 19 and 20, pushing top.zzqq
    // to row 21 with its one piece at 22; 27 rows plus 3 pieces make 30.
    const std::vector<std::pair<int, QStringList>> pieces{
        {19,
         {"big.zzqq", "A\\big.zzqq\\big.zzqq.001", "", "A\\big.zzqq\\big.zzqq.001", "1", "15", "3",
          "ZZQQ File"}},
        {20,
         {"big.zzqq", "A\\big.zzqq\\big.zzqq.002", "", "A\\big.zzqq\\big.zzqq.002", "1", "15", "3",
          "ZZQQ File"}},
        {22,
         {"top.zzqq", "top.zzqq\\top.zzqq.001", "", "top.zzqq\\top.zzqq.001", "0", "0", "3",
          "ZZQQ File"}},
    };
    ASSERT_EQ(tree.rowCount(), static_cast<int>(expected.size() + pieces.size()));
    for (const auto& [r, texts] : pieces) {
        EXPECT_EQ(tree.row(r).kind, restore::kKindPiece) << "row " << r;
        EXPECT_EQ(nameTexts(tree, r), texts) << "row " << r;
    }
    // After the pieces go, the row numbers and parent numbers must be back to the built ones.
    restore::removePieceRows(tree);
    expectRows("with the piece rows removed");
}

// The Name on Disc and the leaf name of rows whose names are not valid UTF-8 around their
// separators: each is the text of the bytes as written, whatever bytes stand beside a "\".
TEST(TreeBuild, NamesOfAnyBytesAreTheirTextAsWritten) {
    // Each of the 11 parts is paired with each other part in two shapes, with and without a
    // trailing separator: 11 × 11 × 2 × 2 = 484 names.
    const std::vector<QByteArray> parts{
        "a",         "\xE2", "\xE2\x82", "\xF0\x9F\x98", "\x82", "\xEF\xBB\xBF", "\xFF", " ",
        "\xC3\xA4 ", ".",    ""};
    std::vector<QByteArray> names;
    for (const QByteArray& first : parts)
        for (const QByteArray& second : parts)
            for (const char* end : {"", "\\"}) {
                names.push_back(first + '\\' + second + end);
                names.push_back(first + second + '\\' + first + end);
            }
    restore::IndexTable table;
    // The first line is the default header of an IndexLines; only the file lines below are built
    // from raw bytes.
    table.appendLine(QByteArrayView(IndexLines().lines().front().toUtf8()));
    for (const QByteArray& name : names)
        table.appendLine(QByteArrayView("2\t" + name + "\t\t1\t2\t20070315140509\t0\t0\t0\t1"));
    // The table is built directly, without the as-read path, because the names are appended as raw
    // bytes.
    const restore::BuiltTree built = buildTreeRows(table, kInstaller);
    ASSERT_EQ(built.rows.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString path = restore::indexFieldText(names[i]);
        // The leaf as the tree shows it: after the last "\" (a trailing one left out), the
        // whole path when nothing follows that.
        const QString inner = path.endsWith(u'\\') ? path.chopped(1) : path;
        // Example: "a\\\\" is chopped to "a\\", whose last separator is at its end, so after is
        // empty and the name is "a\\" itself, the same as the "A\\" row in the test above.
        const QString after = inner.mid(inner.lastIndexOf(u'\\') + 1);
        const restore::RestoreTreeRow& row = built.rows[i];
        EXPECT_EQ(row.pathOnDisc(), path) << names[i].toHex().toStdString();
        EXPECT_EQ(row.name(), after.isEmpty() ? inner : after) << names[i].toHex().toStdString();
        // The level must equal the depth the disc-path rules give the same text.
        EXPECT_EQ(row.level, core::kDiscPath.pathDepth(path)) << names[i].toHex().toStdString();
    }
}

TEST(TreeBuild, SummaryLines) {
    core::ScopedDisplayLocale locale;
    struct Case {
        restoretest::Header header;
        bool differential;
        int installer;
        const char* line;
    };
    // The positional fields include a file count, a byte count, a split-file count and the disc
    // count as text.
    restoretest::Header three{
        QStringLiteral("Photos"), 1520, 6657199309, restoretest::kStamp, 2, 6, 1600,
        QStringLiteral("3")};
    restoretest::Header one{QStringLiteral("Docs"), 1, 100, restoretest::kStamp, 0, 0, 1,
                            QStringLiteral("1")};
    restoretest::Header oneSplit = three;
    oneSplit.splitFiles = 1;
    // An installer count of 1 takes one file off the count (1520 to 1519), and 6,657,199,309 bytes
    // show as 6.2 GB; 100 bytes still show as "1 KB".
    const std::vector<Case> cases{
        {three, false, 0, "Full backup:  3 discs, 1520 files, 2 files split, 6.2 GB."},
        {one, true, 0, "Differential backup:  1 disc, 1 file, 1 KB."},
        {oneSplit, false, 1, "Full backup:  3 discs, 1519 files, 1 file split, 6.2 GB."},
        {one, false, 1, "Full backup:  1 disc, 0 files, 1 KB."}, // the installer alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            restore::backupSummaryLine(IndexLines(c.header).table(), c.differential, c.installer),
            c.line);
}

} // namespace
