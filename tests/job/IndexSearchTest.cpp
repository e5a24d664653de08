// The index search's listing handler: found index files become records of drive, file name
// and job(stamp).

#include "FakeHost.h"
#include "TempFolder.h"
#include "job/plan/DiskLister.h"
#include "job/plan/IndexSearchCollector.h"

#include <gtest/gtest.h>

namespace jobtest {
namespace {

job::ListControl report(job::IndexSearchCollector& collector, const std::string& name,
                        bool excluded = false) {
    job::ListedEntry entry;
    entry.name = name;
    entry.sourcePath = "/media/cd/" + name;
    entry.excluded = excluded;
    return collector.onEntry(entry);
}

TEST(IndexSearch, FoundIndexesAreListedByDriveAndId) {
    FakeHost host;
    std::vector<job::FoundIndex> found;
    job::IndexSearchCollector collector('X', found, host, host);
    report(collector, "_VORKAN{Weekly(2009-12-01-10-30-F)}.bdx");
    report(collector, "VORKAN{Weekly(2009-12-01-10-30-F)}.bdx");
    report(collector, "_VORKAN{Ärger(2010-01-02-03-04-D)}.bdx");
    report(collector, "_VORKAN{x}.bd"); // 13 characters: taken, though its id is empty
    report(collector, "VORKAN{}.bdx");  // 12 characters: ignored
    report(collector, "_VORKAN{Skip(2009-12-01-10-30-F)}.bdx", true);
    // A ";" and blanks at the ends of a job name stay inside their one record.
    report(collector, "_VORKAN{ A;B (2009-12-01-10-30-F)}.bdx");
    const std::vector<job::FoundIndex> expected{
        {'X', "_VORKAN{Weekly(2009-12-01-10-30-F)}.bdx", "Weekly(2009-12-01-10-30-F)"},
        {'X', "VORKAN{Weekly(2009-12-01-10-30-F)}.bdx", "Weekly(2009-12-01-10-30-F)"},
        {'X', "_VORKAN{Ärger(2010-01-02-03-04-D)}.bdx", "Ärger(2010-01-02-03-04-D)"},
        {'X', "_VORKAN{x}.bd", ""},
        {'X', "_VORKAN{ A;B (2009-12-01-10-30-F)}.bdx", " A;B (2009-12-01-10-30-F)"},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(host.yields, 7);
}

// The listing of a disc root reports its folders too (masks choose files only); a folder is
// never an index, however long its name.
TEST(IndexSearch, FoldersAreNotIndexes) {
    FakeHost host;
    std::vector<job::FoundIndex> found;
    job::IndexSearchCollector collector('X', found, host, host);
    job::ListedEntry folder;
    folder.name = "_VORKAN{Weekly(2009-12-01-10-30-F)}.bdx\\";
    folder.sourcePath = "/media/cd/_VORKAN{Weekly(2009-12-01-10-30-F)}.bdx/";
    folder.folder = true;
    collector.onEntry(folder);
    EXPECT_TRUE(found.empty());

    TempFolder root;
    root.folder("Photos of the summer");
    root.file("_VORKAN{Weekly(2009-12-01-10-30-F)}.bdx", 1);
    job::ListRequest request;
    request.baseFolder = root.path();
    request.includeMasks = {"_VORKAN{*}.bdx", "VORKAN{*}.bdx"};
    job::DiskLister().list(request, collector);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, "Weekly(2009-12-01-10-30-F)");
}

TEST(IndexSearch, StopAbortsTheListing) {
    FakeHost host;
    std::vector<job::FoundIndex> found{{'D', "VORKAN{Old(2009-01-01-00-00-F)}.bdx", "Old"}};
    job::IndexSearchCollector collector('E', found, host, host);
    EXPECT_EQ(report(collector, "_VORKAN{A(2009-12-01-10-30-F)}.bdx"), job::ListControl::Continue);
    host.stopAtYield = 2;
    EXPECT_EQ(report(collector, "_VORKAN{B(2009-12-01-10-30-F)}.bdx"), job::ListControl::Abort);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[1].id, "A(2009-12-01-10-30-F)");
    EXPECT_EQ(found[2].id, "B(2009-12-01-10-30-F)");
}

} // namespace
} // namespace jobtest
