// The item model of the restore tree: a sound Qt model over the flat rows, the outline
// from the outline levels, check boxes through the page's handler, and rows inserted and
// removed by position (a restore's piece rows) while the views keep their expanded folders.

#include "PageFixture.h"

#include "core/program/ActionRun.h"
#include "restore/ui/RestoreTreeModel.h"
#include "restore/ui/RestoreTreeView.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>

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
    // Every test starts with the fixture's model on a page loaded with sample().
    TreeModel() { load(sample()); }

    // The tree rows of the indexes below `parent`, in order.
    std::vector<int> rowsBelow(const QModelIndex& parent = {}) const {
        std::vector<int> rows;
        for (int i = 0; i < model.rowCount(parent); ++i)
            rows.push_back(RestoreTreeModel::treeRow(model.index(i, 0, parent)));
        return rows;
    }

    RestoreTreeModel model{page};
    // Declared after model, so it is built once model exists. In Fatal mode,
    // QAbstractItemModelTester checks the model's answers on each change and aborts the test at
    // the first broken Qt model rule.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TreeModel, TheOutlineFollowsTheLevels) {
    EXPECT_EQ(rowsBelow(), (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(rowsBelow(model.indexOfRow(2)), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(rowsBelow(model.indexOfRow(4)), (std::vector<int>{5}));
    EXPECT_EQ(rowsBelow(model.indexOfRow(7)), (std::vector<int>{8}));
    // A split file holds no rows of its own; its piece rows, when a restore adds them, sit beside
    // it at its level.
    EXPECT_EQ(model.rowCount(model.indexOfRow(6)), 0);
    EXPECT_EQ(RestoreTreeModel::treeRow(model.indexOfRow(5).parent()), 4);
    EXPECT_FALSE(model.indexOfRow(2).parent().isValid());
    EXPECT_EQ(model.columnCount(), restore::kTreeColumns);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), " Size");
    // Column 1 of the split row shows 1-2 for its list {1, 2}.
    EXPECT_EQ(model.indexOfRow(6, 1).data().toString(), "1-2");
    EXPECT_EQ(model.indexOfRow(6, 5).data().toString(), "3");
    // Column 1 carries no check box, and the name cell is not editable.
    EXPECT_FALSE(model.flags(model.indexOfRow(3, 1)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.flags(model.indexOfRow(3, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(TreeModel, CheckBoxesGoThroughThePage) {
    const QModelIndex x = model.indexOfRow(5);
    // Checking x.jpg (5) checks Sub (4), whose only row it is, and leaves Photos (2) partly
    // checked, with 20 bytes selected.
    ASSERT_TRUE(model.setData(x, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.indexOfRow(4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.indexOfRow(2).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
    EXPECT_EQ(page.tree().totals.selectedBytes, 20);
    EXPECT_EQ(page.infoLine(2), "Restore selected:  1 file, 1 KB.");
    // A partly box offered "checked" by the view: every row below it is checked.
    ASSERT_TRUE(model.setData(model.indexOfRow(2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(page.tree().totals.checkedRowCount, 5);
    EXPECT_EQ(page.tree().totals.selectedBytes, 330);
    // The same state again is no click.
    model.setData(model.indexOfRow(2), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(page.tree().totals.checkedRowCount, 5);
    // setData with CheckStateRole on column 1 is refused.
    EXPECT_FALSE(model.setData(model.indexOfRow(2, 1), Qt::Unchecked, Qt::CheckStateRole));
}

TEST_F(TreeModel, InsertedAndRemovedRowsKeepTheViewsFoldersAndCurrentRow) {
    // The view holds a model of its own on the same page, and it is checked beside the fixture's
    // model.
    restore::ui::RestoreTreeView view(page);
    view.expand(view.treeModel().indexOfRow(7)); // Docs
    view.setCurrentIndex(view.treeModel().indexOfRow(8));
    const RestoreTreeModel& viewModel = view.treeModel();

    // Two piece rows below the split file, at its level, as a restore inserts them.
    std::vector<restore::RestoreTreeRow> pieces(2, page.tree().row(6));
    // Each copy of row 6 becomes a piece row through its kind alone and keeps row 6's level.
    for (std::size_t k = 0; k < pieces.size(); ++k)
        pieces[k].kind = restore::kKindPiece;
    // Inserting at 7 puts the pieces before Docs, so they join Photos as tree rows 7 and 8, and
    // Docs and d.txt move to rows 9 and 10.
    page.tree().insertRows(7, pieces);
    ASSERT_EQ(page.tree().rowCount(), 10);
    EXPECT_EQ(rowsBelow(model.indexOfRow(2)), (std::vector<int>{3, 4, 6, 7, 8}));
    EXPECT_TRUE(view.isExpanded(viewModel.indexOfRow(9))); // Docs, two rows further
    EXPECT_EQ(RestoreTreeModel::treeRow(view.currentIndex()), 10);

    // Removing them moves Docs back to 7 and d.txt, still current, back to 8.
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
    // A (1) holds a.iso (2), and B (3) holds b.iso (4) and c.txt (5). The split lists have two and
    // three entries, and the restore adds that many piece rows: 5 + 2 + 3 = 10 rows.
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
    // Piece rows are added for ticked split files, so every row is ticked first.
    page.selectAllRestoreItems();

    // Asking for the needed discs inserts the piece rows, as the row count then shows.
    page.restoreAction().neededRestoreDiscs(core::ActionRun(eventLog));
    ASSERT_EQ(page.tree().rowCount(), 10);
    EXPECT_EQ(rowsBelow(model.indexOfRow(1)), (std::vector<int>{2, 3, 4}));
    // B moves from row 3 to row 5 and holds b.iso (6), its three pieces and c.txt (10), which
    // stays current.
    EXPECT_EQ(rowsBelow(model.indexOfRow(5)), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_TRUE(view.isExpanded(viewModel.indexOfRow(5))); // B, two piece rows further
    EXPECT_EQ(RestoreTreeModel::treeRow(view.currentIndex()), 10);

    page.restoreAction().removePieceRows();
    ASSERT_EQ(page.tree().rowCount(), 5);
    EXPECT_EQ(rowsBelow(model.indexOfRow(3)), (std::vector<int>{4, 5}));
    EXPECT_TRUE(view.isExpanded(viewModel.indexOfRow(3)));
    EXPECT_EQ(RestoreTreeModel::treeRow(view.currentIndex()), 5);
}

// The piece rows of a restore in a shown, fully expanded tree: each split file's pieces go in
// as one insert beside it and out as one removal, never as a new layout of the whole outline;
// the folders stay expanded, the current row stays current and the boxes keep their states.
TEST_F(TreeModel, PieceRowsGoInAndOutAsOneInsertAndRemovalPerSplitFile) {
    // The piece counts are top.iso 2, a.iso 3, s.iso 2 and c.iso 2, which with the nine loaded
    // rows make the 18 asserted below.
    load(IndexLines()
             .split(QStringLiteral("top.iso\\"), 300, {1, 2})     // 1
             .folder(QStringLiteral("A\\"))                       // 2
             .split(QStringLiteral("A\\a.iso\\"), 300, {1, 2, 3}) // 3
             .folder(QStringLiteral("A\\S\\"))                    // 4
             .split(QStringLiteral("A\\S\\s.iso\\"), 300, {3, 4}) // 5
             .file(QStringLiteral("A\\b.txt"), 1, 3)              // 6
             .split(QStringLiteral("A\\c.iso\\"), 300, {4, 5})    // 7
             .folder(QStringLiteral("B\\"))                       // 8
             .file(QStringLiteral("B\\d.txt"), 1, 5));            // 9
    restore::ui::RestoreTreeView view(page);
    view.show();
    view.expandAll();
    page.selectAllRestoreItems();
    // Unchecking A\b.txt leaves A partly checked, a state the piece rows must not disturb.
    page.checkBoxClicked(6, restore::RestoreCheckState::Unchecked); // A\b.txt
    const RestoreTreeModel& viewModel = view.treeModel();
    view.setCurrentIndex(viewModel.indexOfRow(9));
    // Each rowsInserted or rowsRemoved call carries the parent index and the first and last
    // positions under it; layoutChanged must not fire at all.
    QSignalSpy inserts(&viewModel, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(&viewModel, &QAbstractItemModel::rowsRemoved);
    QSignalSpy layouts(&viewModel, &QAbstractItemModel::layoutChanged);
    // Turns each recorded call into a tuple of the holder's tree row, the first position and the
    // last; the root as holder gives tree row 0.
    const auto runsOf = [](const QSignalSpy& spy) {
        std::vector<std::tuple<int, int, int>> runs; // holder row, first, last
        for (const QList<QVariant>& call : spy)
            runs.emplace_back(RestoreTreeModel::treeRow(call[0].value<QModelIndex>()),
                              call[1].toInt(), call[2].toInt());
        return runs;
    };

    page.restoreAction().neededRestoreDiscs(core::ActionRun(eventLog));
    ASSERT_EQ(page.tree().rowCount(), 9 + 2 + 3 + 2 + 2);
    EXPECT_EQ(layouts.count(), 0);
    // Holders and places as they stand after the inserts.
    EXPECT_EQ(runsOf(inserts),
              (std::vector<std::tuple<int, int, int>>{{0, 1, 2}, {4, 1, 3}, {9, 1, 2}, {4, 7, 8}}));
    EXPECT_EQ(rowsBelow(), (std::vector<int>{1, 2, 3, 4, 17}));
    EXPECT_EQ(rowsBelow(viewModel.indexOfRow(4)),
              (std::vector<int>{5, 6, 7, 8, 9, 13, 14, 15, 16}));
    EXPECT_EQ(rowsBelow(viewModel.indexOfRow(9)), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(rowsBelow(viewModel.indexOfRow(17)), (std::vector<int>{18}));
    // Every tree row maps back to itself through the view's model, and column 0 shows that row's
    // name.
    for (int r = 1; r <= page.tree().rowCount(); ++r) {
        const QModelIndex cell = viewModel.indexOfRow(r);
        ASSERT_EQ(RestoreTreeModel::treeRow(cell), r);
        EXPECT_EQ(cell.data().toString(), page.tree().row(r).name()) << r;
    }
    for (const int folder : {4, 9, 17})
        EXPECT_TRUE(view.isExpanded(viewModel.indexOfRow(folder))) << folder;
    EXPECT_EQ(RestoreTreeModel::treeRow(view.currentIndex()), 18);
    // b.txt, now row 13, stays unchecked, and A stays partly checked.
    EXPECT_EQ(viewModel.indexOfRow(13).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(viewModel.indexOfRow(4).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);

    page.restoreAction().removePieceRows();
    ASSERT_EQ(page.tree().rowCount(), 9);
    EXPECT_EQ(layouts.count(), 0);
    // There are four removals, one per split file, and the outline returns to the loaded one.
    EXPECT_EQ(removals.count(), 4);
    EXPECT_EQ(rowsBelow(), (std::vector<int>{1, 2, 8}));
    EXPECT_EQ(rowsBelow(viewModel.indexOfRow(2)), (std::vector<int>{3, 4, 6, 7}));
    EXPECT_EQ(rowsBelow(viewModel.indexOfRow(4)), (std::vector<int>{5}));
    for (const int folder : {2, 4, 8})
        EXPECT_TRUE(view.isExpanded(viewModel.indexOfRow(folder))) << folder;
    // B\d.txt, current as row 18, is row 9 again.
    EXPECT_EQ(RestoreTreeModel::treeRow(view.currentIndex()), 9);
    EXPECT_EQ(viewModel.indexOfRow(6).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(viewModel.indexOfRow(2).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
}

// Whatever rows go in or out, the outline is the one the rows give, as a model built afresh
// on them lays it out, and the view keeps its expanded folders.
TEST_F(TreeModel, InsertsAndRemovalsLeaveTheOutlineOfTheRows) {
    using restore::RestoreTree;
    // like copies row r with its level replaced; since the outline comes from levels, the level
    // decides where each new row lands.
    const auto like = [this](int r, int level) {
        restore::RestoreTreeRow row = page.tree().row(r);
        row.level = level;
        return std::vector<restore::RestoreTreeRow>{row};
    };
    const auto rowsLike = [&like](int r, const std::vector<int>& levels) {
        std::vector<restore::RestoreTreeRow> rows;
        for (const int level : levels)
            rows.push_back(like(r, level).front());
        return rows;
    };
    const struct {
        const char* change;
        std::function<void(RestoreTree&)> apply;
    } cases[] = {
        {"a file first",
         [&](RestoreTree& t) {
             t.insertRows(1, like(1, -1));
         }},
        {"files last",
         [&](RestoreTree& t) {
             t.insertRows(9, rowsLike(8, {1, 1}));
         }},
        {"files before a folder's first row",
         [&](RestoreTree& t) {
             t.insertRows(3, rowsLike(3, {1, 1}));
         }},
        {"files after a top-level file",
         [&](RestoreTree& t) {
             t.insertRows(2, rowsLike(1, {0, 0}));
         }},
        {"a folder that takes the rows after it",
         [&](RestoreTree& t) {
             t.insertRows(3, like(7, 0));
         }},
        {"rows of two levels",
         [&](RestoreTree& t) {
             t.insertRows(5, rowsLike(5, {1, 2}));
         }},
        {"in several places",
         [&](RestoreTree& t) {
             // Three blocks, not given in position order, go in through one call.
             std::vector<RestoreTree::RowBlock> blocks;
             blocks.push_back({7, like(6, 1)});
             blocks.push_back({2, like(1, -1)});
             blocks.push_back({9, rowsLike(8, {1, 1, 1})});
             t.insertRows(std::move(blocks));
         }},
        {"a folder without its rows",
         [](RestoreTree& t) {
             t.removeRows(4, 1);
         }},
        {"a folder with its rows",
         [](RestoreTree& t) {
             t.removeRows(4, 2);
         }},
        {"rows of two holders",
         [](RestoreTree& t) {
             t.removeRows(6, 3);
         }},
        {"every file",
         [](RestoreTree& t) {
             // Keeps only the rows whose kind is kKindFolder.
             t.removeRowsIf([](const restore::RestoreTreeRow& row) {
                 return row.kind != restore::kKindFolder;
             });
         }},
    };
    // For each tree row, the list holds the tree row of its parent (0 at the top) and its position
    // there; two models with equal lists lay out the same outline.
    const auto outline = [](const RestoreTreeModel& m, int rows) {
        std::vector<std::pair<int, int>> holderAndPlace;
        for (int r = 1; r <= rows; ++r) {
            const QModelIndex cell = m.indexOfRow(r);
            holderAndPlace.emplace_back(RestoreTreeModel::treeRow(cell.parent()), cell.row());
        }
        return holderAndPlace;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from a fresh load and a new, fully expanded view.
        load(sample());
        restore::ui::RestoreTreeView view(page);
        view.expandAll();
        // Persistent indexes follow the folders through the change; a removed folder's index
        // becomes invalid and is skipped below.
        std::vector<QPersistentModelIndex> folders;
        for (const int r : {2, 4, 7})
            folders.emplace_back(view.treeModel().indexOfRow(r));

        c.apply(page.tree());
        const int rows = page.tree().rowCount();
        // A model built after the change gives the reference outline that both updated models must
        // match.
        const RestoreTreeModel fresh(page);
        EXPECT_EQ(outline(model, rows), outline(fresh, rows));
        EXPECT_EQ(outline(view.treeModel(), rows), outline(fresh, rows));
        for (const QPersistentModelIndex& folder : folders) {
            if (folder.isValid()) {
                EXPECT_TRUE(view.isExpanded(folder)) << RestoreTreeModel::treeRow(folder);
            }
        }
    }
}

TEST_F(TreeModel, ARebuildResetsTheModel) {
    // Loading new rows resets the model rather than moving rows one by one, and resetRestorePage
    // then empties it.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    load(IndexLines().file(QStringLiteral("one"), 1));
    EXPECT_GE(resets.count(), 1);
    EXPECT_EQ(rowsBelow(), std::vector<int>{1});
    page.resetRestorePage();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
