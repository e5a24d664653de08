// Source collection: items, names, filters handed to the lister, differential selection,
// missing sources, unsupported names, Stop and the 1,000,000-entry limit.

#include "PlanRun.h"
#include "job/plan/PlanNotices.h"
#include "job/plan/SourceCollector.h"

#include <gtest/gtest.h>

namespace jobtest {
namespace {

using job::PlanOutcome;
using job::PlanRow;

// Builds (name, flag) pairs from the plan's rows in order and skips the first row whenever
// plan.indexOnDisc is set. In the expectations below, flag 1 marks a job item's own row and flag 2
// marks an entry listed inside a folder item.
std::vector<std::pair<std::string, int>> namesAndFlags(const job::DiscPlan& plan) {
    std::vector<std::pair<std::string, int>> out;
    for (std::size_t i = plan.indexOnDisc ? 1 : 0; i < plan.rows.size(); ++i)
        out.emplace_back(plan.rows[i].name, static_cast<int>(plan.rows[i].flag));
    return out;
}

PlanRun photos() {
    PlanRun run;
    run.lister.addFolder("/home/u/Photos", kTime,
                         {{"a.jpg", 10, kTime}, {"sub\\", 0, kTime}, {"sub\\b.jpg", 20, kTime}});
    run.lister.addFile("/home/u", "notes.txt", 5, kTime);
    return run;
}

// excludeTopFolder is left at its default here, and the plan drops the Photos row. Its three
// entries keep names relative to Photos and flag 2.
TEST(Collection, TopFolderOfASingleFolderJobIsLeftOut) {
    PlanRun run = photos();
    run.job.items = {{"/home/u/Photos", true}};
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    const std::vector<std::pair<std::string, int>> expected{
        {"a.jpg", 2}, {"sub\\", 2}, {"sub\\b.jpg", 2}};
    EXPECT_EQ(namesAndFlags(run.plan), expected);
}

// Each folder item's entries take its own folder, whether its name is as long as the item's
// before it, a part of it, or longer (the collection matches an entry's folder against those
// of the entries before it).
TEST(Collection, EachItemsEntriesLieInItsOwnFolder) {
    PlanRun run;
    const std::vector<std::string> leaves{"Top", "Tip", "T", "Topper"};
    std::vector<std::pair<std::string, int>> expected;
    for (const std::string& leaf : leaves) {
        run.job.items.push_back({"/s/" + leaf, true});
        run.lister.addFolder("/s/" + leaf, kTime,
                             {{"g.txt", 1, kTime}, {"a\\", 0, kTime}, {"a\\f.txt", 2, kTime}});
        for (const std::string name : {"\\", "\\g.txt", "\\a\\", "\\a\\f.txt"})
            expected.emplace_back(leaf + name, name == "\\" ? 1 : 2);
    }
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    EXPECT_EQ(namesAndFlags(run.plan), expected);
}

// Three cases are checked. With excludeTopFolder off, a single folder item keeps its "Photos\"
// row. With a second item, the folder row stays even under the default setting. A lone file item
// keeps flag 1.
TEST(Collection, TopFoldersStayWithTwoItemsOrWithoutTheSetting) {
    const std::vector<std::pair<std::string, int>> withFolder{
        {"Photos\\", 1}, {"Photos\\a.jpg", 2}, {"Photos\\sub\\", 2}, {"Photos\\sub\\b.jpg", 2}};
    {
        PlanRun run = photos();
        run.job.items = {{"/home/u/Photos", true}};
        run.settings.excludeTopFolder = false;
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        EXPECT_EQ(namesAndFlags(run.plan), withFolder);
    }
    {
        PlanRun run = photos();
        run.job.items = {{"/home/u/Photos", true}, {"/home/u/notes.txt", false}};
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        auto expected = withFolder;
        expected.emplace_back("notes.txt", 1);
        EXPECT_EQ(namesAndFlags(run.plan), expected);
    }
    {
        PlanRun run = photos();
        run.job.items = {{"/home/u/notes.txt", false}};
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        EXPECT_EQ(namesAndFlags(run.plan),
                  (std::vector<std::pair<std::string, int>>{{"notes.txt", 1}}));
        // A file item's row keeps the full path it was taken from.
        EXPECT_EQ(run.plan.rows.back().sourcePath, "/home/u/notes.txt");
    }
}

TEST(Collection, FolderWithoutSubfoldersListsItsFirstLevel) {
    PlanRun run = photos();
    run.job.items = {{"/home/u/Photos", false}};
    run.settings.excludeTopFolder = false;
    run.settings.excludeEmptyFolder = false;
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    const std::vector<std::pair<std::string, int>> expected{
        {"Photos\\", 1}, {"Photos\\a.jpg", 2}, {"Photos\\sub\\", 2}};
    EXPECT_EQ(namesAndFlags(run.plan), expected);
}

// The include mask "*.none" matches nothing in an empty folder. With excludeTop set, no row is
// left, so the run ends with NothingToBackUp and the writer is never called. Without excludeTop,
// the folder's own row remains.
TEST(Collection, EmptySingleFolderLeavesNothingToBackUp) {
    for (const bool excludeTop : {true, false}) {
        PlanRun run;
        run.lister.addFolder("/e", kTime, {});
        run.job.items = {{"/e", true}};
        run.settings.excludeTopFolder = excludeTop;
        run.job.includeText = "*.none";
        const PlanOutcome outcome = run.run();
        if (excludeTop) {
            EXPECT_EQ(outcome, PlanOutcome::NothingToBackUp);
            EXPECT_TRUE(run.plan.rows.empty());
            EXPECT_TRUE(run.writer.writes.empty());
        } else {
            // The folder itself is backed up.
            EXPECT_EQ(outcome, PlanOutcome::Complete);
        }
    }
}

TEST(Collection, FiltersReachTheListing) {
    PlanRun run;
    run.lister.addFolder("/d", kTime,
                         {{"keep.JPG", 1, kTime},
                          {"drop.exe", 2, kTime},
                          {"other.txt", 3, kTime},
                          {"old.jpg", 4, 0},
                          {"Ancient\\", 0, 0},
                          {"Ancient\\new.jpg", 5, kTime}});
    // A file item is listed by its exact name, "*" and all: no sibling matches it.
    run.lister.addFile("/f", "a*b", 6, kTime);
    // The sibling axb must not join the plan through a glob match on "a*b".
    run.lister.addFile("/f", "axb", 7, kTime);
    run.job.items = {{"/d", true}, {"/f/a*b", false}};
    // Stray spaces and empty parts in the mask list are dropped (see FilterListsAndAttributeMask).
    // keep.JPG still passes *.jpg, so the expected rows show the match ignores case.
    run.job.includeText = "  *.jpg ; ;*.bmp ";
    run.job.excludeText = "*.exe";
    run.job.dateFilterDays = 30;
    // "Now" is one day after kTime with a 30-day limit. Entries stamped kTime pass, and old.jpg,
    // stamped 0, is dropped.
    run.host.now = kTime + 86'400;
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    const std::vector<std::pair<std::string, int>> expected{{"d\\", 1},
                                                            {"d\\keep.JPG", 2},
                                                            {"d\\Ancient\\", 2},
                                                            {"d\\Ancient\\new.jpg", 2},
                                                            {"a*b", 1}};
    EXPECT_EQ(namesAndFlags(run.plan), expected);
}

// A folder's time does not change when a file in it is edited: the item is listed anyway.
TEST(Collection, OldFolderItemWithNewFilesIsListed) {
    PlanRun run;
    run.lister.addFolder("/d", 0, {{"edited.txt", 1, kTime}, {"stale.txt", 2, 0}});
    run.job.items = {{"/d", true}};
    run.job.dateFilterDays = 30;
    run.host.now = kTime + 86'400;
    // edited.txt passes the date filter and stale.txt does not. The single folder item's own row
    // is dropped by default, so one row remains.
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    EXPECT_EQ(namesAndFlags(run.plan),
              (std::vector<std::pair<std::string, int>>{{"edited.txt", 2}}));
}

TEST(Collection, NoDateLimitKeepsFilesFrom1970) {
    PlanRun run;
    run.lister.addFolder("/d", 0, {{"epoch.txt", 1, 0}});
    run.job.items = {{"/d", true}};
    // A dateFilterDays of 0 sets no limit, so a file stamped 0 is still counted.
    run.job.dateFilterDays = 0;
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    EXPECT_EQ(run.plan.totalFileCount, 1);
}

TEST(Collection, FilterListsAndAttributeMask) {
    // Masks are trimmed and empty parts dropped; an all-blank list gives no masks.
    EXPECT_EQ(job::SourceCollector::splitMasks(" *.doc; *.xls ;;"),
              (std::vector<std::string>{"*.doc", "*.xls"}));
    EXPECT_TRUE(job::SourceCollector::splitMasks("  ").empty());
    job::PlanJob all;
    EXPECT_EQ(job::SourceCollector::excludedAttributes(all), 72u);
    job::PlanJob none;
    none.keepReadOnly = none.keepHidden = none.keepSystem = none.keepCompressed = false;
    // A default PlanJob yields 72. Clearing the four keep flags adds 1 + 2 + 4 + 2048, for 2127 in
    // all.
    EXPECT_EQ(job::SourceCollector::excludedAttributes(none), 72u + 1 + 2 + 4 + 2048);
}

TEST(Collection, DifferentialTakesChangedFilesAndEveryFolder) {
    PlanRun run = photos();
    run.job.items = {{"/home/u/Photos", true}};
    run.job.differential = true;
    run.settings.excludeTopFolder = false;
    run.settings.excludeEmptyFolder = false;
    // Both files are reported unchanged, so no file qualifies and only the two folders are
    // collected.
    run.host.unchangedFiles = {"/home/u/Photos/a.jpg", "/home/u/Photos/sub/b.jpg"};
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    // The folders are collected; pruning then removes them as empty.
    EXPECT_TRUE(run.plan.rows.size() == 1 && run.plan.indexOnDisc);
    EXPECT_EQ(run.plan.totalBytes, 0);
    EXPECT_EQ(run.writer.writes[0], "1\tPhotos\\\t\t0\t1\t20090811141320\t\t\t\t\r\n"
                                    "2\tPhotos\\sub\\\t\t0\t1\t20090811141320\t\t\t\t\r\n");
    // A differential run's index name carries the "-D)}.bdx" ending.
    EXPECT_NE(run.plan.names.indexName.find("-D)}.bdx"), std::string::npos);
}

TEST(Collection, MissingSourcesAreSkippedWithAnEventLineInABackup) {
    for (const job::ScanMode mode : {job::ScanMode::Backup, job::ScanMode::Estimate}) {
        PlanRun run = photos();
        // The first two items are absent from the lister, and only notes.txt exists.
        run.job.items = {{"/gone", true}, {"/nowhere/x.txt", false}, {"/home/u/notes.txt", false}};
        ASSERT_EQ(run.run(mode), PlanOutcome::Complete);
        EXPECT_EQ(run.plan.totalFileCount, 1);
        const std::vector<std::string> expected{"*Source not found: /gone",
                                                "*Source not found: /nowhere/x.txt"};
        // Both modes count the one existing file. Only a Backup run logs "Source not found"
        // events, and neither mode shows a message box.
        EXPECT_EQ(run.host.events,
                  mode == job::ScanMode::Backup ? expected : std::vector<std::string>{});
        EXPECT_TRUE(run.host.messages.empty());
        // Each item at hand is shown, then the line is emptied.
        EXPECT_EQ(run.host.items.front(), "/gone");
    }
}

// A lister that reports unrepresentable names: the user is asked for each one.
class OddNamesLister final : public job::SourceLister {
public:
    // Every probed path gets the same SourceInfo, so the job's "/d" item is accepted without a
    // lister entry.
    std::optional<job::SourceInfo> probe(const std::string&) override {
        return job::SourceInfo{true, 0, kTime};
    }
    bool list(const job::ListRequest&, job::ListSink& sink) override {
        // Sends four entries; names holding a backslash or a space are marked unrepresentable.
        // listed counts only the entries the sink took without Abort, so an Abort on the second
        // entry leaves it at 1.
        for (const char* name : {"ok.txt", "bad\\name", "also bad", "last.txt"}) {
            job::ListedEntry e;
            e.name = name;
            const std::string path = std::string("/d/") + name;
            e.sourcePath = path;
            e.unrepresentable = std::string_view(name).find_first_of("\\ ") != std::string::npos;
            if (sink.onEntry(e) == job::ListControl::Abort)
                return true;
            ++listed;
        }
        return true;
    }
    int listed = 0;
};

TEST(Collection, UnsupportedNamesAreAskedAboutAndLeftOut) {
    for (const bool cancel : {false, true}) {
        PlanRun run;
        OddNamesLister lister;
        run.job.items = {{"/d", true}};
        run.host.cancelUnsupported = cancel;
        job::BackupPlanner planner(lister, run.writer, run.host.host);
        // planner.run is given the custom lister directly, and run.keep takes its outcome.
        const PlanOutcome outcome =
            run.keep(planner.run(run.job, run.settings, job::ScanMode::Backup));
        if (!cancel) {
            EXPECT_EQ(outcome, PlanOutcome::Complete);
            // Without cancelling, each odd name is asked about once, in listing order, and left
            // out. The two good files remain with flag 2, and the folder row is dropped by
            // default.
            EXPECT_EQ(run.host.unsupportedNames,
                      (std::vector<std::string>{"/d/bad\\name", "/d/also bad"}));
            EXPECT_EQ(namesAndFlags(run.plan),
                      (std::vector<std::pair<std::string, int>>{{"ok.txt", 2}, {"last.txt", 2}}));
        } else {
            // Cancel stops the run at once, through its outcome.
            EXPECT_EQ(outcome, PlanOutcome::Stopped);
            // Cancelling at the first question aborts the listing on "bad\name", so listed stays
            // 1. The host's stop flag is not set, and nothing is written.
            EXPECT_EQ(run.host.unsupportedNames.size(), 1u);
            EXPECT_EQ(lister.listed, 1);
            EXPECT_FALSE(run.host.stop);
            EXPECT_TRUE(run.writer.writes.empty());
        }
    }
}

TEST(Collection, UnsupportedItemNameIsAskedAbout) {
    PlanRun run;
    // The folder item's own path holds a backslash, so the item is asked about as a whole and left
    // out. Only the file item "good" remains, with flag 1.
    run.lister.addFolder("/x/a\\b", kTime, {{"f", 1, kTime}});
    run.lister.addFile("/x", "good", 1, kTime);
    run.job.items = {{"/x/a\\b", true}, {"/x/good", false}};
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    EXPECT_EQ(run.host.unsupportedNames, std::vector<std::string>{"/x/a\\b"});
    EXPECT_EQ(namesAndFlags(run.plan), (std::vector<std::pair<std::string, int>>{{"good", 1}}));
}

// Generates a million entries without holding them.
class MillionLister final : public job::SourceLister {
public:
    std::optional<job::SourceInfo> probe(const std::string&) override {
        return job::SourceInfo{true, 0, kTime};
    }
    // Reuses two strings across up to 1.2 million one-byte entries named by numbered("f", n).
    // delivered is raised before each hand-off, so it also counts the entry answered with Abort.
    bool list(const job::ListRequest&, job::ListSink& sink) override {
        std::string name;
        std::string path;
        for (delivered = 0; delivered < 1'200'000;) {
            name = numbered("f", delivered);
            path = "/m/" + name;
            job::ListedEntry e;
            e.name = name;
            e.sourcePath = path;
            e.size = 1;
            ++delivered;
            if (sink.onEntry(e) == job::ListControl::Abort)
                break;
        }
        return true;
    }
    long delivered = 0;
};

TEST(Collection, TheMillionthEntryReachesTheLimit) {
    PlanRun run;
    MillionLister lister;
    run.job.items = {{"/m", true}};
    // excludeTopFolder is off, so the folder's own row counts toward the limit.
    run.settings.excludeTopFolder = false;
    job::BackupPlanner planner(lister, run.writer, run.host.host);
    EXPECT_EQ(run.keep(planner.run(run.job, run.settings, job::ScanMode::Backup)),
              PlanOutcome::RowLimit);
    // The folder's own row and 999,999 listed entries: the 1,000,000th entry stays.
    EXPECT_EQ(lister.delivered, 999'999);
    EXPECT_EQ(run.plan.rows.size(), 1'000'000u);
    EXPECT_FALSE(run.host.stop);
    const std::string text = "Backup source has exceeded maximum 1,000,000 items limitation.";
    // In a Backup run, the limit logs one "*"-prefixed event and shows one box with the same text,
    // titled "Stop Action" with an exclamation icon.
    EXPECT_EQ(run.host.events, std::vector<std::string>{"*" + text});
    ASSERT_EQ(run.host.messages.size(), 1u);
    EXPECT_EQ(run.host.messages[0].text, text);
    EXPECT_EQ(run.host.messages[0].title, "Stop Action");
    EXPECT_EQ(run.host.messages[0].icon, job::MessageIcon::Exclamation);
    EXPECT_TRUE(run.writer.writes.empty());
}

TEST(Collection, RowLimitMessageOfAnEstimate) {
    FakeHost host;
    // An Estimate titles the box "Stop Estimation" and, unlike the Backup case above, logs no
    // event.
    job::PlanNotices(host.host, job::ScanMode::Estimate).rowLimit();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Stop Estimation");
    EXPECT_TRUE(host.events.empty());
}

TEST(Collection, StopDuringTheListingKeepsTheRowsCollectedSoFar) {
    PlanRun run = photos();
    run.job.items = {{"/home/u/Photos", true}, {"/home/u/notes.txt", false}};
    // The host asks to stop at its second yield. By then the Photos row (kept because there are
    // two items) and two listed entries are collected, and notes.txt is never reached.
    run.host.stopAtYield = 2;
    EXPECT_EQ(run.run(), PlanOutcome::Stopped);
    EXPECT_EQ(run.plan.rows.size(), 3u) << "the folder and the two entries listed before Stop";
    // The second item is never listed.
    EXPECT_EQ(run.host.items, std::vector<std::string>{"/home/u/Photos"});
}

} // namespace
} // namespace jobtest
