/*
 * Tests the in-memory job contents list, the button states derived from it, the column sorter and
 * the table model that shows the list. JobContents holds the rows and the current row,
 * ContentsSort reorders that same object, and ContentsTableModel follows it. Each model test
 * attaches a QAbstractItemModelTester in fatal mode before changing the contents. That way any
 * change the model reports inconsistently aborts the test at the moment it happens. Edits made
 * through the model go to a ContentsEditHandler, which writes them back into the contents.
 */
#include "JobTestFixture.h"

#include "job/ContentsEditHandler.h"
#include "job/ContentsSort.h"
#include "job/ContentsTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace job {
namespace {

// Builds a row whose source is "/data/" followed by the name. Only folders get a ticked include
// box; files keep the row's default value.
ContentsRow item(const QString& name, const QString& size = QString(),
                 ItemKind kind = ItemKind::File) {
    ContentsRow row;
    row.kind = kind;
    row.nameOnDisc = name;
    row.sourcePath = QStringLiteral("/data/") + name;
    row.sizeText = size;
    if (kind == ItemKind::Folder)
        row.includeSubfolders = core::CellCheck::Checked;
    return row;
}

QStringList names(const JobContents& contents) {
    QStringList out;
    for (const ContentsRow& row : contents.rows())
        out << row.nameOnDisc;
    return out;
}

void fill(JobContents& contents, const QStringList& itemNames) {
    for (const QString& name : itemNames)
        contents.append(item(name));
}

// The list is alpha, beta, gamma. The duplicate test ignores case against the other rows, but a
// row may take its own name in another case. The text is trimmed before any test, so blanks count
// as empty.
TEST(JobContents, RenameRules) {
    struct Case {
        const char* what;
        int row;
        const char* text;
        RenameOutcome outcome;
        const char* nameAfter;
    };
    const std::vector<Case> cases = {
        {"a new name is trimmed", 1, "  Music  ", RenameOutcome::Renamed, "Music"},
        {"the first row's name in another case is refused", 2, "ALPHA", RenameOutcome::Duplicate,
         "gamma"},
        {"the own name in another case is accepted", 1, "BETA", RenameOutcome::Renamed, "BETA"},
        {"the own name unchanged", 1, "beta", RenameOutcome::Unchanged, "beta"},
        {"only blanks keep the former name", 0, "   ", RenameOutcome::Empty, "alpha"},
        {"empty keeps the former name", 0, "", RenameOutcome::Empty, "alpha"},
    };
    // Every case gets a fresh three-row list, so an earlier rename cannot make a later case a
    // duplicate.
    for (const Case& c : cases) {
        JobContents contents;
        fill(contents, {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        EXPECT_EQ(contents.rename(c.row, QString::fromUtf8(c.text)), c.outcome) << c.what;
        EXPECT_EQ(contents.row(c.row).nameOnDisc, QString::fromUtf8(c.nameAfter)) << c.what;
    }
}

// With a b c and current 1, removing b leaves current 1, which now points at c. Removing c, the
// last row, moves current back to 0. Removing the only row leaves current at -1.
TEST(JobContents, RemovingTheCurrentRowKeepsItsNumberOrTakesTheLastRow) {
    JobContents contents;
    fill(contents, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    contents.setCurrent(1);
    contents.remove(1);
    EXPECT_EQ(names(contents), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(contents.current(), 1);
    contents.remove(1);
    EXPECT_EQ(contents.current(), 0);
    contents.remove(0);
    EXPECT_EQ(contents.current(), -1);
}

// The row leaves its place and is inserted at the target index, and the rows between shift by one.
// So move(0, 2) on a b c d gives b c a d.
TEST(JobContents, MoveShiftsTheRowsBetween) {
    JobContents contents;
    fill(contents,
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    contents.move(0, 2);
    EXPECT_EQ(names(contents), (QStringList{QStringLiteral("b"), QStringLiteral("c"),
                                            QStringLiteral("a"), QStringLiteral("d")}));
    contents.move(3, 0);
    EXPECT_EQ(names(contents), (QStringList{QStringLiteral("d"), QStringLiteral("b"),
                                            QStringLiteral("c"), QStringLiteral("a")}));
}

// Entry i of the vector is the old index of the row placed at i: {2,0,1} on a b c gives c a b. The
// current item a moves from 0 to 1, and current follows it.
TEST(JobContents, ReorderKeepsTheCurrentItem) {
    JobContents contents;
    fill(contents, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    contents.setCurrent(0);
    contents.reorder({2, 0, 1});
    EXPECT_EQ(names(contents),
              (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(contents.current(), 1);
}

// Across these cases, no items gives every flag false and any item turns on the first four and the
// seventh. The fifth is on only when current is above 0. The sixth is on only when current is a
// row before the last. The eighth needs at least two items.
TEST(JobButtonStates, FollowTheItemsAndTheCurrentRow) {
    struct Case {
        int items;
        int current;
        JobButtonStates states;
    };
    const std::vector<Case> cases = {
        {0, -1, {}},
        {1, 0, {true, true, true, true, false, false, true, false}},
        {2, 0, {true, true, true, true, false, true, true, true}},
        {2, 1, {true, true, true, true, true, false, true, true}},
        {3, 1, {true, true, true, true, true, true, true, true}},
        {3, -1, {true, true, true, true, false, false, true, true}},
    };
    // The states are compared with == inside EXPECT_TRUE, so a failure prints only the item count
    // and the row.
    for (const Case& c : cases)
        EXPECT_TRUE(jobButtonStatesFor(c.items, c.current) == c.states)
            << c.items << " items, row " << c.current;
}

// Keys are kilobytes: 1.5 MB is 1.5 × 1024 = 1536, and 4.4 GB is 4.4 × 1048576. An empty text
// gives 0. The number is read with the given locale, so in German "1.023" is one thousand
// twenty-three with a grouping dot.
TEST(ContentsSort, SizeKeysAreKilobytesOfTheShownText) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_DOUBLE_EQ(sizeSortKey(QStringLiteral("1.5 MB"), us), 1536);
    EXPECT_DOUBLE_EQ(sizeSortKey(QStringLiteral("1,023 KB"), us), 1023);
    EXPECT_DOUBLE_EQ(sizeSortKey(QStringLiteral("900 KB"), us), 900);
    EXPECT_DOUBLE_EQ(sizeSortKey(QStringLiteral("4.4 GB"), us), 4.4 * 1048576);
    EXPECT_DOUBLE_EQ(sizeSortKey(QString(), us), 0);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_DOUBLE_EQ(sizeSortKey(QStringLiteral("1,5 MB"), german), 1536);
    EXPECT_DOUBLE_EQ(sizeSortKey(QStringLiteral("1.023 KB"), german), 1023);
}

// sortBy returns true when it sorted ascending and false when it sorted descending. The first
// click on a column is ascending and a second click on the same column reverses it.
TEST(ContentsSort, TwoClicksOnSizeSortAscendingThenDescending) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    JobContents contents;
    contents.append(item(QStringLiteral("big"), QStringLiteral("1.5 MB")));
    contents.append(item(QStringLiteral("mid"), QStringLiteral("1,023 KB")));
    contents.append(item(QStringLiteral("small"), QStringLiteral("900 KB")));
    ContentsSort sort;
    EXPECT_TRUE(sort.sortBy(contents, ContentsColumn::Size, us));
    EXPECT_EQ(names(contents),
              (QStringList{QStringLiteral("small"), QStringLiteral("mid"), QStringLiteral("big")}));
    EXPECT_FALSE(sort.sortBy(contents, ContentsColumn::Size, us));
    EXPECT_EQ(names(contents),
              (QStringList{QStringLiteral("big"), QStringLiteral("mid"), QStringLiteral("small")}));
    // Each header remembers its own direction.
    EXPECT_TRUE(sort.sortBy(contents, ContentsColumn::Name, us));
    EXPECT_TRUE(sort.sortBy(contents, ContentsColumn::Size, us));
}

// The dates sort by their QDateTime values, not their text. The row with no moment, whose cell
// shows kNotExisting, comes after both dated rows. The name sort ignores case, so "A" comes before
// "b".
TEST(ContentsSort, NamesSortWithoutCaseAndDatesByTheirMoment) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    JobContents contents;
    ContentsRow older = item(QStringLiteral("b"));
    older.modified = QDateTime(QDate(2023, 5, 1), QTime(9, 0));
    older.modifiedText = QStringLiteral("5/1/23 09:00");
    ContentsRow newer = item(QStringLiteral("A"));
    newer.modified = QDateTime(QDate(2024, 1, 2), QTime(8, 0));
    newer.modifiedText = QStringLiteral("1/2/24 08:00");
    ContentsRow missing = item(QStringLiteral("c"));
    missing.modifiedText = kNotExisting;
    contents.append(missing);
    contents.append(newer);
    contents.append(older);
    ContentsSort sort;
    sort.sortBy(contents, ContentsColumn::Modified, us);
    EXPECT_EQ(names(contents),
              (QStringList{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c")}));
    sort.sortBy(contents, ContentsColumn::Name, us);
    EXPECT_EQ(names(contents),
              (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")}));
}

// Writes each edit straight into the JobContents the model shows, so the model sees its own edits
// come back as content changes. Only a Renamed outcome reports success; Unchanged, Duplicate and
// Empty make setData fail.
class RecordingEditHandler final : public ContentsEditHandler {
public:
    explicit RecordingEditHandler(JobContents& contents) : contents_(contents) {}
    bool renameItem(int row, const QString& text) override {
        return contents_.rename(row, text) == RenameOutcome::Renamed;
    }
    void setIncludeSubfolders(int row, bool ticked) override {
        contents_.setIncludeSubfolders(row, ticked ? core::CellCheck::Checked
                                                   : core::CellCheck::Unchecked);
    }

private:
    JobContents& contents_;
};

// The tester is attached while the list is still empty, so both appends are checked as row
// insertions.
TEST(ContentsTableModel, ShowsTheRowsAndPassesEditsToTheHandler) {
    JobContents contents;
    RecordingEditHandler handler(contents);
    ContentsTableModel model(contents, &handler);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    contents.append(item(QStringLiteral("song.mp3"), QStringLiteral("3.2 MB")));
    contents.append(item(QStringLiteral("Photos"), QString(), ItemKind::Folder));

    const auto at = [&](int row, ContentsColumn column) {
        return model.index(row, static_cast<int>(column));
    };
    EXPECT_EQ(model.data(at(0, ContentsColumn::Size)).toString(), QStringLiteral("3.2 MB"));
    // A file row gives no check state at all in the include column, not Unchecked, and its cell is
    // not checkable.
    EXPECT_FALSE(
        model.data(at(0, ContentsColumn::IncludeSubfolders), Qt::CheckStateRole).isValid());
    EXPECT_EQ(model.data(at(1, ContentsColumn::IncludeSubfolders), Qt::CheckStateRole),
              QVariant(Qt::Checked));
    EXPECT_TRUE(model.flags(at(0, ContentsColumn::Name)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(at(0, ContentsColumn::Size)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(at(0, ContentsColumn::IncludeSubfolders)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.flags(at(1, ContentsColumn::IncludeSubfolders)) & Qt::ItemIsUserCheckable);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(at(0, ContentsColumn::Name), QStringLiteral("tune.mp3")));
    EXPECT_EQ(contents.row(0).nameOnDisc, QStringLiteral("tune.mp3"));
    // "PHOTOS" matches the folder row's name when case is ignored, so the handler refuses the
    // rename and setData returns false.
    EXPECT_FALSE(model.setData(at(0, ContentsColumn::Name), QStringLiteral("PHOTOS")));
    EXPECT_TRUE(model.setData(at(1, ContentsColumn::IncludeSubfolders), QVariant(Qt::Unchecked),
                              Qt::CheckStateRole));
    EXPECT_EQ(contents.row(1).includeSubfolders, core::CellCheck::Unchecked);
    // Three setData calls were made: the rename, the refused rename and the untick. The test
    // expects two dataChanged signals in all from them.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.headerData(static_cast<int>(ContentsColumn::IncludeSubfolders), Qt::Horizontal)
                  .toString(),
              QStringLiteral("Include\nsubfolder"));
}

// Uses no edit handler. With 20000 rows, the test checks every change the contents make under the
// fatal tester: append, moves at both ends, remove, untick and a full sort.
TEST(ContentsTableModel, FollowsManyRowsThroughEveryKindOfChange) {
    JobContents contents;
    ContentsTableModel model(contents, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<ContentsRow> rows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back(item(QStringLiteral("item%1").arg(i)));
    contents.replaceAll(std::move(rows));
    EXPECT_EQ(model.rowCount(), 20000);

    QSignalSpy current(&model, &ContentsTableModel::contentsCurrentChanged);
    contents.setCurrent(19999);
    contents.append(item(QStringLiteral("last")));
    // After the append there are 20001 rows, so index 20000 is the last one; item0 goes to the end
    // and the next move brings the last row back to 3.
    contents.move(0, 20000);
    contents.move(20000, 3);
    contents.remove(10);
    contents.setIncludeSubfolders(5, core::CellCheck::Unchecked);
    ContentsSort sort;
    sort.sortBy(contents, ContentsColumn::Name, QLocale::c());
    // One append and one remove leave the count at 20000. With the C locale, an ascending name
    // sort puts item0 first.
    EXPECT_EQ(model.rowCount(), 20000);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("item0"));
    EXPECT_GE(current.count(), 1);
    // Without a handler, setData refuses the edit.
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("x")));
    contents.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
} // namespace job
