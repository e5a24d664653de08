// The backup index file: names, the exact text, the password-protected archive as other zip
// readers see it, the plain-text fallback and failures.

#include "PlanChecker.h"
#include "PlanRun.h"
#include "RunProgram.h"
#include "TempFolder.h"
#include "job/plan/BackupIndexWriter.h"
#include "job/plan/DiskLister.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace jobtest {
namespace {

// With useUtc() in force this instant formats as the 2009-12-01-10-30 stamp in the expected names
// and as 20091201103000 in the header line.
constexpr std::time_t kBackupTime = 1'259'663'400; // 2009-12-01 10:30:00 UTC
// The writer gets this password, and 7z (-p) and bsdtar (--passphrase) are given the same value,
// so only agreement between the two sides matters.
const std::string kPassword = "QX5RTM";

// Reads the whole file as raw bytes, so \r\n endings and zip bytes arrive unchanged. If the file
// cannot be opened, the insertion copies nothing and an empty string is returned, so a missing
// file compares unequal instead of throwing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds four rows across two discs: a folder, a nested file whose disc name is shortened while
// originName keeps the 120-character source name, a repeated folder opening disc 2, and a nested
// file with a non-ASCII name. kSampleText has only three row lines, so isIndexed must drop the
// repeated-folder row.
std::vector<job::PlanRow> sampleRows() {
    std::vector<job::PlanRow> rows(4);
    rows[0].name = "Data\\";
    rows[0].type = job::PlanRowType::Folder;
    rows[0].modified = 20091130080000;
    rows[0].disc = 1;
    // The flag sets the first column of the row line: the unflagged folder row prints 1 and each
    // Nested row prints 2.
    rows[1].flag = job::RowFlag::Nested;
    // The shortened disc name is "Data\" plus 50 L's, "-000001-" and 10 l's, 68 characters in all.
    // It differs from originName, so both appear in the line.
    rows[1].name = "Data\\" + std::string(50, 'L') + "-000001-" + std::string(10, 'l');
    rows[1].originName = "Data\\" + std::string(120, 'L');
    rows[1].size = 123;
    rows[1].modified = 20091130080100;
    rows[1].disc = 1;
    rows[2].flag = job::RowFlag::TopLevel;
    rows[2].name = "Data\\";
    rows[2].type = job::PlanRowType::RepeatedFolder;
    rows[2].disc = 2;
    rows[3].flag = job::RowFlag::Nested;
    rows[3].name = "Data\\Ärger.txt";
    rows[3].size = 5;
    rows[3].modified = 20091130080200;
    rows[3].disc = 2;
    return rows;
}

// One header line, then one tab-separated line per indexed row, each ending in \r\n. The
// origin-name column is empty unless it differs from the disc name. The fifth column reads 1 for
// the folder and 2 for the files, and the last column is the row's disc.
const std::string kSampleText = "VORKAN2.0\tWeekly\t2\t128\t0\t20091201103000\t0\t0\t3\t2\r\n"
                                "1\tData\\\t\t0\t1\t20091130080000\t\t\t\t1\r\n"
                                "2\tData\\" +
                                std::string(50, 'L') + "-000001-" + std::string(10, 'l') +
                                "\tData\\" + std::string(120, 'L') +
                                "\t123\t2\t20091130080100\t\t\t\t1\r\n"
                                "2\tData\\Ärger.txt\t\t5\t2\t20091130080200\t\t\t\t2\r\n";

// In the header line the name "  Weekly " is trimmed to "Weekly". The line also carries a 0
// between 128 and the timestamp that is not among these fields.
job::IndexHeaderRow sampleHeader() {
    return {"  Weekly ", 2, 128, 20091201103000, 0, 0, 3, 2};
}

// Names take the form prefix{job(yyyy-mm-dd-hh-mm-F)} for a full backup and end in D when the
// third argument marks it differential. The job name is kept verbatim, spaces included, and a
// trailing slash on the work folder is not doubled. A slash, backslash, tab or a 300-character
// name makes the result unusable.
TEST(IndexNames, NamedByJobTimeAndBackupType) {
    useUtc();
    const auto full = job::IndexNames::make("Weekly", kBackupTime, false, "/w");
    EXPECT_EQ(full.indexName, "_VORKAN{Weekly(2009-12-01-10-30-F)}.bdx");
    EXPECT_EQ(full.indexTextPath, "/w/_VORKAN{Weekly(2009-12-01-10-30-F)}.bdx");
    EXPECT_EQ(full.indexArchivePath, "/w/_VORKAN{Weekly(2009-12-01-10-30-F)}.zip");
    EXPECT_TRUE(full.usable());
    const auto diff = job::IndexNames::make(" My job ", kBackupTime, true, "/w/");
    EXPECT_EQ(diff.indexName, "_VORKAN{ My job (2009-12-01-10-30-D)}.bdx");
    EXPECT_EQ(diff.indexTextPath, "/w/" + diff.indexName);
    for (const std::string& bad :
         std::vector<std::string>{"a/b", "a\\b", "tab\tname", std::string(300, 'n')})
        EXPECT_FALSE(job::IndexNames::make(bad, kBackupTime, false, "/w").usable()) << bad;
}

// Builds the text in memory, filtering rows with isIndexed as the writer must, so the line format
// is pinned apart from file writing and zipping.
TEST(IndexText, HeaderAndRowLines) {
    std::string text;
    job::indextext::appendHeaderLine(text, sampleHeader());
    for (const job::PlanRow& row : sampleRows()) {
        if (job::indextext::isIndexed(row))
            job::indextext::appendRowLine(text, row);
    }
    EXPECT_EQ(text, kSampleText);
}

// Each test gets a fresh temporary work folder and the names of a full Weekly backup inside it. A
// test may replace names before calling write().
class IndexFileTest : public ::testing::Test {
protected:
    IndexFileTest() {
        useUtc();
        names = job::IndexNames::make("Weekly", kBackupTime, false, work.path());
    }
    job::IndexWriteResult write() {
        const job::IndexHeaderRow header = sampleHeader();
        const std::vector<job::PlanRow> rows = sampleRows();
        // The header is passed by pointer. HeaderWithoutRowsIsAWholeIndex shows that a null header
        // makes the write incomplete.
        return writer.write({names, rows, &header, kPassword, nullptr});
    }

    TempFolder work;
    job::IndexNames names;
    job::BackupIndexWriter writer;
};

// A compressed result is stored under the .bdx text path itself. It starts with the zip
// local-header signature, its reported size equals the bytes on disk, and nothing remains at the
// .zip path used while compressing.
TEST_F(IndexFileTest, ArchiveOpensWithThePasswordInOtherReaders) {
    const job::IndexWriteResult result = write();
    ASSERT_TRUE(result.complete) << result.failure;
    EXPECT_TRUE(result.compressed);
    const std::string archive = readFile(names.indexTextPath);
    EXPECT_EQ(result.size, static_cast<std::int64_t>(archive.size()));
    EXPECT_EQ(archive.substr(0, 4), std::string("PK\x03\x04", 4));
    EXPECT_EQ(access(names.indexArchivePath.c_str(), F_OK), -1);

    // A missing 7z or bsdtar fails the test; it is not skipped.
    ASSERT_TRUE(haveProgram("7z") && haveProgram("bsdtar"));
    // The technical listing (-slt) must show one entry named after the .bdx, marked encrypted,
    // using AES-256 and Deflate.
    const ProgramResult listing =
        runProgram({"7z", "l", "-slt", "-p" + kPassword, names.indexTextPath});
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_NE(listing.output.find("Path = " + names.indexName + "\n"), std::string::npos);
    EXPECT_NE(listing.output.find("Encrypted = +"), std::string::npos);
    EXPECT_NE(listing.output.find("AES-256"), std::string::npos);
    EXPECT_NE(listing.output.find("Deflate"), std::string::npos);

    // Both readers must extract exactly kSampleText, including its \r\n endings and the UTF-8
    // name.
    const ProgramResult sevenZip =
        runProgram({"7z", "x", "-p" + kPassword, "-so", names.indexTextPath});
    EXPECT_EQ(sevenZip.exitCode, 0);
    EXPECT_EQ(sevenZip.output, kSampleText);
    const ProgramResult bsdtar =
        runProgram({"bsdtar", "--passphrase", kPassword, "-xOf", names.indexTextPath});
    EXPECT_EQ(bsdtar.exitCode, 0);
    EXPECT_EQ(bsdtar.output, kSampleText);

    // A wrong password must give a non-zero exit and must not yield the text.
    const ProgramResult wrong = runProgram({"7z", "x", "-pWRONG", "-so", names.indexTextPath});
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_NE(wrong.output, kSampleText);
}

// A folder standing at the archive path makes compression fail, yet the write counts as complete.
// compressed is false, the plain text stays at indexTextPath, and the reported size is the text's
// length.
TEST_F(IndexFileTest, FailedCompressionLeavesThePlainText) {
    // The archive cannot be made where a folder stands in its way.
    ASSERT_EQ(mkdir(names.indexArchivePath.c_str(), 0700), 0);
    const job::IndexWriteResult result = write();
    EXPECT_TRUE(result.complete);
    EXPECT_FALSE(result.compressed);
    EXPECT_EQ(readFile(names.indexTextPath), kSampleText);
    EXPECT_EQ(result.size, static_cast<std::int64_t>(kSampleText.size()));
}

TEST_F(IndexFileTest, TextThatCannotBeWrittenIsAFailure) {
    // The work subfolder does not exist, so even the text cannot be created, and the failure
    // message names that step.
    names = job::IndexNames::make("Weekly", kBackupTime, false, work / "missing");
    const job::IndexWriteResult result = write();
    EXPECT_FALSE(result.complete);
    EXPECT_NE(result.failure.find("cannot create the index text"), std::string::npos);

    // A slash in the job name makes the names unusable. The write fails before creating anything,
    // so no folder appears from the part before the slash.
    names = job::IndexNames::make("a/b", kBackupTime, false, work.path());
    EXPECT_FALSE(write().complete);
    EXPECT_FALSE(std::filesystem::exists(work / "_VORKAN{a"));
}

TEST_F(IndexFileTest, HeaderWithoutRowsIsAWholeIndex) {
    // A differential plan in which nothing changed keeps only its header line.
    const job::IndexHeaderRow header = sampleHeader();
    // With an empty row list the archive must still be written and hold just the header line.
    const job::IndexWriteResult result = writer.write({names, {}, &header, kPassword, nullptr});
    ASSERT_TRUE(result.complete) << result.failure;
    ASSERT_TRUE(haveProgram("7z"));
    const ProgramResult text =
        runProgram({"7z", "x", "-p" + kPassword, "-so", names.indexTextPath});
    EXPECT_EQ(text.exitCode, 0);
    // The expected text is kSampleText up to and including its first \r\n, which is the header
    // line alone.
    EXPECT_EQ(text.output, kSampleText.substr(0, kSampleText.find("\r\n") + 2));

    // Without a header there is nothing to write.
    EXPECT_FALSE(writer.write({names, {}, nullptr, kPassword, nullptr}).complete);
}

// Both index paths already exist as symlinks to a 3-byte file. The write must still succeed, and
// the target must keep its original three bytes.
TEST_F(IndexFileTest, LinksInTheWorkFolderAreNotFollowed) {
    const std::string victim = work.file("victim", 3);
    ASSERT_EQ(symlink(victim.c_str(), names.indexTextPath.c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), names.indexArchivePath.c_str()), 0);
    EXPECT_TRUE(write().complete);
    EXPECT_EQ(readFile(victim), "xxx");
}

// With one-byte files at both the text path and the archive path, deleteTempFiles must remove
// both.
TEST_F(IndexFileTest, DeleteTempFiles) {
    work.file(std::filesystem::path(names.indexTextPath).filename().string(), 1);
    work.file(std::filesystem::path(names.indexArchivePath).filename().string(), 1);
    writer.deleteTempFiles(names);
    EXPECT_FALSE(std::filesystem::exists(names.indexTextPath));
    EXPECT_FALSE(std::filesystem::exists(names.indexArchivePath));
}

// A whole run over real folders: the index the planner leaves reads back as its plan.
TEST(IndexRoundTrip, PlannedIndexReadsBackAsThePlan) {
    // Runs the whole planner over real folders; the writer puts the index into the work folder.
    useUtc();
    TempFolder source;
    TempFolder work;
    source.file("Data/a.bin", 1'000);
    source.file("Data/sub/b.txt", 20);
    source.file("Data/Übung.doc", 300);
    source.folder("Data/empty");
    FakeHost host;
    job::DiskLister lister;
    job::BackupIndexWriter writer;
    job::PlanJob job;
    job.jobName = "Weekly";
    job.items = {{source / "Data", true}};
    job::PlanSettings settings;
    settings.excludeTopFolder = false;
    settings.workFolder = work.path();
    settings.archivePassword = kPassword;
    const job::PlanResult result =
        job::BackupPlanner(lister, writer, host.host).run(job, settings, job::ScanMode::Backup);
    ASSERT_EQ(result.outcome, job::PlanOutcome::Complete);
    const job::DiscPlan& plan = result.plan;
    // The index is burned as the plan's first row, and that row's size must match the file as
    // finally left on disk.
    ASSERT_TRUE(plan.indexOnDisc);
    EXPECT_EQ(plan.rows[0].sourcePath, plan.names.indexTextPath);
    EXPECT_EQ(plan.rows[0].size,
              static_cast<std::int64_t>(std::filesystem::file_size(plan.names.indexTextPath)));
    const ProgramResult text =
        runProgram({"7z", "x", "-p" + kPassword, "-so", plan.names.indexTextPath});
    ASSERT_EQ(text.exitCode, 0);
    // checkPlan compares the plan with the job, the settings, the three expected source files with
    // their sizes and the extracted index text. Any disagreement comes back as a message, so an
    // empty list means they agree.
    const CheckedPlan checked{plan,
                              job,
                              settings,
                              {{source / "Data/a.bin", 1'000},
                               {source / "Data/sub/b.txt", 20},
                               {source / "Data/Übung.doc", 300}},
                              true,
                              &text.output};
    EXPECT_EQ(checkPlan(checked), std::vector<std::string>{});
    EXPECT_EQ(text.output.find("empty"), std::string::npos); // pruned
}

// A differential backup in which no file changed: every folder is pruned and the plan keeps
// its index, which then holds the header alone.
TEST(IndexRoundTrip, DifferentialPlanWithNothingChangedKeepsItsIndex) {
    // The fake host reports the only file unchanged, so the differential plan has nothing to copy.
    useUtc();
    TempFolder source;
    TempFolder work;
    const std::string unchanged = source.file("Data/sub/b.txt", 20);
    FakeHost host;
    host.unchangedFiles.insert(unchanged);
    job::DiskLister lister;
    job::BackupIndexWriter writer;
    job::PlanJob job;
    job.jobName = "Weekly";
    job.differential = true;
    job.items = {{source / "Data", true}};
    job::PlanSettings settings;
    settings.excludeTopFolder = false;
    settings.workFolder = work.path();
    settings.archivePassword = kPassword;
    const job::PlanResult result =
        job::BackupPlanner(lister, writer, host.host).run(job, settings, job::ScanMode::Backup);
    ASSERT_EQ(result.outcome, job::PlanOutcome::Complete);
    const job::DiscPlan& plan = result.plan;
    EXPECT_TRUE(host.messages.empty());
    ASSERT_TRUE(plan.indexOnDisc);
    // The single remaining row is the index itself.
    ASSERT_EQ(plan.rows.size(), 1u);
    EXPECT_EQ(plan.rows[0].size,
              static_cast<std::int64_t>(std::filesystem::file_size(plan.names.indexTextPath)));
    const ProgramResult text =
        runProgram({"7z", "x", "-p" + kPassword, "-so", plan.names.indexTextPath});
    ASSERT_EQ(text.exitCode, 0);
    // Compared with the sample header, the fields that read 2 and 128 there are 0 here, and the
    // last two read 2 and 1.
    EXPECT_EQ(text.output, "VORKAN2.0\tWeekly\t0\t0\t0\t20091201103000\t0\t0\t2\t1\r\n");
}

} // namespace
} // namespace jobtest
