// The selection of the restore tree: random trees and random clicks keep the totals equal
// to a recount and every folder in agreement with the rows directly below it; the Part's
// cases one by one.

#include "IndexLines.h"

#include "restore/RestoreSelection.h"
#include "restore/RestoreTree.h"
#include "restore/RestoreTreeBuilder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using restore::RestoreCheckState;
using restore::RestoreTree;
using restoretest::IndexLines;
using State = RestoreCheckState;

// Builds the rows from the lines' table, clears the tree, then sets the row count and the deepest
// outline level before the rows are handed over; the count is read before std::move, because the
// moved-from vector may be empty afterwards.
void rebuild(RestoreTree& tree, const IndexLines& lines) {
    restore::BuiltTree built = restore::buildTreeRows(lines.table(), QString());
    tree.clear();
    tree.treeRowCount = static_cast<int>(built.rows.size());
    tree.maxOutlineLevel = built.maxOutlineLevel;
    tree.setRows(std::move(built.rows));
}

// The totals and folder states as they must be, recounted from the rows.
::testing::AssertionResult consistent(const RestoreTree& tree) {
    restore::SelectionTotals recount;
    // Rows are numbered from 1 to rowCount inclusive, here and in every loop of this file.
    for (int r = 1; r <= tree.rowCount(); ++r) {
        const restore::RestoreTreeRow& row = tree.row(r);
        // The grey states are only offers that a click may pass in, so a row that still holds one
        // after a click fails the check.
        if (row.check == State::GreyChecked || row.check == State::GreyUnchecked)
            return ::testing::AssertionFailure() << "row " << r << " kept a three-state value";
        // Partly is a folder's state only; a file row is either checked or unchecked.
        if (row.check == State::Partly && !row.isFolder())
            return ::testing::AssertionFailure() << "file row " << r << " is partly";
        // Only Checked rows add to the totals, so a Partly folder counts nothing.
        if (row.check != State::Checked)
            continue;
        ++recount.checkedRowCount;
        if (row.hasSize()) {
            ++recount.selectedFileCount;
            recount.selectedBytes += row.size;
        }
    }
    // All three totals must match the recount; the message prints each as rows/files/bytes.
    if (recount.checkedRowCount != tree.totals.checkedRowCount ||
        recount.selectedFileCount != tree.totals.selectedFileCount ||
        recount.selectedBytes != tree.totals.selectedBytes)
        return ::testing::AssertionFailure()
               << "totals " << tree.totals.checkedRowCount << "/" << tree.totals.selectedFileCount
               << "/" << tree.totals.selectedBytes << ", recount " << recount.checkedRowCount << "/"
               << recount.selectedFileCount << "/" << recount.selectedBytes;
    // Second pass: each folder's state must follow from its direct children only, which are the
    // rows whose parent is that folder.
    for (int f = 1; f <= tree.rowCount(); ++f) {
        if (!tree.row(f).isFolder())
            continue;
        bool any = false, allChecked = true, allUnchecked = true;
        // Only rows after the folder are searched, so a child is expected to follow its folder.
        for (int r = f + 1; r <= tree.rowCount(); ++r) {
            if (tree.row(r).parent != f)
                continue;
            any = true;
            allChecked = allChecked && tree.row(r).check == State::Checked;
            allUnchecked = allUnchecked && tree.row(r).check == State::Unchecked;
        }
        // A folder with no children has nothing to agree with, so its state is left unchecked
        // here.
        if (!any)
            continue;
        const State expected = allChecked     ? State::Checked
                               : allUnchecked ? State::Unchecked
                                              : State::Partly;
        if (tree.row(f).check != expected)
            return ::testing::AssertionFailure()
                   << "folder row " << f << " is " << int(tree.row(f).check) << ", rows below say "
                   << int(expected);
    }
    return ::testing::AssertionSuccess();
}

// A random index: folders nested up to four deep, files, split files, top-level files
// and folders, some folders empty.
IndexLines randomIndex(std::mt19937& random) {
    IndexLines lines;
    // One counter across the whole index makes every generated name distinct, so no two paths
    // collide.
    int serial = 0;
    // pick(n) draws evenly from 0 to n - 1.
    const auto pick = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    // Held in std::function so that the lambda can call itself for nested folders.
    std::function<void(const QString&, int)> fill = [&](const QString& folder, int depth) {
        // Zero to four items, so some folders stay empty.
        const int items = pick(5);
        for (int i = 0; i < items; ++i) {
            const QString name = folder + QStringLiteral("n%1").arg(++serial);
            // Below depth 4 the draw may reach the folder case; at depth 4 it draws only 0 to 2,
            // so a top folder at depth 1 nests at most four levels.
            switch (pick(depth < 4 ? 4 : 3)) {
            case 0:
            case 1:
                // A file is at least 1 byte, so every file adds to the byte total.
                lines.file(name + QStringLiteral(".txt"), 1 + pick(100000));
                break;
            case 2:
                // A split entry: its name ends in a backslash like a folder's, yet the sample's
                // cases show that it forms one sized row.
                lines.split(name + QStringLiteral(".iso\\"), 1000 + pick(100000), {1, 2});
                break;
            default:
                lines.folder(name + u'\\');
                fill(name + u'\\', depth + 1);
                break;
            }
        }
    };
    // One to four top-level items, each a file one time in three.
    const int top = 1 + pick(4);
    for (int i = 0; i < top; ++i) {
        if (pick(3) == 0) {
            lines.file(QStringLiteral("top%1.txt").arg(++serial), 1 + pick(1000));
        } else {
            const QString name = QStringLiteral("F%1\\").arg(++serial);
            lines.folder(name);
            fill(name, 1);
        }
    }
    return lines;
}

TEST(Selection, RandomClicksKeepTheTotalsAndFolderStatesExact) {
    // A fixed seed makes every run draw the same trees and clicks, so the round and step printed
    // on a failure reproduce it.
    std::mt19937 random(2007);
    for (int round = 0; round < 300; ++round) {
        RestoreTree tree;
        rebuild(tree, randomIndex(random));
        // A tree without rows has no row to click, and the row pick below needs rowCount to be at
        // least 1.
        if (!tree.hasRows())
            continue;
        for (int step = 0; step < 40; ++step) {
            // Select all and invert each come up one step in twenty; the other eighteen click a
            // random row.
            const int action = std::uniform_int_distribution<int>(0, 19)(random);
            if (action == 0) {
                restore::selectAllRestoreItems(tree);
            } else if (action == 1) {
                restore::invertRestoreSelection(tree);
            } else {
                const int r = std::uniform_int_distribution<int>(1, tree.rowCount())(random);
                const State now = tree.row(r).check;
                // A click offers the opposite of the row's state; a Partly folder is offered one
                // of four states, so the grey offers and a Partly offer are exercised too.
                State offered = now == State::Checked ? State::Unchecked : State::Checked;
                if (now == State::Partly) {
                    const State grey[] = {State::GreyChecked, State::GreyUnchecked, State::Partly,
                                          State::Checked};
                    offered = grey[std::uniform_int_distribution<int>(0, 3)(random)];
                }
                restore::checkBoxClicked(tree, r, offered);
            }
            // ASSERT ends the test at the first inconsistent step, so one fault does not bury the
            // report in later failures.
            ASSERT_TRUE(consistent(tree)) << "round " << round << ", step " << step;
        }
    }
}

// Photos\ with a.jpg, Sub\ (x, y) and b.jpg; then the top-level file notes.txt.
IndexLines sample() {
    // The trailing numbers are the row numbers the cases below use; the split big.iso is one row
    // inside Photos\.
    return IndexLines()
        .folder(QStringLiteral("Photos\\"))                       // 1
        .file(QStringLiteral("Photos\\a.jpg"), 100)               // 2
        .folder(QStringLiteral("Photos\\Sub\\"))                  // 3
        .file(QStringLiteral("Photos\\Sub\\x.jpg"), 10)           // 4
        .file(QStringLiteral("Photos\\Sub\\y.jpg"), 20)           // 5
        .file(QStringLiteral("Photos\\b.jpg"), 200)               // 6
        .split(QStringLiteral("Photos\\big.iso\\"), 5000, {1, 2}) // 7
        .folder(QStringLiteral("Other\\"))                        // 8
        .file(QStringLiteral("Other\\o.txt"), 1)                  // 9
        .file(QStringLiteral("notes.txt"), 7);                    // 10
}

// Row states in row order, so that a whole tree compares against one expected vector.
std::vector<State> states(const RestoreTree& tree) {
    std::vector<State> all;
    for (int r = 1; r <= tree.rowCount(); ++r)
        all.push_back(tree.row(r).check);
    return all;
}

// Short names keep the rows of the case table aligned.
constexpr State kC = State::Checked;
constexpr State kU = State::Unchecked;
constexpr State kP = State::Partly;

TEST(Selection, ThePartsCases) {
    struct Click {
        int row;
        State offered;
    };
    struct Totals {
        int checkedRows;
        int files;
        std::int64_t bytes;
    };
    struct Case {
        const char* what;
        std::vector<Click> clicks;
        std::vector<State> states; // rows 1 to 10 after the clicks
        Totals totals;
    };
    const std::vector<Case> cases{
        {"a file makes its folders partly",
         {{4, kC}},
         {kP, kU, kP, kC, kU, kU, kU, kU, kU, kU},
         {1, 1, 10}},
        {"the last file of a folder checks it and its parent",
         {{2, kC}, {4, kC}, {5, kC}, {6, kC}, {7, kC}},
         {kC, kC, kC, kC, kC, kC, kC, kU, kU, kU},
         {7, 5, 5330}},
        {"unchecking it again makes both partly",
         {{2, kC}, {4, kC}, {5, kC}, {6, kC}, {7, kC}, {5, kU}},
         {kP, kC, kP, kC, kU, kC, kC, kU, kU, kU},
         {4, 4, 5310}},
        {"the only checked row unchecked leaves nothing checked",
         {{4, kC}, {4, kU}},
         {kU, kU, kU, kU, kU, kU, kU, kU, kU, kU},
         {0, 0, 0}},
        {"a folder holding a partly folder checks every row below it",
         {{4, kC}, {1, kC}},
         {kC, kC, kC, kC, kC, kC, kC, kU, kU, kU},
         {7, 5, 5330}},
        {"unchecking that folder unchecks them all",
         {{4, kC}, {2, kC}, {1, kU}},
         {kU, kU, kU, kU, kU, kU, kU, kU, kU, kU},
         {0, 0, 0}},
        {"a partly folder offered three-state checked is checked",
         {{4, kC}, {1, State::GreyChecked}},
         {kC, kC, kC, kC, kC, kC, kC, kU, kU, kU},
         {7, 5, 5330}},
        {"a partly folder offered three-state unchecked is unchecked",
         {{4, kC}, {2, kC}, {1, State::GreyUnchecked}},
         {kU, kU, kU, kU, kU, kU, kU, kU, kU, kU},
         {0, 0, 0}},
        {"a partly folder offered grey is unchecked, and so are the folders above",
         {{4, kC}, {3, State::Partly}},
         {kU, kU, kU, kU, kU, kU, kU, kU, kU, kU},
         {0, 0, 0}},
        {"a top-level folder changes no other folder",
         {{8, kC}},
         {kU, kU, kU, kU, kU, kU, kU, kC, kC, kU},
         {2, 1, 1}},
        {"a top-level file changes no folder",
         {{10, kC}},
         {kU, kU, kU, kU, kU, kU, kU, kU, kU, kC},
         {1, 1, 7}},
        {"a split file counts its size once",
         {{7, kC}},
         {kP, kU, kU, kU, kU, kU, kC, kU, kU, kU},
         {1, 1, 5000}},
        {"a click offering the state the row has is no click",
         {{4, kC}, {4, kC}},
         {kP, kU, kP, kC, kU, kU, kU, kU, kU, kU},
         {1, 1, 10}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh tree, so no click carries over from the case before.
        RestoreTree tree;
        rebuild(tree, sample());
        for (const Click& click : c.clicks)
            restore::checkBoxClicked(tree, click.row, click.offered);
        EXPECT_EQ(states(tree), c.states) << c.what;
        EXPECT_EQ(tree.totals.checkedRowCount, c.totals.checkedRows) << c.what;
        EXPECT_EQ(tree.totals.selectedFileCount, c.totals.files) << c.what;
        EXPECT_EQ(tree.totals.selectedBytes, c.totals.bytes) << c.what;
        EXPECT_TRUE(consistent(tree)) << c.what;
    }
}

TEST(Selection, SelectAllAndInvert) {
    RestoreTree tree;
    rebuild(tree, sample());
    restore::checkBoxClicked(tree, 4, kC); // Photos and Sub partly
    restore::invertRestoreSelection(tree);
    EXPECT_EQ(states(tree), (std::vector<State>{kP, kC, kP, kU, kC, kC, kC, kC, kC, kC}));
    EXPECT_TRUE(consistent(tree));
    restore::selectAllRestoreItems(tree);
    EXPECT_EQ(states(tree), std::vector<State>(10, kC));
    // Ten rows but seven files: the three folders have no size.
    EXPECT_EQ(tree.totals.checkedRowCount, 10);
    EXPECT_EQ(tree.totals.selectedFileCount, 7);
    // Inverting an all-checked tree leaves nothing checked.
    restore::invertRestoreSelection(tree);
    EXPECT_EQ(states(tree), std::vector<State>(10, kU));
    EXPECT_EQ(tree.totals.checkedRowCount, 0);
    EXPECT_EQ(tree.totals.selectedBytes, 0);

    // A tree with no rows must take select all and invert and keep its totals at zero.
    RestoreTree empty;
    restore::selectAllRestoreItems(empty);
    restore::invertRestoreSelection(empty);
    EXPECT_EQ(empty.totals.checkedRowCount, 0);
}

TEST(Selection, TheChangedRowsCoverTheRowsBelowAndTheFoldersAbove) {
    RestoreTree tree;
    rebuild(tree, sample());
    const restore::ChangedRows folder = restore::checkBoxClicked(tree, 3, kC);
    EXPECT_EQ(folder.first, 1);
    EXPECT_EQ(folder.last, 5);
    // A top-level file changes only itself.
    const restore::ChangedRows top = restore::checkBoxClicked(tree, 10, kC);
    EXPECT_EQ(top.first, 10);
    EXPECT_EQ(top.last, 10);
    // Offering the state the row already has changes nothing, and the returned range then has last
    // 0.
    EXPECT_EQ(restore::checkBoxClicked(tree, 10, kC).last, 0);
}

} // namespace
