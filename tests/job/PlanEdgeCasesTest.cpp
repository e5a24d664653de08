// Edge cases of the disc plan: fits and cuts at the boundary, the size rules, names, pruning,
// the index decision, the limits, and the mended rules.

#include "IndexLines.h"
#include "PlanChecker.h"
#include "PlanRun.h"

#include "base/Utf.h"
#include "engine/object/ImageEngine.h"
#include "job/plan/DiskLister.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace jobtest {
namespace {

using job::PlanOutcome;
using job::PlanRow;
using job::PlanRowType;

// A folder item "/in/D" with files, on the given disc type; index written at 1,000 bytes.
PlanRun folderJob(int discType, std::vector<MemoryEntry> entries) {
    PlanRun run;
    run.job.items = {{"/in/D", true}};
    run.job.discType = discType;
    run.settings.excludeTopFolder = false;
    run.writer.sizes = {1'000};
    for (MemoryEntry& e : entries)
        e.modified = kTime;
    run.lister.addFolder("/in/D", kTime, std::move(entries));
    return run;
}

std::vector<const PlanRow*> rowsOf(const job::DiscPlan& plan, PlanRowType type) {
    std::vector<const PlanRow*> out;
    for (const PlanRow& row : plan.rows) {
        if (row.type == type)
            out.push_back(&row);
    }
    return out;
}

const PlanRow* named(const job::DiscPlan& plan, const std::string& name) {
    for (const PlanRow& row : plan.rows) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

// Index (1,000 + 4,096) and folder row (4,096) after the reserve leave this for the file.
constexpr std::int64_t kExactFit = kCd - 16'777'216 - 1'000 - 4'096 - 4'096 - 4'096;

TEST(PlanEdgeCases, FileThatFillsTheDiscExactlyFits) {
    PlanRun run = folderJob(0, {{"f", kExactFit}});
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    EXPECT_EQ(run.plan.discCount, 1);
    EXPECT_EQ(run.plan.discSizes[0], kCd);
    EXPECT_TRUE(run.host.questions.empty());
}

TEST(PlanEdgeCases, OneByteMoreMovesToTheNextDiscOrIsCut) {
    struct Case {
        bool splitAndSpan;
        int discs;
        int pieces;
    };
    for (const Case c : {Case{false, 2, 0}, Case{true, 2, 2}}) {
        SCOPED_TRACE(c.splitAndSpan ? "split and span" : "no split");
        PlanRun run = folderJob(0, {{"f", kExactFit + 1}});
        run.job.splitAndSpan = c.splitAndSpan;
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        EXPECT_EQ(run.plan.discCount, c.discs);
        EXPECT_EQ(run.plan.pieces, c.pieces);
        if (c.pieces == 0) {
            // The file opens disc 2 behind its repeated folder, which takes the place of the
            // pruned folder row of disc 1 in the index.
            ASSERT_EQ(run.plan.rows.size(), 3u);
            EXPECT_EQ(run.plan.rows[1].name, "D\\");
            EXPECT_EQ(run.plan.rows[1].type, PlanRowType::Folder);
            EXPECT_EQ(run.plan.rows[1].disc, 2);
            EXPECT_EQ(run.plan.rows[2].disc, 2);
        } else {
            const auto pieces = rowsOf(run.plan, PlanRowType::Piece);
            EXPECT_EQ(pieces[0]->size % 2'048, 0);
            EXPECT_LE(pieces[0]->size, kCd - pieces[0]->discUsed + pieces[0]->size);
            EXPECT_EQ(pieces[0]->size + pieces[1]->size, kExactFit + 1);
        }
    }
}

TEST(PlanEdgeCases, SizeRulesOnDvd) {
    struct Case {
        job::FileSystemChoice fs;
        std::int64_t size;
        std::vector<std::int64_t> pieces; // empty: stays whole
    };
    const auto joliet = job::FileSystemChoice::Joliet;
    const auto udf = job::FileSystemChoice::Udf150;
    const std::vector<Case> cases{
        {joliet,
         5'000'000'000,
         {1'073'741'824, 1'073'741'824, 1'073'741'824, 1'073'741'824, 705'032'704}},
        {joliet, job::kMaxIsoFileSize + 1, {1'073'741'824, 1'073'741'825}},
        {joliet, job::kMaxIsoFileSize, {}},
        {udf, 3'000'000'000, {}},
        {udf, job::kFourGiB - 1, {}},
        // No planned file reaches 4 GiB under UDF either.
        {udf, job::kFourGiB, {4'294'965'248, 2'048}},
        {udf, 4'500'000'000, {4'294'965'248, 205'034'752}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size));
        // A double-layer disc holds every case whole, so no cut at a disc boundary mixes in.
        PlanRun run = folderJob(2, {{"big.iso", c.size}});
        run.job.fileSystem = c.fs;
        run.job.splitAndSpan = true;
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        std::vector<std::int64_t> pieces;
        for (const PlanRow* p : rowsOf(run.plan, PlanRowType::Piece))
            pieces.push_back(p->size);
        EXPECT_EQ(pieces, c.pieces);
        if (!c.pieces.empty()) {
            EXPECT_EQ(run.plan.rows[2].name, "D\\big.iso\\");
        }
        const CheckedPlan checked{run.plan,     run.job,
                                  run.settings, {{"/in/D/big.iso", c.size}},
                                  true,         &run.writer.writes.back()};
        EXPECT_EQ(checkPlan(checked), std::vector<std::string>{});
    }
}

TEST(PlanEdgeCases, LargeFileQuestions) {
    struct Case {
        int discType;
        std::int64_t size;
        std::string question; // empty: no question
    };
    const std::string tail = " it need to be split for burning to disc.";
    const std::vector<Case> cases{
        // Larger than what a CD holds after its reserve, though below the raw capacity.
        {0, 703'401'985, "The file '/in/D/f' is larger than CD 700MB disc capacity," + tail},
        {0, 703'401'984, ""},
        // The capacity form wins over the 2 GB form.
        {0, 3'000'000'000, "The file '/in/D/f' is larger than CD 700MB disc capacity," + tail},
        {1, job::kMaxIsoFileSize + 1, "The file '/in/D/f' is larger than 2GB," + tail},
        {2, 8'600'000'000, "The file '/in/D/f' is larger than DVD+R DL disc capacity," + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size));
        PlanRun run = folderJob(c.discType, {{"f", c.size}});
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        if (c.question.empty()) {
            EXPECT_TRUE(run.host.questions.empty());
            continue;
        }
        ASSERT_EQ(run.host.questions.size(), 1u);
        EXPECT_EQ(run.host.questions[0].question, c.question);
        EXPECT_EQ(run.host.questions[0].modified, 20090811141320u);
        EXPECT_EQ(run.plan.splitSources, 1);
    }
}

TEST(PlanEdgeCases, AnswersToTheLargeFileQuestion) {
    const std::vector<MemoryEntry> files{
        {"a", 800'000'000}, {"b", 100}, {"c", 900'000'000}, {"d", 750'000'000}};
    {
        SCOPED_TRACE("skip");
        PlanRun run = folderJob(0, files);
        run.host.answers = {job::SplitAnswer::SkipIt, job::SplitAnswer::SplitIt,
                            job::SplitAnswer::SkipIt};
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        EXPECT_EQ(run.host.questions.size(), 3u);
        EXPECT_EQ(named(run.plan, "D\\a"), nullptr);
        EXPECT_EQ(named(run.plan, "D\\d"), nullptr);
        EXPECT_EQ(run.plan.totalBytes, 900'000'100);
    }
    {
        SCOPED_TRACE("split all asks once and plans as with splitting on");
        PlanRun run = folderJob(0, files);
        run.job.splitFileSizeMiB = 700;
        run.host.answers = {job::SplitAnswer::SplitAll};
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        EXPECT_EQ(run.host.questions.size(), 1u);
        EXPECT_EQ(run.plan.splitSources, 3);
    }
    {
        SCOPED_TRACE("stop");
        PlanRun run = folderJob(0, files);
        run.host.answers = {job::SplitAnswer::SplitIt, job::SplitAnswer::Stop};
        EXPECT_EQ(run.run(), PlanOutcome::Stopped);
        EXPECT_TRUE(run.plan.rows.empty());
        EXPECT_FALSE(run.host.stop) << "the answer ends the run, not a Stop of the window";
        EXPECT_EQ(run.writer.writes.size(), 0u);
    }
}

// A file that no disc can hold whole is cut where it stands, even below the split size.
TEST(PlanEdgeCases, FileLargerThanAnyDiscIsCutWhereItStands) {
    PlanRun run = folderJob(0, {{"small", 1'000}, {"huge", 710'000'000}});
    run.job.splitAndSpan = true;
    run.job.splitFileSizeMiB = 700;
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    const auto pieces = rowsOf(run.plan, PlanRowType::Piece);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->disc, 1);
    EXPECT_EQ(pieces[1]->disc, 2);
    EXPECT_EQ(run.plan.discCount, 2);
}

// A file that fits an empty disc but not one holding its repeated folders is cut there
// instead of moving from disc to disc.
TEST(PlanEdgeCases, FileBehindItsRepeatedFoldersIsCut) {
    const std::string deep = "a\\b\\c\\d\\";
    PlanRun run = folderJob(0, {{"filler", 400'000'000},
                                {"a\\", 0},
                                {"a\\b\\", 0},
                                {"a\\b\\c\\", 0},
                                {deep, 0},
                                {deep + "f", 703'401'984 - 8'192}});
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    EXPECT_EQ(run.plan.discCount, 3);
    EXPECT_EQ(run.plan.splitSources, 1);
}

TEST(PlanEdgeCases, TheHundredAndFirstDiscStopsThePlan) {
    for (const job::ScanMode mode : {job::ScanMode::Backup, job::ScanMode::Estimate}) {
        std::vector<MemoryEntry> files;
        for (int i = 0; i < 101; ++i)
            files.push_back({numbered("f", i), 400'000'000});
        PlanRun run = folderJob(0, files);
        EXPECT_EQ(run.run(mode), PlanOutcome::DiscLimit);
        EXPECT_TRUE(run.plan.rows.empty()) << "no half-filled plan is left";
        EXPECT_EQ(run.plan.discCount, 0);
        const std::string text = "Backup required disc has exceeded maximum 100 discs limitation.";
        ASSERT_EQ(run.host.messages.size(), 1u);
        EXPECT_EQ(run.host.messages[0].text, text);
        if (mode == job::ScanMode::Backup) {
            EXPECT_EQ(run.host.messages[0].title, "Stop Action");
            EXPECT_EQ(run.host.events, std::vector<std::string>{"*" + text});
        } else {
            EXPECT_EQ(run.host.messages[0].title, "Stop Estimation");
            EXPECT_TRUE(run.host.events.empty());
        }
        EXPECT_EQ(run.writer.writes.size(), 1u); // no final index
    }
}

TEST(PlanEdgeCases, LongNamesAreShortened) {
    const std::string longFolder = std::string(60, 'F') + std::string(48, 'g'); // 108 bytes
    const std::string longFile = std::string(150, 'x') + ".txt";
    PlanRun run =
        folderJob(0, {{longFolder + "\\", 0}, {longFolder + "\\inner.txt", 10}, {"ok.txt", 10}});
    run.job.items.push_back({"/in/" + longFile, false});
    run.lister.addFile("/in", longFile, 10, kTime);
    ASSERT_EQ(run.run(), PlanOutcome::Complete);

    const std::string shortFolder = std::string(50, 'F') + "-000001-" + std::string(10, 'g');
    ASSERT_EQ(shortFolder.size(), 68u);
    const PlanRow* folder = named(run.plan, "D\\" + shortFolder + "\\");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->originName, "D\\" + longFolder + "\\");
    const PlanRow* inner = named(run.plan, "D\\" + shortFolder + "\\inner.txt");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->originName, "D\\" + longFolder + "\\inner.txt");
    EXPECT_EQ(named(run.plan, "D\\ok.txt")->originName, "");
    // A file item's own name is shortened too.
    const PlanRow* item =
        named(run.plan, std::string(50, 'x') + "-000002-" + std::string(6, 'x') + ".txt");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->originName, longFile);
}

// A shortened folder and a renamed one rename every row below them, at every depth and after
// the rows of a subfolder, and the rows keep the names they were listed with.
TEST(PlanEdgeCases, ShortenedAndRenamedFoldersRenameEveryRowBelowThem) {
    const std::string longLeaf = "L" + std::string(120, 'l');
    const std::string shortLeaf = "L" + std::string(49, 'l') + "-000001-" + std::string(10, 'l');
    PlanRun run;
    run.job.items = {{"/a/Docs", true}, {"/b/DOCS", true}};
    run.lister.addFolder("/a/Docs", kTime, {{"x.txt", 1, kTime}});
    run.lister.addFolder("/b/DOCS", kTime,
                         {{longLeaf + "\\", 0, kTime},
                          {longLeaf + "\\a.txt", 2, kTime},
                          {longLeaf + "\\sub\\", 0, kTime},
                          {longLeaf + "\\sub\\b.txt", 3, kTime},
                          {longLeaf + "\\sub\\deep\\", 0, kTime},
                          {longLeaf + "\\sub\\deep\\c.txt", 4, kTime},
                          {longLeaf + "\\d.txt", 5, kTime},
                          {"e.txt", 6, kTime}});
    ASSERT_EQ(run.run(), PlanOutcome::Complete);

    std::vector<std::pair<std::string, std::string>> names;
    for (const PlanRow& row : run.plan.rows)
        names.emplace_back(row.name, row.originName);
    const std::string renamed = "DOCS~2\\" + shortLeaf + "\\";
    const std::string listed = "DOCS\\" + longLeaf + "\\";
    const std::vector<std::pair<std::string, std::string>> expected{
        {run.plan.names.indexName, ""},
        {"Docs\\", ""},
        {"Docs\\x.txt", ""},
        {"DOCS~2\\", "DOCS\\"},
        {renamed, listed},
        {renamed + "a.txt", listed + "a.txt"},
        {renamed + "sub\\", listed + "sub\\"},
        {renamed + "sub\\b.txt", listed + "sub\\b.txt"},
        {renamed + "sub\\deep\\", listed + "sub\\deep\\"},
        {renamed + "sub\\deep\\c.txt", listed + "sub\\deep\\c.txt"},
        {renamed + "d.txt", listed + "d.txt"},
        {"DOCS~2\\e.txt", "DOCS\\e.txt"},
    };
    EXPECT_EQ(names, expected);
}

// A leaf that fits a file but not a piece name (".001" added) is shortened when the file is
// split; the split source and its pieces take the new leaf together.
TEST(PlanEdgeCases, SplitFileLeafIsShortenedForItsPieces) {
    const std::string leaf = std::string(101, 'v') + ".iso"; // 105 bytes
    PlanRun run = folderJob(1, {{leaf, 3'000'000'000}});
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    const std::string shortLeaf = std::string(50, 'v') + "-000001-" + std::string(6, 'v') + ".iso";
    const PlanRow* source = named(run.plan, "D\\" + shortLeaf + "\\");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->originName, "D\\" + leaf);
    for (const PlanRow* p : rowsOf(run.plan, PlanRowType::Piece))
        EXPECT_EQ(p->name, "D\\" + shortLeaf + "\\" + shortLeaf);
}

TEST(PlanEdgeCases, NamesEqualIgnoringCaseAreMadeUnique) {
    PlanRun run;
    run.job.items = {{"/a/Docs", true}, {"/b/DOCS", true}, {"/c/_mendloft_installer.exe", false}};
    run.job.burnMendloft = true;
    run.settings.installerPath = "/opt/_Mendloft_Installer.exe";
    run.lister.addFile("/opt", "_Mendloft_Installer.exe", 5'000, kTime);
    run.lister.addFolder("/a/Docs", kTime,
                         {{"x.txt", 1, kTime}, {"Readme", 2, kTime}, {"README", 3, kTime}});
    run.lister.addFolder("/b/DOCS", kTime,
                         {{"x.txt", 4, kTime}, {"sub\\", 0, kTime}, {"sub\\y", 5, kTime}});
    run.lister.addFile("/c", "_mendloft_installer.exe", 6, kTime);
    ASSERT_EQ(run.run(), PlanOutcome::Complete);

    std::vector<std::pair<std::string, std::string>> names;
    for (const PlanRow& row : run.plan.rows)
        names.emplace_back(row.name, row.originName);
    const std::vector<std::pair<std::string, std::string>> expected{
        {run.plan.names.indexName, ""},
        {"_Mendloft_Installer.exe", ""},
        {"Docs\\", ""},
        {"Docs\\x.txt", ""},
        {"Docs\\Readme", ""},
        {"Docs\\README~2", "Docs\\README"},
        {"DOCS~2\\", "DOCS\\"},
        {"DOCS~2\\x.txt", "DOCS\\x.txt"},
        {"DOCS~2\\sub\\", "DOCS\\sub\\"},
        {"DOCS~2\\sub\\y", "DOCS\\sub\\y"},
        {"_mendloft_installer~2.exe", "_mendloft_installer.exe"},
    };
    EXPECT_EQ(names, expected);
    EXPECT_EQ(run.plan.totalFileCount, 7); // the installer counts
    // The installer is line 1 of the data lines, right after the header.
    const std::string& text = run.writer.writes.back();
    const std::size_t second = text.find("\r\n") + 2;
    EXPECT_EQ(text.substr(second, 26), "1\t_Mendloft_Installer.exe\t");
}

// The rows in a renamed folder are compared under its new name, the first of them too (the
// collision pass works its rows out a few rows ahead): here the second "x.txt" meets the first
// as the tenth row after it.
TEST(PlanEdgeCases, RowsOfARenamedFolderMeetEachOtherUnderItsNewName) {
    PlanRun run;
    run.job.items = {{"/a/Docs", true}, {"/b/DOCS", true}};
    run.lister.addFolder("/a/Docs", kTime, {{"x.txt", 1, kTime}});
    std::vector<MemoryEntry> entries{{"x.txt", 2, kTime}};
    for (int i = 0; i < 9; ++i)
        entries.push_back({"f" + std::to_string(i) + ".txt", 3, kTime});
    entries.push_back({"X.TXT", 4, kTime});
    run.lister.addFolder("/b/DOCS", kTime, entries);
    ASSERT_EQ(run.run(), PlanOutcome::Complete);

    std::vector<std::string> names;
    for (const PlanRow& row : run.plan.rows) {
        const std::string_view leaf = row.name.leaf();
        if (leaf.starts_with('x') || leaf.starts_with('X'))
            names.emplace_back(row.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Docs\\x.txt", "DOCS~2\\x.txt", "DOCS~2\\X~2.TXT"}));
}

// Names that the engine's dot rule makes one on the disc (a file name without a dot gets one:
// "Makefile" is written "Makefile.", like "makefile."; a file "X" meets a folder "x.") are made
// unique like names equal but for case. Both reach the disc, and the index keeps the names the
// sources had.
TEST(PlanEdgeCases, NamesEqualThroughTheDotRuleAreMadeUnique) {
    testsupport::TempDir sources;
    const std::filesystem::path d = sources / "D";
    std::filesystem::create_directories(d / "x.");
    for (const char* name : {"Makefile", "makefile.", "X", "x./in"})
        std::ofstream(d / name) << name;
    PlanRun run;
    run.job.items = {{d.string(), true}};
    run.job.burnBackupIndex = true;
    run.settings.excludeTopFolder = false;
    job::DiskLister disk;
    ASSERT_EQ(run.keep(job::BackupPlanner(disk, run.writer, run.host.host)
                           .run(run.job, run.settings, job::ScanMode::Backup)),
              PlanOutcome::Complete);

    std::map<std::string, std::string> origins; // name on disc -> Origin Name
    for (const PlanRow& row : run.plan.rows)
        if (row.name != run.plan.names.indexName)
            origins[row.name] = row.originName;
    // Listed by name, the file "X" comes before the folder "x.", which gives way.
    const std::map<std::string, std::string> expected{
        {"D\\", ""},  {"D\\Makefile", ""},      {"D\\makefile~2.", "D\\makefile."},
        {"D\\X", ""}, {"D\\x.~2\\", "D\\x.\\"}, {"D\\x.~2\\in", "D\\x.\\in"},
    };
    EXPECT_EQ(origins, expected);
    std::string error;
    const auto lines = parseIndexText(run.writer.writes.back(), error);
    ASSERT_EQ(error, "");
    std::map<std::string, std::string> indexed;
    for (const auto& fields : lines)
        indexed[fields[1]] = fields[2];
    EXPECT_EQ(indexed["D\\makefile~2."], "D\\makefile.");
    EXPECT_EQ(indexed["D\\x.~2\\"], "D\\x.\\");

    // Laid out as the disc writer lays out a plan, every row is an entry of its own.
    dw::ImageEngine image;
    for (const PlanRow& row : run.plan.rows) {
        if (row.name == run.plan.names.indexName)
            continue;
        const bool folder = row.type == PlanRowType::Folder;
        const std::string name = row.name;
        const std::string path = folder ? name.substr(0, name.size() - 1) : name;
        const std::size_t cut = path.rfind('\\');
        const std::u16string parent =
            base::utf8ToUtf16(cut == std::string::npos ? "" : path.substr(0, cut));
        const std::u16string leaf = base::utf8ToUtf16(path.substr(cut + 1));
        const std::int32_t handle =
            folder ? image.createDir(parent, leaf)
                   : image.insertFileWithName(parent, {row.sourcePath, true}, leaf, u"", {});
        EXPECT_NE(handle, 0) << row.name;
    }
    EXPECT_EQ(image.fileCount(), static_cast<std::int32_t>(origins.size()));
}

TEST(PlanEdgeCases, Pruning) {
    {
        SCOPED_TRACE("a folder's name found anywhere in the next row keeps it");
        PlanRun run = folderJob(0, {{"A\\", 0}, {"BA\\", 0}, {"BA\\x.txt", 1}});
        run.settings.excludeTopFolder = true;
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        ASSERT_NE(named(run.plan, "A\\"), nullptr);
    }
    {
        SCOPED_TRACE("differential plans prune even without the setting");
        PlanRun run = folderJob(0, {{"old\\", 0}, {"old\\a", 1}, {"new\\", 0}, {"new\\b", 2}});
        run.job.differential = true;
        run.settings.excludeEmptyFolder = false;
        run.host.unchangedFiles = {"/in/D/old/a"};
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        EXPECT_EQ(named(run.plan, "D\\old\\"), nullptr);
        EXPECT_NE(named(run.plan, "D\\new\\b"), nullptr);
        EXPECT_EQ(run.plan.totalBytes, 2);
    }
    {
        SCOPED_TRACE("without either, empty folders stay");
        PlanRun run = folderJob(0, {{"e\\", 0}});
        run.settings.excludeEmptyFolder = false;
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        EXPECT_NE(named(run.plan, "D\\e\\"), nullptr);
    }
}

// Pruning can empty whole discs (a stretch of folders that held nothing to back up): such a
// disc is not planned and the discs after it move up, split sources' disc ranges with them.
TEST(PlanEdgeCases, DiscsEmptiedByPruningAreLeftOut) {
    {
        SCOPED_TRACE("an empty folder that opened the last disc");
        PlanRun run = folderJob(0, {{"f", kExactFit}, {"z\\", 0}});
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        EXPECT_EQ(run.plan.discCount, 1);
        EXPECT_EQ(run.plan.discSizes[0], kCd);
        EXPECT_EQ(run.plan.discSizes[1], 0);
        for (const PlanRow& row : run.plan.rows)
            EXPECT_EQ(row.disc, 1) << row.name;
        const std::string& index = run.writer.writes.back();
        EXPECT_EQ(index.substr(index.find("\r\n") - 2, 2), "\t1");
    }
    {
        SCOPED_TRACE("a disc of empty folders between two discs with files");
        // Discs of 8 MiB: disc 1 is full with the index, the folder and b1; the empty folders
        // fill disc 2 and open disc 3, where s is cut and goes on to disc 4.
        constexpr std::int64_t kRoom = 8 * job::kMiB;
        constexpr std::int64_t kFirst = kRoom - 1'000 - 3 * 4'096;
        constexpr std::int64_t kSplit = 12 * job::kMiB;
        std::vector<MemoryEntry> entries{{"b1", kFirst}};
        for (int n = 0; n < 2'100; ++n)
            entries.push_back({numbered("e", 10'000 + n) + "\\", 0});
        entries.push_back({"s", kSplit});
        PlanRun run = folderJob(0, std::move(entries));
        run.settings.discReserve = kCd - kRoom;
        run.job.splitAndSpan = true;
        run.job.splitFileSizeMiB = 5;
        run.job.splitDiscSpaceMiB = 1;
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        EXPECT_EQ(run.plan.discCount, 3);
        const PlanRow* source = named(run.plan, "D\\s\\");
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->disc, 2);
        EXPECT_EQ(source->startPos, 2);
        EXPECT_EQ(source->endPos, 3);
        const auto pieces = rowsOf(run.plan, PlanRowType::Piece);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0]->disc, 2);
        EXPECT_EQ(pieces[1]->disc, 3);
        EXPECT_EQ(run.plan.discSizes[0], kCd);
        EXPECT_EQ(run.plan.discSizes[3], 0);
        for (int d = 1; d <= 3; ++d)
            EXPECT_FALSE(run.plan.discRows(d).empty()) << d;
        const std::string& index = run.writer.writes.back();
        EXPECT_EQ(index.substr(index.find("\r\n") - 2, 2), "\t3");
        const CheckedPlan checked{run.plan,     run.job,
                                  run.settings, {{"/in/D/b1", kFirst}, {"/in/D/s", kSplit}},
                                  true,         &index};
        EXPECT_EQ(checkPlan(checked), std::vector<std::string>{});
    }
}

TEST(PlanEdgeCases, IndexDecision) {
    struct Case {
        bool ticked;
        std::int64_t size;
        bool index;
    };
    for (const Case c :
         {Case{false, 10, false}, Case{true, 10, true}, Case{false, 3'000'000'000, true}}) {
        PlanRun run = folderJob(1, {{"f", c.size}});
        run.job.burnBackupIndex = c.ticked;
        ASSERT_EQ(run.run(), PlanOutcome::Complete);
        EXPECT_EQ(run.plan.indexOnDisc, c.index);
        EXPECT_EQ(run.plan.rows[0].name == run.plan.names.indexName, c.index);
        EXPECT_EQ(run.writer.writes.size(), c.index ? 2u : 1u);
    }
}

TEST(PlanEdgeCases, EstimateKeepsTheFirstIndexWrite) {
    PlanRun run = folderJob(0, {{"f", 10}});
    ASSERT_EQ(run.run(job::ScanMode::Estimate), PlanOutcome::Complete);
    EXPECT_EQ(run.writer.writes.size(), 1u);
    EXPECT_EQ(run.plan.rows[0].size, 1'000);
}

TEST(PlanEdgeCases, IndexThatCannotBeWrittenStopsTheBackup) {
    struct Case {
        std::size_t failingWrite;
        job::ScanMode mode;
        bool ticked;
        PlanOutcome outcome;
    };
    const std::vector<Case> cases{
        {1, job::ScanMode::Backup, true, PlanOutcome::IndexFailed},
        {2, job::ScanMode::Backup, true, PlanOutcome::IndexFailed},
        {1, job::ScanMode::Estimate, true, PlanOutcome::IndexFailed},
        // A plan without an index does not need it.
        {1, job::ScanMode::Backup, false, PlanOutcome::Complete},
    };
    for (const Case& c : cases) {
        PlanRun run = folderJob(0, {{"f", 10}});
        run.job.burnBackupIndex = c.ticked;
        run.writer.failWrite = c.failingWrite;
        ASSERT_EQ(run.run(c.mode), c.outcome);
        if (c.outcome == PlanOutcome::Complete)
            continue;
        EXPECT_TRUE(run.plan.rows.empty());
        ASSERT_EQ(run.host.messages.size(), 1u);
        EXPECT_EQ(run.host.messages[0].text, "The backup index could not be written: disk full");
        EXPECT_EQ(run.host.events.size(), c.mode == job::ScanMode::Backup ? 1u : 0u);
        if (!run.host.events.empty()) {
            EXPECT_EQ(run.host.events[0][0], '*');
        }
    }
}

// The engine holds 200,000 entries and 65,000 folders per disc (the root is one).
TEST(PlanEdgeCases, DiscClosesAtTheEngineEntryLimit) {
    std::vector<MemoryEntry> files(200'100);
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i] = {numbered("f", static_cast<long>(i)), 1};
    PlanRun run = folderJob(2, std::move(files));
    run.job.burnBackupIndex = false;
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    EXPECT_EQ(run.plan.discCount, 2);
    // The removed index row counted on disc 1 too.
    EXPECT_EQ(run.plan.discRows(1).size(), 200'000u - 1u);
}

TEST(PlanEdgeCases, DiscClosesAtTheEngineFolderLimit) {
    std::vector<MemoryEntry> folders(65'100);
    for (std::size_t i = 0; i < folders.size(); ++i)
        folders[i] = {numbered("d", static_cast<long>(i)) + "\\", 0};
    PlanRun run = folderJob(2, std::move(folders));
    run.settings.excludeEmptyFolder = false;
    ASSERT_EQ(run.run(), PlanOutcome::Complete);
    EXPECT_EQ(run.plan.discCount, 2);
    const auto disc1 = run.plan.discRows(1);
    const auto folderRows = std::count_if(disc1.begin(), disc1.end(),
                                          [](const PlanRow& r) { return r.isFolderLike(); });
    EXPECT_EQ(folderRows, 64'999);
}

} // namespace
} // namespace jobtest
