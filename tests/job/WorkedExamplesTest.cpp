// The worked examples of the disc plan, each checked by hand against the planning rules.

#include "PlanChecker.h"
#include "PlanRun.h"

#include <gtest/gtest.h>

namespace jobtest {
namespace {

using job::PlanOutcome;

// The listed folders' times are offsets in seconds from this value, and they show as stamps in the
// index text: kNov30 + 60 reads one minute later than kNov30.
constexpr std::time_t kNov30 = 1'259'568'000; // 2009-11-30 08:00:00 UTC

// Compares the rows in order, field by field. ASSERT on the count returns early, so a shorter plan
// is never read past its end.
void expectRows(const job::DiscPlan& plan, const std::vector<ExpectedRow>& expected) {
    ASSERT_EQ(plan.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const job::PlanRow& r = plan.rows[i];
        const ExpectedRow& e = expected[i];
        // Labels each failure with the one-based row number and the expected name.
        SCOPED_TRACE("row " + std::to_string(i + 1) + " " + e.name);
        EXPECT_EQ(static_cast<int>(r.flag), e.flag);
        EXPECT_EQ(r.name, e.name);
        // A negative expected size skips the check. The index row uses -1 because its size is the
        // length of the final index text, which is checked against that write.
        if (e.size >= 0) {
            EXPECT_EQ(r.size, e.size);
        }
        EXPECT_EQ(static_cast<int>(r.type), e.type);
        EXPECT_EQ(r.splitNo, e.split);
        EXPECT_EQ(r.startPos, e.start);
        EXPECT_EQ(r.endPos, e.end);
        EXPECT_EQ(r.disc, e.disc);
        EXPECT_EQ(r.discUsed, e.used);
    }
}

// CD, split and span on, a file cut at the disc boundary.
TEST(WorkedExamples, CdFileCutAtTheDiscBoundary) {
    PlanRun run;
    run.job.items = {{"/src/Data", true}};
    run.job.discType = 0;
    run.job.splitAndSpan = true;
    run.settings.excludeTopFolder = false;
    // The size the first index write reports is reserved on disc 1 and comes back as
    // plannedIndexSize.
    run.writer.sizes = {1'234};
    run.lister.addFolder("/src/Data", kNov30,
                         {{"a.bin", 300'000'000, kNov30 + 60},
                          {"b.bin", 500'000'000, kNov30 + 120},
                          {"c.txt", 1'000, kNov30 + 180}});

    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    EXPECT_FALSE(run.host.stop);
    const std::string index = "_VORKAN{Weekly(2009-12-01-10-30-F)}.bdx";
    // The last number of each row is the disc's bytes used so far. Disc 1 starts at 16,781,312,
    // and the 1,234-byte index gives 16,782,546. A folder adds 4,096 (16,786,642), and a.bin adds
    // its bytes plus 4,096 (316,790,738). b.bin is cut into 403,384,320 bytes covering bytes 1 to
    // 403,384,320 on disc 1 and 96,615,680 covering 403,384,321 to 500,000,000 on disc 2. Rows of
    // type 5 repeat the folders leading to it on disc 2, which leaves 6 entries out of 9 rows.
    expectRows(
        run.plan,
        {{1, index, -1, 2, 0, 0, 0, 1, 16'782'546},
         {1, "Data\\", 0, 1, 0, 0, 0, 1, 16'786'642},
         {2, "Data\\a.bin", 300'000'000, 2, 0, 0, 0, 1, 316'790'738},
         {2, "Data\\b.bin\\", 500'000'000, 3, 2, 1, 2, 1, 316'794'834},
         {2, "Data\\b.bin\\b.bin", 403'384'320, 4, 1, 1, 403'384'320, 1, 720'183'250},
         {1, "Data\\", 0, 5, 0, 0, 0, 2, 16'781'312},
         {2, "Data\\b.bin\\", 0, 5, 0, 0, 0, 2, 16'785'408},
         {2, "Data\\b.bin\\b.bin", 96'615'680, 4, 2, 403'384'321, 500'000'000, 2, 113'405'184},
         {2, "Data\\c.txt", 1'000, 2, 0, 0, 0, 2, 113'410'280}});
    // Each disc's size equals the bytes used after its last row. The third slot stays 0 because
    // only two discs are used.
    EXPECT_EQ(run.plan.discSizes[0], 720'183'250);
    EXPECT_EQ(run.plan.discSizes[1], 113'410'280);
    EXPECT_EQ(run.plan.discSizes[2], 0);
    EXPECT_EQ(run.plan.discCount, 2);
    EXPECT_EQ(run.plan.totalFileCount, 3);
    EXPECT_EQ(run.plan.splitSources, 1);
    EXPECT_EQ(run.plan.pieces, 2);
    EXPECT_EQ(run.plan.entries, 6);
    EXPECT_EQ(run.plan.totalBytes, 800'001'000);
    EXPECT_TRUE(run.plan.indexOnDisc);
    EXPECT_EQ(run.plan.plannedIndexSize, 1'234);

    // The final index: header with the final disc count, no repeated folders, CR LF.
    ASSERT_EQ(run.writer.writes.size(), 2u);
    // In the final index the last column holds each row's disc, b.bin appears as a source row plus
    // its two pieces (the pieces have no time), and the repeated folders are left out.
    EXPECT_EQ(run.writer.writes[1],
              "VORKAN2.0\tWeekly\t3\t800001000\t0\t20091201103000\t1\t2\t6\t2\r\n"
              "1\tData\\\t\t0\t1\t20091130080000\t\t\t\t1\r\n"
              "2\tData\\a.bin\t\t300000000\t2\t20091130080100\t\t\t\t1\r\n"
              "2\tData\\b.bin\\\t\t500000000\t3\t20091130080200\t2\t1\t2\t1\r\n"
              "2\tData\\b.bin\\b.bin\t\t403384320\t4\t\t1\t1\t403384320\t1\r\n"
              "2\tData\\b.bin\\b.bin\t\t96615680\t4\t\t2\t403384321\t500000000\t2\r\n"
              "2\tData\\c.txt\t\t1000\t2\t20091130080300\t\t\t\t2\r\n");
    // The index row's size is the exact length of this final text, not the 1,234 bytes reserved
    // for it.
    EXPECT_EQ(run.plan.rows[0].size, static_cast<std::int64_t>(run.writer.writes[1].size()));
    // The first write lists the collected rows before any disc is known.
    EXPECT_EQ(run.writer.writes[0], "1\tData\\\t\t0\t1\t20091130080000\t\t\t\t\r\n"
                                    "2\tData\\a.bin\t\t300000000\t2\t20091130080100\t\t\t\t\r\n"
                                    "2\tData\\b.bin\t\t500000000\t2\t20091130080200\t\t\t\t\r\n"
                                    "2\tData\\c.txt\t\t1000\t2\t20091130080300\t\t\t\t\r\n");

    // checkPlan checks the plan against the job, the settings, the source files with their sizes
    // and the final index text. An empty list of messages means every rule it checks held.
    const CheckedPlan checked{run.plan,
                              run.job,
                              run.settings,
                              {{"/src/Data/a.bin", 300'000'000},
                               {"/src/Data/b.bin", 500'000'000},
                               {"/src/Data/c.txt", 1'000}},
                              true,
                              &run.writer.writes[1]};
    EXPECT_EQ(checkPlan(checked), std::vector<std::string>{});
}

// Three media files on a Joliet DVD with no backup index asked for. film (2,600,000,000) and movie
// (3,000,000,000) are above 2,147,483,648 bytes, and clip is below it, so only those two draw
// questions.
PlanRun mediaRun(bool splitAndSpan) {
    PlanRun run;
    run.job.items = {{"/m/Media", true}};
    run.job.discType = 1;
    run.job.splitAndSpan = splitAndSpan;
    run.job.burnBackupIndex = false;
    run.settings.excludeTopFolder = false;
    run.writer.sizes = {3'000};
    run.lister.addFolder("/m/Media", kNov30,
                         {{"clip.mp4", 2'000'000'000, kNov30},
                          {"film.mkv", 2'600'000'000, kNov30},
                          {"movie.mkv", 3'000'000'000, kNov30}});
    return run;
}

// Joliet DVD, "Don't split any file if possible", both questions answered "S&plit It".
TEST(WorkedExamples, JolietDvdWithoutSplitAndSpan) {
    // Pieces are 1,073,741,824 bytes except the last. film gives 1,073,741,824 + 1,073,741,824 +
    // 452,516,352, and movie ends with 3,000,000,000 − 2,147,483,648 = 852,516,352. Without split
    // and span, movie moves whole to disc 2, which starts again at 16,781,312.
    PlanRun run = mediaRun(false);
    ASSERT_EQ(run.run(), PlanOutcome::Complete);

    ASSERT_EQ(run.host.questions.size(), 2u);
    EXPECT_EQ(run.host.questions[0].question,
              "The file '/m/Media/film.mkv' is larger than 2GB, it need to be split for burning "
              "to disc.");
    // Each question carries the source path and the size of the file it asks about.
    EXPECT_EQ(run.host.questions[1].sourcePath, "/m/Media/movie.mkv");
    EXPECT_EQ(run.host.questions[1].size, 3'000'000'000);

    const std::string index = "_VORKAN{Weekly(2009-12-01-10-30-F)}.bdx";
    const std::string film = "Media\\film.mkv\\film.mkv";
    const std::string movie = "Media\\movie.mkv\\movie.mkv";
    expectRows(run.plan,
               {{1, index, -1, 2, 0, 0, 0, 1, 16'784'312},
                {1, "Media\\", 0, 1, 0, 0, 0, 1, 16'788'408},
                {2, "Media\\clip.mp4", 2'000'000'000, 2, 0, 0, 0, 1, 2'016'792'504},
                {2, "Media\\film.mkv\\", 2'600'000'000, 3, 3, 1, 1, 1, 2'016'796'600},
                {2, film, 1'073'741'824, 4, 1, 1, 1'073'741'824, 1, 3'090'542'520},
                {2, film, 1'073'741'824, 4, 2, 1'073'741'825, 2'147'483'648, 1, 4'164'288'440},
                {2, film, 452'516'352, 4, 3, 2'147'483'649, 2'600'000'000, 1, 4'616'808'888},
                {1, "Media\\", 0, 5, 0, 0, 0, 2, 16'781'312},
                {2, "Media\\movie.mkv\\", 3'000'000'000, 3, 3, 2, 2, 2, 16'785'408},
                {2, movie, 1'073'741'824, 4, 1, 1, 1'073'741'824, 2, 1'090'531'328},
                {2, movie, 1'073'741'824, 4, 2, 1'073'741'825, 2'147'483'648, 2, 2'164'277'248},
                {2, movie, 852'516'352, 4, 3, 2'147'483'649, 3'000'000'000, 2, 3'016'797'696}});
    // The split source that followed its first piece leaves its 4,096 bytes on disc 1.
    EXPECT_EQ(run.plan.discSizes[0], 4'616'812'984);
    EXPECT_EQ(run.plan.discSizes[1], 3'016'797'696);
    EXPECT_EQ(run.plan.totalFileCount, 3);
    EXPECT_EQ(run.plan.splitSources, 2);
    EXPECT_EQ(run.plan.pieces, 6);
    EXPECT_EQ(run.plan.entries, 10);
    // The index stays although unticked: files were split.
    EXPECT_TRUE(run.plan.indexOnDisc);

    const CheckedPlan checked{run.plan,
                              run.job,
                              run.settings,
                              {{"/m/Media/clip.mp4", 2'000'000'000},
                               {"/m/Media/film.mkv", 2'600'000'000},
                               {"/m/Media/movie.mkv", 3'000'000'000}},
                              true,
                              &run.writer.writes.back()};
    EXPECT_EQ(checkPlan(checked), std::vector<std::string>{});
}

// The same job with split and span on: no questions, and movie's first piece is cut at the
// end of disc 1, renumbering the later pieces.
TEST(WorkedExamples, JolietDvdWithSplitAndSpan) {
    // On the source rows, split, start and end hold here the piece count and the first and last
    // disc: movie's 4, 1, 2 against 3, 2, 2 without spanning.
    PlanRun run = mediaRun(true);
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    EXPECT_TRUE(run.host.questions.empty());

    const std::string movie = "Media\\movie.mkv\\movie.mkv";
    // Names are taken from the rows themselves where the test does not pin them, so only the other
    // fields of those rows are compared.
    const std::vector<job::PlanRow>& rows = run.plan.rows;
    ASSERT_EQ(rows.size(), 14u);
    // movie's first piece fills disc 1: 4,689,291,704 − 4,616,812,984 − 4,096 = 72,474,624 bytes.
    // Its second piece is 1,073,741,824 − 72,474,624 = 1,001,267,200, so the later pieces keep
    // their bounds and move up to numbers 3 and 4.
    expectRows(
        run.plan,
        {{1, rows[0].name, -1, 2, 0, 0, 0, 1, 16'784'312},
         {1, "Media\\", 0, 1, 0, 0, 0, 1, 16'788'408},
         {2, "Media\\clip.mp4", 2'000'000'000, 2, 0, 0, 0, 1, 2'016'792'504},
         {2, "Media\\film.mkv\\", 2'600'000'000, 3, 3, 1, 1, 1, 2'016'796'600},
         {2, rows[4].name, 1'073'741'824, 4, 1, 1, 1'073'741'824, 1, 3'090'542'520},
         {2, rows[5].name, 1'073'741'824, 4, 2, 1'073'741'825, 2'147'483'648, 1, 4'164'288'440},
         {2, rows[6].name, 452'516'352, 4, 3, 2'147'483'649, 2'600'000'000, 1, 4'616'808'888},
         {2, "Media\\movie.mkv\\", 3'000'000'000, 3, 4, 1, 2, 1, 4'616'812'984},
         {2, movie, 72'474'624, 4, 1, 1, 72'474'624, 1, 4'689'291'704},
         {1, "Media\\", 0, 5, 0, 0, 0, 2, 16'781'312},
         {2, "Media\\movie.mkv\\", 0, 5, 0, 0, 0, 2, 16'785'408},
         {2, movie, 1'001'267'200, 4, 2, 72'474'625, 1'073'741'824, 2, 1'018'056'704},
         {2, movie, 1'073'741'824, 4, 3, 1'073'741'825, 2'147'483'648, 2, 2'091'802'624},
         {2, movie, 852'516'352, 4, 4, 2'147'483'649, 3'000'000'000, 2, 2'944'323'072}});
    EXPECT_EQ(run.plan.discSizes[0], 4'689'291'704);
    EXPECT_EQ(run.plan.discSizes[1], 2'944'323'072);
    // 3 pieces of film plus 4 of movie.
    EXPECT_EQ(run.plan.pieces, 7);
    EXPECT_EQ(run.plan.entries, 11);
}

PlanRun photosRun() {
    // The listing reports folders after their contents; the folder order fixes that.
    PlanRun run;
    run.job.items = {{"/p/Photos", true}};
    run.job.discType = 0;
    run.job.burnBackupIndex = false;
    run.writer.sizes = {3'000};
    run.lister.addFolder("/p/Photos", kNov30,
                         {{"2008\\a.jpg", 400'000'000, kNov30},
                          {"2008\\", 0, kNov30 + 1},
                          {"2009\\", 0, kNov30 + 2},
                          {"2010\\", 0, kNov30 + 3},
                          {"2010\\Trip\\", 0, kNov30 + 4},
                          {"2010\\Trip\\b.jpg", 350'000'000, kNov30},
                          {"notes.txt", 5'000, kNov30}});
    return run;
}

// CD, a single folder item without its top folder, contents-first listing, pruning. The
// folders whose contents all start on disc 2 are listed there instead of vanishing.
TEST(WorkedExamples, SingleFolderPostOrderListingWithPruning) {
    PlanRun run = photosRun();
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    expectRows(run.plan, {{2, "2008\\", 0, 1, 0, 0, 0, 1, 16'788'408},
                          {2, "2008\\a.jpg", 400'000'000, 2, 0, 0, 0, 1, 416'792'504},
                          {2, "2010\\", 0, 1, 0, 0, 0, 2, 16'781'312},
                          {2, "2010\\Trip\\", 0, 1, 0, 0, 0, 2, 16'785'408},
                          {2, "2010\\Trip\\b.jpg", 350'000'000, 2, 0, 0, 0, 2, 366'789'504},
                          {2, "notes.txt", 5'000, 2, 0, 0, 0, 2, 366'798'600}});
    // The promoted rows carry the dates of the folders they stand for.
    EXPECT_EQ(run.plan.rows[2].modified, 20091130080003u);
    EXPECT_EQ(run.plan.rows[3].modified, 20091130080004u);
    EXPECT_EQ(run.plan.discSizes[0], 416'804'792);
    EXPECT_EQ(run.plan.discSizes[1], 366'798'600);
    EXPECT_EQ(run.plan.totalFileCount, 3);
    EXPECT_EQ(run.plan.entries, 7);
    EXPECT_FALSE(run.plan.indexOnDisc);
    EXPECT_EQ(run.writer.writes.size(), 1u); // no final index without one
}

TEST(WorkedExamples, PrunedFolderIsIndexedOnTheDiscOfItsContents) {
    PlanRun run = photosRun();
    run.job.burnBackupIndex = true;
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    ASSERT_EQ(run.writer.writes.size(), 2u);
    const std::string& text = run.writer.writes[1];
    EXPECT_NE(text.find("2\t2010\\\t\t0\t1\t20091130080003\t\t\t\t2\r\n"), std::string::npos);
    EXPECT_NE(text.find("2\t2010\\Trip\\\t\t0\t1\t20091130080004\t\t\t\t2\r\n"), std::string::npos);
    EXPECT_EQ(text.find("2009\\"), std::string::npos);
    const CheckedPlan checked{run.plan,
                              run.job,
                              run.settings,
                              {{"/p/Photos/2008/a.jpg", 400'000'000},
                               {"/p/Photos/2010/Trip/b.jpg", 350'000'000},
                               {"/p/Photos/notes.txt", 5'000}},
                              true,
                              &text};
    EXPECT_EQ(checkPlan(checked), std::vector<std::string>{});
}

} // namespace
} // namespace jobtest
