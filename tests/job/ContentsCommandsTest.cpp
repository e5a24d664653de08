/*
 * Tests the job's contents commands on the JobTest fixture: rows are added with appendCreatedItem
 * or appended straight into job.contents(), and a command is then run. Each test checks the row
 * order, the current row, the jobChanged flag, the estimate indicator and the jobButtons() states.
 * Message boxes go through a prompt fake, which records every request and replies with the answers
 * queued by answerNext. The adding fake records the windows it is asked to open, and the gate
 * tracks the busy and modal-dialog state.
 */
#include "JobTestFixture.h"

#include "job/ItemAdder.h"

namespace job {
namespace {

class ContentsCommandsTest : public JobTest {
public:
    // Items whose sources do not exist, named a, b, c...
    void addItems(int count) {
        // Names come from 'a' + i. addItems then clears jobChanged and shows the estimate
        // indicator, so each test starts unchanged with the indicator visible, and any flag change
        // comes from the command under test.
        for (int i = 0; i < count; ++i) {
            const QString name(QChar(u'a' + i));
            contentsCommands.appendCreatedItem(ItemKind::File, name, path(name));
        }
        job.setJobChangedFlag(false);
        job.showEstimateIndicator(true);
    }

    QStringList names() const {
        QStringList out;
        // Returns nameOnDisc of every row, in row order.
        for (const ContentsRow& row : job.contents().rows())
            out << row.nameOnDisc;
        return out;
    }
};

TEST_F(ContentsCommandsTest, EditsMarkTheJobAsTheirTableSays) {
    struct Case {
        const char* what;
        std::function<void(ContentsCommandsTest&)> edit;
        bool hidesEstimate;
    };
    // Content edits (delete, clear all, the include box, create) hide the estimate indicator;
    // moves and renames keep it. Every edit marks the job changed.
    const std::vector<Case> cases = {
        {"delete", [](ContentsCommandsTest& t) { t.contentsCommands.deleteItem(); }, true},
        {"clear all",
         [](ContentsCommandsTest& t) {
             // clearAll asks first (see ClearAllAsksWithNoAsTheDefault), so a Yes is queued.
             t.prompt.answerNext(core::MessageAnswer::Yes);
             t.contentsCommands.clearAll();
         },
         true},
        {"include box",
         [](ContentsCommandsTest& t) { t.contentsCommands.setIncludeSubfolders(0, false); }, true},
        {"create item",
         [](ContentsCommandsTest& t) {
             t.contentsCommands.appendCreatedItem(ItemKind::Folder, QStringLiteral("New"),
                                                  t.path(QStringLiteral("new")));
         },
         true},
        {"move up", [](ContentsCommandsTest& t) { t.contentsCommands.moveUp(); }, false},
        {"move down",
         [](ContentsCommandsTest& t) {
             // addItems leaves the last created row current (see
             // CreatingAnItemSelectsItAndReportsItsKind), which gives move up room but not move
             // down. Row 0 is therefore selected first.
             t.job.contents().setCurrent(0);
             t.contentsCommands.moveDown();
         },
         false},
        {"rename",
         [](ContentsCommandsTest& t) { t.contentsCommands.renameItem(0, QStringLiteral("z")); },
         false},
    };
    for (const Case& c : cases) {
        // Each case rebuilds three fresh rows; addItems also resets both flags before the edit
        // runs.
        job.contents().clear();
        addItems(3);
        c.edit(*this);
        EXPECT_TRUE(job.jobChanged()) << c.what;
        EXPECT_EQ(job.estimateIndicatorShown(), !c.hidesEstimate) << c.what;
    }
}

TEST_F(ContentsCommandsTest, ARenameToTheSameNameIsNoChange) {
    addItems(2);
    // " a " is accepted for row "a", but the job stays unchanged, so the surrounding spaces do not
    // make a new name.
    EXPECT_TRUE(contentsCommands.renameItem(0, QStringLiteral(" a ")));
    EXPECT_FALSE(job.jobChanged());
}

TEST_F(ContentsCommandsTest, ADuplicateNameIsRefusedWithAMessageAndTheEditorOpensAgain) {
    addItems(3);
    // "A" is refused against the existing "a", so duplicates are found regardless of case. Row 2
    // keeps "c", one Critical error box is shown, and the view is asked to edit row 2's name
    // again.
    EXPECT_FALSE(contentsCommands.renameItem(2, QStringLiteral("A")));
    EXPECT_EQ(job.contents().row(2).nameOnDisc, QStringLiteral("c"));
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text, QStringLiteral("Name duplicated!"));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
    ASSERT_FALSE(viewRequests.empty());
    EXPECT_EQ(viewRequests.back(), std::make_pair(JobViewRequest::EditName, 2));
    EXPECT_FALSE(job.jobChanged());
}

TEST_F(ContentsCommandsTest, ABlankNameRestoresTheFormerOneWithoutAMessage) {
    addItems(1);
    // A blank name returns false and keeps "a", with no message box.
    EXPECT_FALSE(contentsCommands.renameItem(0, QStringLiteral("   ")));
    EXPECT_EQ(job.contents().row(0).nameOnDisc, QStringLiteral("a"));
    EXPECT_TRUE(prompt.requests().empty());
}

TEST_F(ContentsCommandsTest, CreatingAnItemSelectsItAndReportsItsKind) {
    const QString folder = makeFolder(QStringLiteral("Real"));
    // The requested File kind is overridden: the source is an existing folder, so Folder is
    // reported.
    EXPECT_EQ(contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("Real"), folder),
              ItemKind::Folder);
    EXPECT_EQ(contentsCommands.appendCreatedItem(ItemKind::Folder, QStringLiteral("Later"),
                                                 path(QStringLiteral("later"))),
              ItemKind::Folder);
    // The row created last becomes current. A source that does not exist is marked missing, has
    // subfolders checked and an empty size, and shows kNotExisting as its time.
    EXPECT_EQ(job.contents().current(), 1);
    const ContentsRow& later = job.contents().row(1);
    EXPECT_TRUE(later.missing);
    EXPECT_EQ(later.includeSubfolders, core::CellCheck::Checked);
    EXPECT_EQ(later.sizeText, QString());
    EXPECT_EQ(later.modifiedText, kNotExisting);
}

TEST_F(ContentsCommandsTest, DeletingSelectsTheRowThatTookThePlace) {
    addItems(3);
    job.contents().setCurrent(2);
    // Deleting the last row makes row 1 current. Delete stays enabled and move down is disabled at
    // the end.
    contentsCommands.deleteItem();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(job.contents().current(), 1);
    EXPECT_TRUE(job.jobButtons().deleteItem);
    EXPECT_FALSE(job.jobButtons().moveDown);
    contentsCommands.deleteItem();
    contentsCommands.deleteItem();
    EXPECT_TRUE(job.contents().isEmpty());
    EXPECT_FALSE(job.jobButtons().deleteItem);
    // Once the contents are empty, delete and save are disabled.
    EXPECT_FALSE(job.jobButtons().saveJob);
}

TEST_F(ContentsCommandsTest, TheDeleteKeyAsksFirstAndDoesNothingWhileDeletingIsDisabled) {
    // With no rows, delete is disabled and the key asks nothing.
    contentsCommands.deleteKey();
    EXPECT_TRUE(prompt.requests().empty());

    addItems(2);
    // A No answer leaves both rows in place; the question is a Yes/No box.
    prompt.answerNext(core::MessageAnswer::No);
    contentsCommands.deleteKey();
    EXPECT_EQ(job.contents().count(), 2);
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text, QStringLiteral("Do you want to delete selected item?"));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(prompt.requests()[0].buttons, core::MessageButtons::YesNo);

    prompt.answerNext(core::MessageAnswer::Yes);
    contentsCommands.deleteKey();
    EXPECT_EQ(job.contents().count(), 1);
}

TEST_F(ContentsCommandsTest, ClearAllAsksWithNoAsTheDefault) {
    addItems(2);
    // No answer is queued here, so the box closes and nothing is cleared.
    contentsCommands.clearAll(); // closing the box answers No
    EXPECT_EQ(job.contents().count(), 2);
    EXPECT_FALSE(job.jobChanged());
    const core::MessageRequest& question = prompt.requests().at(0);
    EXPECT_EQ(
        question.text,
        QStringLiteral("Are you sure you want to clear all items in current backup contents?"));
    EXPECT_EQ(question.title, QStringLiteral("Confirm Clear All"));
    EXPECT_EQ(question.defaultButton, 2);

    prompt.answerNext(core::MessageAnswer::Yes);
    contentsCommands.clearAll();
    EXPECT_TRUE(job.contents().isEmpty());
    // Clearing all disables rename along with the other row commands.
    EXPECT_FALSE(job.jobButtons().rename);
}

TEST_F(ContentsCommandsTest, MovingCarriesTheCurrentRowAndStopsAtTheEnds) {
    addItems(3);
    job.contents().setCurrent(0);
    // At row 0, move up is disabled and does nothing.
    EXPECT_FALSE(job.jobButtons().moveUp);
    contentsCommands.moveUp();
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    contentsCommands.moveDown();
    // "a" is carried down twice and stays current. At the end, move down is disabled and a further
    // move down leaves current at 2.
    contentsCommands.moveDown();
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(job.contents().current(), 2);
    EXPECT_FALSE(job.jobButtons().moveDown);
    EXPECT_TRUE(job.jobButtons().moveUp);
    contentsCommands.moveDown();
    EXPECT_EQ(job.contents().current(), 2);
}

TEST_F(ContentsCommandsTest, SortingNeedsACurrentItemRow) {
    addItems(3);
    job.contents().move(0, 2); // b c a
    // With no current row (-1), sorting does nothing.
    job.contents().setCurrent(-1);
    contentsCommands.sortBy(ContentsColumn::Name);
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    job.contents().setCurrent(0);
    contentsCommands.sortBy(ContentsColumn::Name);
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // Sorting again by the same column reverses the order.
    contentsCommands.sortBy(ContentsColumn::Name);
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}

TEST_F(ContentsCommandsTest, TheItemWindowsOpenModallyAndNotWhileBusy) {
    contentsCommands.addItems();
    contentsCommands.createItem();
    contentsCommands.filesDropped({});
    // An empty drop opens nothing. The two dropped paths reach one window, joined by ";".
    contentsCommands.filesDropped({QStringLiteral("/a"), QStringLiteral("/b")});
    EXPECT_EQ(adding.opened,
              (QStringList{QStringLiteral("selector (modal)"), QStringLiteral("create (modal)"),
                           QStringLiteral("add dropped files: /a;/b (modal)")}));
    // Every window was opened modally, and none is left marked open once it returns.
    EXPECT_FALSE(gate.modalDialogOpen);

    // While an action is busy, neither window opens, so the count stays at 3.
    gate.actionBusy = true;
    contentsCommands.addItems();
    contentsCommands.createItem();
    EXPECT_EQ(adding.opened.size(), 3);
}

// A job file holds at most 10,000 items, so creating one more is refused as adding is.
TEST_F(ContentsCommandsTest, CreatingAnItemStopsAtTheJobsItemLimit) {
    // Fills to one row below kContentsRowLimit, so creating is still allowed.
    for (int i = 0; i < kContentsRowLimit - 1; ++i) {
        ContentsRow row;
        row.nameOnDisc = QString::number(i);
        job.contents().append(std::move(row));
    }
    contentsCommands.createItem();
    EXPECT_EQ(adding.opened, QStringList{QStringLiteral("create (modal)")});
    EXPECT_TRUE(messageTexts().isEmpty());

    // This row reaches the limit. The next createItem opens no window and shows only
    // kContentsLimitText.
    job.contents().append(ContentsRow{});
    contentsCommands.createItem();
    EXPECT_EQ(adding.opened.size(), 1);
    EXPECT_EQ(messageTexts(), QStringList{kContentsLimitText});
    EXPECT_FALSE(gate.modalDialogOpen);
}

TEST_F(ContentsCommandsTest, AnItemAddedWhileTheSelectorIsOpenUpdatesTheButtons) {
    // The hook runs while the selector is open and adds a row. When addItems returns, save is
    // enabled and focus is sent to the contents view.
    adding.whileOpen = [this] {
        contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("x"), path("x"));
    };
    contentsCommands.addItems();
    EXPECT_TRUE(job.jobButtons().saveJob);
    EXPECT_TRUE(requested(JobViewRequest::FocusContents));
}

} // namespace
} // namespace job
