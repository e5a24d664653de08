// A backup index of a million entries builds its tree with the right rows and totals.
// Untimed: the benchmark (bench/restore) measures it.

#include "PageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Builds the restore tree from an index of one header line followed by 1,000 folder rows, each
// with 999 file rows, all appended straight into the page's index table. It then checks the tree's
// shape, the last folder and its last file, the Select All totals, and what unchecking one folder
// does. Nothing is timed.
TEST(LargeIndex, AMillionEntriesBuildTheirTree) {
    restoretest::PageFixture f;
    // 1,000 folders of 999 files each, on discs 1 to 10.
    constexpr int kFolders = 1000;
    constexpr int kFilesPerFolder = 999;
    restore::IndexTable& index = f.page.indexTable();
    // The header carries 999,000 (1,000 × 999) and 1,000,000 (1,000 × 1,000).
    index.appendLine(QStringLiteral("VORKAN2.0\tBig\t%1\t0\t0\t%2\t0\t0\t%3\t10")
                         .arg(kFolders * kFilesPerFolder)
                         .arg(restoretest::kStamp)
                         .arg(kFolders * (kFilesPerFolder + 1)));
    // The lines are written into one buffer: a million QString formattings would take
    // longer than the build itself under the sanitizers.
    std::u16string line;
    // The digits are appended as ASCII into the UTF-16 buffer, so no QString is formatted for each
    // row.
    const auto number = [&line](int value) {
        const std::string digits = std::to_string(value);
        line.append(digits.begin(), digits.end());
    };
    const auto text = [&line](std::string_view ascii) {
        line.append(ascii.begin(), ascii.end());
    };
    const std::string stamp = restoretest::kStamp.toStdString();
    for (int d = 0; d < kFolders; ++d) {
        const auto folder = [&] {
            text("Data\\d");
            number(d);
            text("\\");
        };
        const auto tail = [&](int size, std::string_view type) {
            text("\t\t");
            number(size);
            text("\t");
            text(type);
            text("\t");
            text(stamp);
            text("\t0\t0\t0\t");
            // The disc number is d / 100 + 1: folders d0 to d99 go on disc 1, and d900 to d999 go
            // on disc 10.
            number(d / 100 + 1);
            index.appendLine(QStringView(line));
        };
        line.clear();
        // Each folder row comes first, with size 0 and type "1". Its files follow with type "2"
        // and sizes 1 to 999.
        text("2\t");
        folder();
        tail(0, "1");
        for (int i = 0; i < kFilesPerFolder; ++i) {
            line.clear();
            text("2\t");
            folder();
            text("IMG_");
            number(i);
            text(".JPG");
            tail(i + 1, "2");
        }
    }
    // The table holds the header plus 1,000,000 rows.
    ASSERT_EQ(index.rows(), 1 + kFolders * (kFilesPerFolder + 1));

    f.page.buildRestoreTree();
    const restore::RestoreTree& tree = f.page.tree();
    ASSERT_EQ(tree.rowCount(), kFolders * (kFilesPerFolder + 1));
    EXPECT_EQ(tree.treeRowCount, tree.rowCount());
    EXPECT_EQ(tree.maxOutlineLevel, 2);
    // Building the tree empties the index table.
    EXPECT_EQ(f.page.indexTable().rows(), 0);
    // Rows are numbered from 1, and folder d lands on row 1 + d × 1000. The last folder is
    // therefore row 999,001 (1,000,000 − 999).
    const int lastFolder = tree.rowCount() - kFilesPerFolder;
    EXPECT_EQ(tree.row(lastFolder).name(), "d999");
    EXPECT_EQ(tree.row(lastFolder).ownRow, lastFolder);
    EXPECT_EQ(tree.row(tree.rowCount()).parent, lastFolder);
    EXPECT_EQ(tree.row(tree.rowCount()).icon, restore::RowIcon::None);
    // The last file is in folder d999, and 999 / 100 + 1 gives disc 10.
    EXPECT_EQ(tree.text(tree.rowCount(), restore::TreeColumn::Disc), "10");

    f.page.selectAllRestoreItems();
    EXPECT_EQ(tree.totals.checkedRowCount, tree.rowCount());
    EXPECT_EQ(tree.totals.selectedFileCount, kFolders * kFilesPerFolder);
    // Each folder holds 1 + 2 + … + 999 = 499,500 bytes, so all 1,000 folders hold 499,500,000.
    const std::int64_t perFolder = std::int64_t{kFilesPerFolder} * (kFilesPerFolder + 1) / 2;
    EXPECT_EQ(tree.totals.selectedBytes, perFolder * kFolders);
    // Unchecking the last folder removes its 999 files from the count and unchecks its first file.
    f.page.checkBoxClicked(lastFolder, restore::RestoreCheckState::Unchecked);
    EXPECT_EQ(tree.totals.selectedFileCount, (kFolders - 1) * kFilesPerFolder);
    EXPECT_EQ(tree.row(lastFolder + 1).check, restore::RestoreCheckState::Unchecked);
}

} // namespace
