// The restore page around its tree: the build's texts, flags and progress, the reset, the
// buttons and the menu, the selection summary, the options and the index read from the drives.

#include "PageFixture.h"

#include "core/files/DriveInfo.h"
#include "core/interfaces/MainPage.h"
#include "core/testing/FakeDiscAccess.h"
#include "core/texts/DateTexts.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <filesystem>

namespace {

using restoretest::Header;
using restoretest::IndexLines;

// Each test gets its own PageFixture, so the page, its fakes and its temporary folder start fresh
// for every test.
class RestorePage : public ::testing::Test, protected restoretest::PageFixture {};

// The header's counts agree with the entries: three files of 1024 bytes make the "3 files, 3 KB"
// that infoLine(1) reads back, and with the folder the tree has four rows.
IndexLines nested() {
    Header header;
    header.files = 3;
    header.bytes = 3 * 1024;
    header.discs = QStringLiteral("2");
    return IndexLines(header)
        .folder(QStringLiteral("Photos\\"))
        .file(QStringLiteral("Photos\\a.jpg"), 1024)
        .file(QStringLiteral("Photos\\b.jpg"), 1024, 2)
        .file(QStringLiteral("notes.txt"), 1024, 2);
}

// Two files at the top and no folder; ButtonStates sets its buttons beside those of nested().
IndexLines flat() {
    return IndexLines().file(QStringLiteral("a.txt"), 1).file(QStringLiteral("b.txt"), 1);
}

TEST_F(RestorePage, TheBuildShowsTheIndexAroundTheTree) {
    bool busyWhileBuilding = false;
    // Each pump pass notes whether the gate was busy, so the build has to pump events while it
    // holds the gate, and has cleared it again by the end.
    pump.onPass = [&](int) {
        busyWhileBuilding = busyWhileBuilding || state.gate.actionBusy;
    };
    load(nested());
    EXPECT_TRUE(busyWhileBuilding);
    EXPECT_FALSE(state.gate.actionBusy);
    EXPECT_EQ(page.tree().rowCount(), 4);
    EXPECT_EQ(page.tree().treeRowCount, 4);
    EXPECT_EQ(page.indexTable().rows(), 0); // the loaded text is dropped
    EXPECT_EQ(jobName.jobName(), "Photos");
    EXPECT_EQ(page.title(), "Backup index of \"Photos\"");
    EXPECT_EQ(page.floodPercent(), 0);
    EXPECT_EQ(page.infoLine(0), "Backup time: " + core::fileDateText(restoretest::kStamp));
    EXPECT_EQ(page.infoLine(1), "Full backup:  2 discs, 3 files, 3 KB.");
    EXPECT_EQ(page.infoLine(2), "Restore selected:  0 files, 0 KB.");
    EXPECT_TRUE(page.infoIconsShown());

    // Only the wording of the second info line follows this flag; the counts stay those of the
    // header.
    page.indexIsDifferential = true;
    load(nested());
    EXPECT_EQ(page.infoLine(1), "Differential backup:  2 discs, 3 files, 3 KB.");
}

TEST_F(RestorePage, TheBuildShowsItsProgressInTheTitle) {
    IndexLines lines;
    // 250 rows are enough for the title to report progress twice, at 40% and at 80%, and for
    // floodPercent to follow the title and fall back to 0 when the build ends.
    for (int i = 0; i < 250; ++i)
        lines.file(QStringLiteral("f%1").arg(i), 1);
    QStringList titles;
    std::vector<int> floods;
    QObject::connect(&page, &restore::RestorePageModel::titleChanged, [&] {
        titles << page.title();
        floods.push_back(page.floodPercent());
    });
    load(lines);
    EXPECT_TRUE(titles.contains("Reading backup index 40%..."));
    EXPECT_TRUE(titles.contains("Reading backup index 80%..."));
    EXPECT_EQ(titles.filter("Reading").size(), 2);
    EXPECT_NE(std::find(floods.begin(), floods.end(), 40), floods.end());
    EXPECT_EQ(page.floodPercent(), 0);
}

TEST_F(RestorePage, AnIndexWithoutEntriesLeavesThePageReset) {
    // A job name set before an empty load is cleared, so an empty index leaves nothing of the last
    // job behind.
    jobName.setJobName(QStringLiteral("my job"));
    load(IndexLines());
    EXPECT_FALSE(page.tree().hasRows());
    EXPECT_EQ(page.title(), "Backup Index");
    EXPECT_EQ(page.infoLine(1), "");
    EXPECT_FALSE(page.infoIconsShown());
    EXPECT_EQ(jobName.jobName(), "");
    EXPECT_FALSE(state.gate.actionBusy);
}

TEST_F(RestorePage, TheResetClearsTreeTextsTotalsAndSearch) {
    load(nested());
    page.selectAllRestoreItems();
    // The search must find a row first, so the reset is seen to clear a search that was really
    // under way.
    ASSERT_TRUE(page.findText(QStringLiteral("a"), 0));
    const int passes = pump.passes();
    page.resetRestorePage();
    // The reset pumps events of its own.
    EXPECT_GT(pump.passes(), passes);
    EXPECT_EQ(page.title(), "Backup Index");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(page.infoLine(row), "");
    EXPECT_FALSE(page.infoIconsShown());
    EXPECT_FALSE(page.tree().hasRows());
    EXPECT_EQ(page.tree().totals.checkedRowCount, 0);
    EXPECT_EQ(page.tree().totals.selectedFileCount, 0);
    EXPECT_EQ(page.tree().totals.selectedBytes, 0);
    EXPECT_EQ(page.tree().treeRowCount, 0);
    EXPECT_EQ(page.tree().maxOutlineLevel, -1);
    EXPECT_EQ(page.findState().findString, "");
    EXPECT_EQ(page.findState().findRow, 0);
    EXPECT_EQ(jobName.jobName(), "");
}

TEST_F(RestorePage, ButtonStates) {
    using B = restore::RestoreButtonStates;
    page.updateRestoreButtons();
    EXPECT_EQ(page.buttons(), B{});
    load(flat());
    // With nothing checked the first button is on; after Select All it turns off and the second
    // turns on, and only a find that hits a row turns on the last, findNext.
    EXPECT_EQ(page.buttons(), (B{true, false, false, false, true, false}));
    load(nested());
    EXPECT_EQ(page.buttons(), (B{true, false, true, true, true, false}));
    page.selectAllRestoreItems();
    EXPECT_EQ(page.buttons(), (B{false, true, true, true, true, false}));
    page.findText(QStringLiteral("b"), 0);
    EXPECT_EQ(page.buttons(), (B{false, true, true, true, true, true}));
    page.findText(QStringLiteral("zzz"), 0);
    EXPECT_FALSE(page.buttons().findNext);
}

TEST_F(RestorePage, TheMenuFollowsTheButtons) {
    using Item = core::RestoreMenuItem;
    // Before any index is loaded, all four selection and find items are disabled.
    EXPECT_EQ(page.disabledMenuItems(),
              (core::DisabledRestoreItems{Item::SelectAll, Item::InvertSelect, Item::Find,
                                          Item::FindNext}));
    load(nested());
    EXPECT_EQ(page.disabledMenuItems(),
              (core::DisabledRestoreItems{Item::InvertSelect, Item::FindNext}));
    QSignalSpy focus(&page, &restore::RestorePageModel::treeFocusRequested);
    page.menuCommand(Item::SelectAll);
    EXPECT_EQ(page.tree().totals.checkedRowCount, 4);
    EXPECT_EQ(focus.count(), 1);
    page.menuCommand(Item::InvertSelect);
    EXPECT_EQ(page.tree().totals.checkedRowCount, 0);
    // Inverting a full selection unchecks every row and gives back the menu of a fresh load.
    EXPECT_EQ(page.disabledMenuItems(),
              (core::DisabledRestoreItems{Item::InvertSelect, Item::FindNext}));
}

// The menu's "Read Index" and "Load Disc..." read the index of the disc in a drive into the
// page: the title shows the drive while it loads, the tree is built and Select All asked.
TEST_F(RestorePage, TheMenuReadsTheIndexFromTheDrives) {
    using Item = core::RestoreMenuItem;
    // Drive E holds a disc with the index file at its root; the lines are joined and ended with
    // CRLF and written as UTF-8, as the reading expects on disc.
    discs.insertDisc(u'E', {});
    const IndexLines lines = nested();
    discs.addFile(u'E', QStringLiteral("\\VORKAN{Photos(2007-03-15-14-05-D)}.bdx"),
                  (lines.lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    // The read looks only in the drives listed as in use.
    state.recorders.inUse = {u'E'};
    QStringList titles;
    QObject::connect(&page, &restore::RestorePageModel::titleChanged,
                     [&] { titles << page.title(); });
    // The Yes answers the "Select All ?" prompt, which is why all four rows end up checked.
    prompt.answerNext(core::MessageAnswer::Yes);
    page.menuCommand(Item::ReadIndex);
    EXPECT_TRUE(titles.contains(QStringLiteral("Open backup index in (E:)...")));
    EXPECT_EQ(page.tree().rowCount(), 4);
    EXPECT_EQ(page.tree().totals.checkedRowCount, 4);
    EXPECT_EQ(core::textOf(page.indexReading().lastIndex()),
              QStringLiteral("E:\\VORKAN{Photos(2007-03-15-14-05-D)}.bdx"));
    EXPECT_TRUE(page.indexIsDifferential);
    EXPECT_TRUE(page.infoLine(1).startsWith(QStringLiteral("Differential backup:")));
    ASSERT_FALSE(prompt.requests().empty());
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Select All ?"));
    EXPECT_EQ(folders.titles.size(), 1) << "no target yet: the folder dialog";

    indexLog.clear();
    // A cancelled disc prompt stops the loading after the drive check and the one prompt, so
    // nothing else reaches the log.
    discPrompt.cancel = true;
    page.menuCommand(Item::LoadDisc);
    EXPECT_EQ(indexLog, (QStringList{QStringLiteral("check drives 0"),
                                     QStringLiteral("prompt kind 3 variant 0 first, stop 0")}));
    // The two buttons do nothing while an action or a dialog holds the window.
    indexLog.clear();
    // An open dialog holds the window, so both calls return before asking anything of the drives
    // or prompts.
    state.gate.modalDialogOpen = true;
    page.loadDiscs();
    page.readIndexFromDiscs();
    EXPECT_TRUE(indexLog.isEmpty());
}

TEST_F(RestorePage, TheReadyStepShowsTheSummary) {
    // Only the ready step reports a summary; the edit step leaves the actions untouched.
    page.showRestoreStep(core::kEditStep);
    EXPECT_TRUE(actions.summaries.empty());
    page.showRestoreStep(core::kReadyStep);
    EXPECT_EQ(actions.summaries, std::vector<core::ActionPage>{core::ActionPage::Restore});
}

TEST_F(RestorePage, TheSelectionSummary) {
    load(nested());
    // Each click checks a file of 1024 bytes, adding one file and 1 KB, and a single file reads "1
    // file", not "1 files".
    page.checkBoxClicked(2, restore::RestoreCheckState::Checked);
    EXPECT_EQ(page.infoLine(2), "Restore selected:  1 file, 1 KB.");
    page.checkBoxClicked(3, restore::RestoreCheckState::Checked);
    EXPECT_EQ(page.infoLine(2), "Restore selected:  2 files, 2 KB.");

    // The target is the test's own folder, so the tooltip names the drive that folder is mounted
    // on.
    page.setRestoreTarget(folder());
    page.showRestoreTargetFreeSpace();
    const QString freeSpace = page.target().toolTip();
    ASSERT_TRUE(freeSpace.startsWith("Free space in drive " + core::mountPointOf(folder()) + "  "));
    // false leaves the free space out of the summary; true adds the tooltip's text after two
    // spaces, both to the returned text and to the info line.
    EXPECT_EQ(page.showRestoreSelectionSummary(false), "Restore selected:  2 files, 2 KB.");
    EXPECT_EQ(page.infoLine(2), "Restore selected:  2 files, 2 KB.");
    EXPECT_EQ(page.showRestoreSelectionSummary(true),
              "Restore selected:  2 files, 2 KB.  " + freeSpace);
    EXPECT_EQ(page.infoLine(2), "Restore selected:  2 files, 2 KB.  " + freeSpace);
}

TEST_F(RestorePage, TheOptionsStartAsTheRestoreKitDefinesThemAndTakeTheDefaults) {
    EXPECT_EQ(page.options(), restore::RestoreOptions{});
    EXPECT_EQ(page.options().restoreMode, restore::ReplaceMode::Ask);
    EXPECT_TRUE(page.options().skipSystem);
    EXPECT_TRUE(page.options().skipOpen);
    EXPECT_FALSE(page.options().onlyRestoreFile);
    // onlyRestoreFile is set just before the defaults are applied, so the check below shows the
    // call overwriting every field, bringing that one back to false.
    restore::RestoreOptions only = page.options();
    only.onlyRestoreFile = true;
    page.setOptions(only);
    page.applyRestoreDefaults(false, false, 3);
    EXPECT_EQ(page.options(),
              (restore::RestoreOptions{restore::ReplaceMode::SkipExisting, true, false, false}));
    EXPECT_EQ(restore::replaceModeCaption(restore::ReplaceMode::ReplaceIfOlder),
              "Replace existing file if date is older ");
}

TEST_F(RestorePage, TheStartPageCleanUpEmptiesIndexAndTree) {
    load(nested());
    page.selectAllRestoreItems();
    // The build emptied the index table, so it is filled again here to show that the clean-up
    // empties the table as well as the tree.
    nested().fill(page.indexTable());
    page.clearIndexAndTree();
    EXPECT_EQ(page.indexTable().rows(), 0);
    EXPECT_FALSE(page.tree().hasRows());
    EXPECT_EQ(page.tree().totals.checkedRowCount, 0);
}

TEST_F(RestorePage, ExpandAndCollapseAreTheViewsToDo) {
    QSignalSpy expand(&page, &restore::RestorePageModel::expandAllRequested);
    QSignalSpy collapse(&page, &restore::RestorePageModel::collapseAllRequested);
    QSignalSpy loadDisc(&page, &restore::RestorePageModel::loadDiscFocusRequested);
    // The page only asks its view to do these; each call emits its signal once and changes nothing
    // else.
    page.expandTree();
    page.collapseRestoreTree();
    page.focusLoadDisc();
    EXPECT_EQ(expand.count(), 1);
    EXPECT_EQ(collapse.count(), 1);
    EXPECT_EQ(loadDisc.count(), 1);
}

} // namespace
