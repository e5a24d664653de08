// The item model of the restore tree: a sound Qt model over the flat rows, the outline
// from the outline levels, check boxes through the page's handler, and rows inserted and
// removed by position (a restore's piece rows) while the views keep their expanded folders.

#include "PageFixture.h"

#include "restore/ui/RestoreTreeModel.h"
#include "restore/ui/RestoreTreeView.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using restore::ui::RestoreTreeModel;
using restoretest::IndexLines;

IndexLines sample() {
    return IndexLines()
        .file(QStringLiteral("notes.txt"), 1)                    // 1
        .folder(QStringLiteral("Photos\\"))                      // 2
        .file(QStringLiteral("Photos\\a.jpg"), 10)               // 3
        .folder(QStringLiteral("Photos\\Sub\\"))                 // 4
        .file(QStringLiteral("Photos\\Sub\\x.jpg"), 20)          // 5
        .split(QStringLiteral("Photos\\big.iso\\"), 300, {1, 2}) // 6
        .folder(QStringLiteral("Docs\\"))                        // 7
        .file(QStringLiteral("Docs\\d.txt"), 1);                 // 8
}

class TreeModel : public ::testing::Test, protected restoretest::PageFixture {
protected:
    TreeModel() { load(sample()); }

    // The tree rows of the indexes below `parent`, in order.
    std::vector<int> rowsBelow(const QModelIndex& parent = {}) const {
        std::vector<int> rows;
        for (int i = 0; i < model.rowCount(parent); ++i)
            rows.push_back(RestoreTreeModel::treeRow(model.index(i, 0, parent)));
        return rows;
    }

    RestoreTreeModel model{page};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TreeModel, TheOutlineFollowsTheLevels) {
    EXPECT_EQ(rowsBelow(), (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(rowsBelow(model.indexOfRow(2)), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(rowsBelow(model.indexOfRow(4)), (std::vector<int>{5}));
    EXPECT_EQ(rowsBelow(model.indexOfRow(7)), (std::vector<int>{8}));
    EXPECT_EQ(model.rowCount(model.indexOfRow(6)), 0);
    EXPECT_EQ(RestoreTreeModel::treeRow(model.indexOfRow(5).parent()), 4);
    EXPECT_FALSE(model.indexOfRow(2).parent().isValid());
    EXPECT_EQ(model.columnCount(), restore::kTreeColumns);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), " Size");
    EXPECT_EQ(model.indexOfRow(6, 1).data().toString(), "1-2");
    EXPECT_EQ(model.indexOfRow(6, 5).data().toString(), "3");
    EXPECT_FALSE(model.flags(model.indexOfRow(3, 1)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.flags(model.indexOfRow(3, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(TreeModel, CheckBoxesGoThroughThePage) {
    const QModelIndex x = model.indexOfRow(5);
    ASSERT_TRUE(model.setData(x, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.indexOfRow(4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.indexOfRow(2).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
    EXPECT_EQ(page.tree().totals.SelectedBytes, 20);
    EXPECT_EQ(page.infoLine(2), "Restore selected:  1 file, 1 KB.");
    // A partly box offered "checked" by the view: every row below it is checked.
    ASSERT_TRUE(model.setData(model.indexOfRow(2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(page.tree().totals.CheckedRowCount, 5);
    EXPECT_EQ(page.tree().totals.SelectedBytes, 330);
    // The same state again is no click.
    model.setData(model.indexOfRow(2), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(page.tree().totals.CheckedRowCount, 5);
    EXPECT_FALSE(model.setData(model.indexOfRow(2, 1), Qt::Unchecked, Qt::CheckStateRole));
}

TEST_F(TreeModel, InsertedAndRemovedRowsKeepTheViewsFoldersAndCurrentRow) {
    restore::ui::RestoreTreeView view(page);
    view.expand(view.treeModel().indexOfRow(7)); // Docs
    view.setCurrentIndex(view.treeModel().indexOfRow(8));
    const RestoreTreeModel& viewModel = view.treeModel();

    // Two piece rows below the split file, at its level, as a restore inserts them.
    std::vector<restore::RestoreTreeRow> pieces(2, page.tree().row(6));
    for (std::size_t k = 0; k < pieces.size(); ++k)
        pieces[k].kind = restore::kKindPiece;
    page.tree().insertRows(7, pieces);
    ASSERT_EQ(page.tree().rowCount(), 10);
    EXPECT_EQ(rowsBelow(model.indexOfRow(2)), (std::vector<int>{3, 4, 6, 7, 8}));
    EXPECT_TRUE(view.isExpanded(viewModel.indexOfRow(9))); // Docs, two rows further
    EXPECT_EQ(RestoreTreeModel::treeRow(view.currentIndex()), 10);

    page.tree().removeRows(7, 2);
    EXPECT_EQ(rowsBelow(model.indexOfRow(2)), (std::vector<int>{3, 4, 6}));
    EXPECT_TRUE(view.isExpanded(viewModel.indexOfRow(7)));
    EXPECT_EQ(RestoreTreeModel::treeRow(view.currentIndex()), 8);

    // The current row itself removed: nothing is current.
    page.tree().removeRows(8, 1);
    EXPECT_FALSE(view.currentIndex().isValid());
}

// A restore puts the piece rows of every ticked split file in at once and takes them all out
// again; the view keeps its expanded folders and its current row throughout.
TEST_F(TreeModel, PieceRowsOfSeveralSplitFilesKeepTheViewsFoldersAndCurrentRow) {
    load(IndexLines()
             .folder(QStringLiteral("A\\"))                       // 1
             .split(QStringLiteral("A\\a.iso\\"), 300, {1, 2})    // 2
             .folder(QStringLiteral("B\\"))                       // 3
             .split(QStringLiteral("B\\b.iso\\"), 300, {2, 2, 3}) // 4
             .file(QStringLiteral("B\\c.txt"), 1, 3));            // 5
    restore::ui::RestoreTreeView view(page);
    const RestoreTreeModel& viewModel = view.treeModel();
    view.expand(viewModel.indexOfRow(3));
    view.setCurrentIndex(viewModel.indexOfRow(5));
    page.SelectAllRestoreItems();

    page.restoreAction().doGetRestoreDisc();
    ASSERT_EQ(page.tree().rowCount(), 10);
    EXPECT_EQ(rowsBelow(model.indexOfRow(1)), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(rowsBelow(model.indexOfRow(5)), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_TRUE(view.isExpanded(viewModel.indexOfRow(5))); // B, two piece rows further
    EXPECT_EQ(RestoreTreeModel::treeRow(view.currentIndex()), 10);

    page.restoreAction().RemovePieceRows();
    ASSERT_EQ(page.tree().rowCount(), 5);
    EXPECT_EQ(rowsBelow(model.indexOfRow(3)), (std::vector<int>{4, 5}));
    EXPECT_TRUE(view.isExpanded(viewModel.indexOfRow(3)));
    EXPECT_EQ(RestoreTreeModel::treeRow(view.currentIndex()), 5);
}

TEST_F(TreeModel, ARebuildResetsTheModel) {
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    load(IndexLines().file(QStringLiteral("one"), 1));
    EXPECT_GE(resets.count(), 1);
    EXPECT_EQ(rowsBelow(), std::vector<int>{1});
    page.ResetRestorePage();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
