// The item selector's folder history and tick rules, without its window.

#include "job/FolderHistory.h"
#include "job/SelectorTicks.h"
#include "job/testing/FakeTickableList.h"

#include <gtest/gtest.h>

namespace job {
namespace {

// Gives each recorded entry a distinct path, "/f1", "/f2" and so on, so an entry is told apart by
// its number.
QString folder(int n) {
    return QStringLiteral("/f%1").arg(n);
}

// After 101 records the position is 100, the zero-based index of the newest entry. The 102nd
// record drops the ten oldest, leaving f11 to f102 at indices 0 to 91 and the position at 91.
TEST(FolderHistory, PastOneHundredAndOneEntriesTheTenOldestAreDropped) {
    FolderHistory history;
    for (int n = 1; n <= 101; ++n)
        history.record(folder(n));
    EXPECT_EQ(history.position(), 100);
    history.record(folder(102)); // the 102nd change
    EXPECT_EQ(history.position(), 91);
    EXPECT_EQ(history.entry(0), folder(11));
    EXPECT_EQ(history.entry(90), folder(101));
    EXPECT_EQ(history.entry(91), folder(102));
    // Back through every entry kept: 92 of them, newest first.
    int steps = 0;
    QString last;
    // goBack hands back the entry at the position before stepping off it, and an empty optional
    // once none is left. From position 91 it yields 92 values, the last being f11.
    while (const std::optional<QString> back = history.goBack()) {
        last = *back;
        ++steps;
    }
    EXPECT_EQ(steps, 92);
    EXPECT_EQ(last, folder(11));
    EXPECT_FALSE(history.canGoBack());
}

// With the desktop (an empty path) and f1 recorded, going back yields f1 and then the empty path,
// and the position ends at -1 with nothing left.
TEST(FolderHistory, GoingBackFromTheFirstEntryEmptiesIt) {
    FolderHistory history;
    EXPECT_FALSE(history.goBack());
    history.record(QString()); // the desktop
    history.record(folder(1));
    EXPECT_EQ(history.goBack(), folder(1));
    EXPECT_TRUE(history.canGoBack());
    EXPECT_EQ(history.goBack(), QString());
    EXPECT_FALSE(history.canGoBack());
    EXPECT_EQ(history.position(), -1);
}

class SelectorTicksTest : public ::testing::Test {
public:
    // Four items f0 to f3 are listed, then folderChanged runs so each test starts from this
    // listing.
    SelectorTicksTest() {
        for (int n = 0; n < 4; ++n)
            list.items.push_back({folder(n), false, false});
        ticks.folderChanged();
    }

    // The user clicks an item's box (the list changes first, then the rule runs).
    void click(int item, bool ticked, const std::vector<int>& selected = {}) {
        list.setTicked(item, ticked);
        ticks.tickChanged(item, ticked, selected);
    }

    FakeTickableList list;
    // ticks is built over list, so it must stay declared after list: members are initialised in
    // declaration order.
    SelectorTicks ticks{list};
};

// SelectorButtons reads {add, selectAll, selectAllEnabled}. One ticked item turns add on and greys
// the box, all four check it, and none leaves it unchecked.
TEST_F(SelectorTicksTest, TheCountDecidesAddAndTheSelectAllBox) {
    EXPECT_EQ(ticks.buttons(), (SelectorButtons{false, SelectAllState::Unchecked, true}));
    click(0, true);
    EXPECT_EQ(ticks.buttons(), (SelectorButtons{true, SelectAllState::Grey, true}));
    for (int item = 1; item < 4; ++item)
        click(item, true);
    EXPECT_EQ(ticks.tickedCount(), 4);
    EXPECT_EQ(ticks.buttons().selectAll, SelectAllState::Checked);
    for (int item = 0; item < 4; ++item)
        click(item, false);
    EXPECT_EQ(ticks.buttons(), (SelectorButtons{false, SelectAllState::Unchecked, true}));
}

// With items 0 to 2 selected, ticking item 1 ticks every selected item that can be ticked, so item
// 2 stays off and the count is 2. Unticking item 0 in the same selection unticks both.
TEST_F(SelectorTicksTest, TickingOneOfSeveralSelectedTicksTheTickableOnes) {
    list.setTickable(2, false);
    click(1, true, {0, 1, 2});
    EXPECT_EQ(list.tickedPaths(), (QStringList{folder(0), folder(1)}));
    EXPECT_EQ(ticks.tickedCount(), 2);
    EXPECT_EQ(ticks.buttons().selectAll, SelectAllState::Grey);
    click(0, false, {0, 1, 2});
    EXPECT_EQ(ticks.tickedCount(), 0);
    EXPECT_TRUE(list.tickedPaths().isEmpty());
    EXPECT_FALSE(ticks.buttons().add);
}

// Checked ticks only the three tickable items, Grey leaves the count at 3, and Unchecked clears
// them all.
TEST_F(SelectorTicksTest, SelectAllTicksAndUnticksWhatCanBeTickedAndGreyDoesNothing) {
    list.setTickable(3, false);
    ticks.selectAllClicked(SelectAllState::Checked);
    EXPECT_EQ(ticks.tickedCount(), 3);
    EXPECT_EQ(list.tickedPaths().size(), 3);
    EXPECT_TRUE(ticks.buttons().add);
    ticks.selectAllClicked(SelectAllState::Grey);
    EXPECT_EQ(ticks.tickedCount(), 3);
    ticks.selectAllClicked(SelectAllState::Unchecked);
    EXPECT_EQ(ticks.tickedCount(), 0);
    EXPECT_TRUE(list.tickedPaths().isEmpty());
    EXPECT_FALSE(ticks.buttons().add);
}

// A view choice drops both the ticks in the list and the count, bringing the buttons back to their
// starting state.
TEST_F(SelectorTicksTest, AViewChoiceUnticksEverything) {
    click(0, true);
    click(2, true);
    ticks.viewChosen();
    EXPECT_TRUE(list.tickedPaths().isEmpty());
    EXPECT_EQ(ticks.buttons(), (SelectorButtons{false, SelectAllState::Unchecked, true}));
}

// Each case replaces the items wholesale, then recount works the buttons out from the list alone,
// not from the clicks made earlier.
TEST_F(SelectorTicksTest, AfterAddTheTickableItemsAreCountedAgain) {
    struct Case {
        const char* what;
        std::vector<FakeTickableItem> after; // the list as the Add left it
        SelectorButtons buttons;
    };
    const std::vector<Case> cases = {
        {"all added",
         {{"/a", false, false, false}, {"/b", false, false, false}},
         {false, SelectAllState::Unchecked, false}},
        {"one left ticked (the limit)",
         {{"/a", false, false, false}, {"/b", false, true, true}},
         {true, SelectAllState::Grey, true}},
        {"nothing ticked", {{"/a", false, false, true}}, {false, SelectAllState::Unchecked, true}},
    };
    for (const Case& c : cases) {
        list.items = c.after;
        ticks.recount();
        EXPECT_EQ(ticks.buttons(), c.buttons) << c.what;
    }
}

// The earlier tick is forgotten without an untick: the count returns to 0, and the select-all box
// stays disabled over the empty listing until itemsListed sees the new item.
TEST_F(SelectorTicksTest, AFolderChangeStartsAfresh) {
    click(1, true);
    list.items.clear();
    ticks.folderChanged();
    EXPECT_EQ(ticks.tickedCount(), 0);
    EXPECT_EQ(ticks.buttons(), (SelectorButtons{false, SelectAllState::Unchecked, false}));
    list.items.push_back({folder(9), false, false});
    ticks.itemsListed();
    EXPECT_TRUE(ticks.buttons().selectAllEnabled);
}

} // namespace
} // namespace job
