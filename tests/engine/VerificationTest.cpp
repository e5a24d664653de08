// The verification after writing: every entry read back from the emulated disc (or the image
// file) and compared with its source, reported through the callbacks and the verify log.

#include "BurnRig.h"

#include "engine/burn/Verifier.h"
#include "engine/layout/LayoutTree.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>

namespace {

using emu::MediumKind;
using emu::MediumSource;
using testing_support::BurnRig;
using testing_support::Gate;
using testing_support::patternBytes;

// One call of the per-entry callback, with its five arguments in the order they arrive, so a test
// can compare a whole sequence of calls to one vector literal through the defaulted equality.
struct FileReport {
    int bytesCompared, sizeLow, result, entryNumber, userData;
    friend bool operator==(const FileReport&, const FileReport&) = default;
};

// The callbacks are plain functions, so what they record lives in this one namespace-scope object
// shared by every test. They run on the engine's verification thread while the test reads the
// results, hence the mutex; SetUp resets every field before each test.
struct Reports {
    std::mutex mutex;
    // Stays -1 until onStart has run, which lets a test see whether the verification had begun at
    // a given moment.
    int started = -1;
    std::vector<FileReport> files;
    std::vector<int> end; // last result, files checked, files OK, user value
    // A test sets these gates to hold the callback thread at a chosen point; null means the
    // callbacks never stop.
    Gate* holdAtFirstFile = nullptr;
    Gate* holdAtEnd = nullptr;
} reports;

// The user value must come back as 9, the value given to setVerificationEvents in SetUp.
void onStart(std::int32_t entries, std::int32_t userData) {
    std::lock_guard lock(reports.mutex);
    reports.started = entries;
    EXPECT_EQ(userData, 9);
}

void onFile(std::int32_t compared, std::int32_t size, std::int32_t result, std::int32_t number,
            std::int32_t userData) {
    // Only entry number 1 stops here, before the entry is recorded and before the lock is taken.
    if (number == 1 && reports.holdAtFirstFile)
        reports.holdAtFirstFile->pass();
    std::lock_guard lock(reports.mutex);
    reports.files.push_back({compared, size, result, number, userData});
}

void onEnd(std::int32_t last, std::int32_t checked, std::int32_t ok, std::int32_t userData) {
    // The gate comes before the end values are stored and before the lock is taken.
    if (reports.holdAtEnd)
        reports.holdAtEnd->pass();
    std::lock_guard lock(reports.mutex);
    reports.end = {last, checked, ok, userData};
}

class Verification : public ::testing::Test {
protected:
    // Each test gets a new rig with one drive, E, holding a blank DVD+R, with full-compare
    // verification and the callbacks set; tests then change only the mode or insert a new blank
    // disc.
    void SetUp() override {
        reports.started = -1;
        reports.files.clear();
        reports.end.clear();
        reports.holdAtFirstFile = nullptr;
        reports.holdAtEnd = nullptr;
        drive_ = &rig_.addDrive('E', "dvd-rw-dl");
        drive_->insert(MediumSource::blank(MediumKind::DvdPlusR));
        // selectDeviceByLetter returns 1 when the drive is found; otherwise the ASSERT ends SetUp
        // early.
        ASSERT_EQ(engine().device().selectDeviceByLetter('E'), 1);
        engine().image().setDataVerification(1);
        // 9 is the user value that each callback checks or records, and log_ is the file that gets
        // one line for each entry that differed or could not be read.
        engine().image().setVerificationEvents({&onStart, &onFile, &onEnd, 9, log_});
    }

    dw::Engine& engine() { return rig_.engine(); }

    // The disc sector of `name`'s data, from the burn that just ended.
    std::uint32_t sectorOf(const std::u16string& dir, const std::u16string& name) {
        // The entry's extent counts from the start of the data area, which the plan places
        // dataStart sectors after the image's start address; the sum of the three is the absolute
        // sector the drive reads.
        dw::LayoutTree& tree = engine().image().layout();
        const dw::LayoutFile* entry = tree.findChild(*tree.findLayoutDir(dir), name);
        return engine().image().startAddress() + engine().image().plan()->dataStart + entry->extent;
    }

    // Changes one byte on the emulated disc (where the verification reads it).
    void corrupt(std::uint32_t sector, std::size_t offset) {
        const int fd = ::open(rig_.mediumImage().c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        // The medium image holds 2048-byte sectors back to back, so sector 40, offset 7 is byte
        // 81927 of the file.
        const off_t at = static_cast<off_t>(sector) * 2048 + static_cast<off_t>(offset);
        std::uint8_t byte = 0;
        ASSERT_EQ(::pread(fd, &byte, 1, at), 1);
        // XOR with a nonzero mask always changes the byte, whatever the pattern held there.
        byte ^= 0x5A;
        ASSERT_EQ(::pwrite(fd, &byte, 1, at), 1);
        ::close(fd);
    }

    BurnRig rig_;
    emu::EmulatedDrive* drive_ = nullptr;
    // A burn with nothing to report leaves this file absent, as the first test checks.
    std::string log_ = rig_.temp / "verify.log";
};

// Entry 1 is the folder, reported with result 2 and nothing compared; the file is entry 2, with
// all 5000 bytes equal and result 8. Only the file counts as checked and as OK in the end report.
TEST_F(Verification, EachEntryIsReportedAfterTheCompletion) {
    rig_.addFile("folder", "file.bin", patternBytes(5000, 1));
    // Starts true so that a completion callback that never ran would fail the check below rather
    // than pass it.
    bool verifiedBeforeCompletion = true;
    // during runs inside the completion callback; started still being -1 there shows the
    // verification begins only after the completion.
    rig_.completion.during = [&] {
        verifiedBeforeCompletion = reports.started != -1;
    };
    ASSERT_EQ(rig_.burn(), 0);
    EXPECT_FALSE(verifiedBeforeCompletion);
    EXPECT_EQ(reports.started, 2);
    EXPECT_EQ(reports.files, (std::vector<FileReport>{{0, 0, 2, 1, 9}, {5000, 5000, 8, 2, 9}}));
    EXPECT_EQ(reports.end, (std::vector<int>{8, 1, 1, 9}));
    EXPECT_FALSE(std::filesystem::exists(log_)) << "nothing to log";
    // After the run the source path export still holds the source of the last entry compared,
    // file.bin.
    EXPECT_STREQ(engine().image().verifySourcePath(), (rig_.temp / "src/0").c_str());
}

TEST_F(Verification, ADifferentOrUnreadableSectorIsReportedAndLogged) {
    const std::string changed = rig_.addFile("", "changed.bin", patternBytes(70'000, 2));
    const std::string unreadable = rig_.addFile("deep", "unreadable.bin", patternBytes(9000, 3));
    rig_.addFile("", "fine.bin", patternBytes(3000, 4));
    rig_.completion.during = [&] {
        // Sectors 32 to 63 of the file form its second 64 KiB piece, and sector 33 is its second
        // sector, so the whole first piece and sector 32 stay equal.
        corrupt(sectorOf(u"", u"changed.bin") + 33, 7); // in the second 64 KiB piece
        emu::FaultRule fault;
        // Opcode 0x28 is READ(10); with count 0 that one sector fails on every read, so no retry
        // can succeed.
        fault.opcode = 0x28;
        fault.firstLba = fault.lastLba = sectorOf(u"deep", u"unreadable.bin") + 2;
        fault.sense = emu::sense::kUnrecoveredReadError;
        fault.count = 0; // every time
        drive_->addFault(fault);
    };
    ASSERT_EQ(rig_.burn(), 0) << "what the verification finds does not fail the burn";
    ASSERT_EQ(reports.files.size(), 4u);
    // The compared count stops at the last equal block: the 65536 bytes of the first piece plus
    // the 2048 of sector 32, 67584 in all; result 9 marks the difference.
    EXPECT_EQ(reports.files[0], (FileReport{65536 + 2048, 70'000, 9, 1, 9}))
        << "equal blocks count";
    // Entry 2 is the deep folder, which gives result 2 like the folder in the first test.
    EXPECT_EQ(reports.files[1].result, 2);
    // All 9000 bytes lie in one piece and its read fails, so nothing counts as compared; result 7
    // marks the unreadable data.
    EXPECT_EQ(reports.files[2], (FileReport{0, 9000, 7, 3, 9}));
    EXPECT_EQ(reports.files[3], (FileReport{3000, 3000, 8, 4, 9}));
    // Three files are checked, only fine.bin is OK, and the last result is fine.bin's 8.
    EXPECT_EQ(reports.end, (std::vector<int>{8, 3, 1, 9}));
    EXPECT_GE(rig_.clock().elapsed(), std::chrono::milliseconds(1900)) << "19 waits of 100 ms";
    // One tab-separated line per entry that did not match: the result, the source path and the
    // path on the disc with backslashes. fine.bin and the folder leave no line.
    EXPECT_EQ(testing_support::fileText(log_),
              "9\t" + changed + "\t\\changed.bin\n7\t" + unreadable + "\t\\deep\\unreadable.bin\n");
    // The low byte is masked off; the high byte 0x11 is the additional sense code of an
    // unrecovered read error.
    EXPECT_EQ(engine().takeErrorNumber() & 0xFF00, 0x1100) << "the failed reads' sense";
}

TEST_F(Verification, TheLastByteModeComparesOneByteOfEachBlock) {
    // 2148 bytes fill one whole block and 100 bytes of a second, so the file's last byte is offset
    // 99 of sector 1.
    rig_.addFile("", "short.bin", patternBytes(2048 + 100, 5));
    engine().image().setDataVerification(2);
    rig_.completion.during = [&] {
        // Offset 98 is not the byte mode 2 reads in the second block, so the change goes unseen
        // and all 2148 bytes report equal.
        corrupt(sectorOf(u"", u"short.bin") + 1, 98);
    };
    ASSERT_EQ(rig_.burn(), 0);
    EXPECT_EQ(reports.files, (std::vector<FileReport>{{2148, 2148, 8, 1, 9}}));

    reports.files.clear();
    engine().image().setDataVerification(1);
    // Each burn in these tests goes to a newly inserted blank disc.
    drive_->insert(MediumSource::blank(MediumKind::DvdPlusR));
    rig_.completion.during = [&] {
        // Offset 99 is that last byte. In full mode the first block matches, so 2048 bytes are
        // counted before result 9.
        corrupt(sectorOf(u"", u"short.bin") + 1, 99);
    };
    ASSERT_EQ(rig_.burn(), 0);
    EXPECT_EQ(reports.files, (std::vector<FileReport>{{2048, 2148, 9, 1, 9}}));
}

TEST_F(Verification, SkippedImportedAndEmptyEntriesAreNotChecked) {
    dw::ImageEngine& image = engine().image();
    rig_.addFile("", "first.bin", patternBytes(4000, 6));
    // Mode 0 turns the verification off, and the per-entry callback is never called.
    engine().image().setDataVerification(0);
    ASSERT_EQ(rig_.burn(), 0);
    EXPECT_TRUE(reports.files.empty()) << "off";

    // The new layout is built on the session just burnt, so first.bin comes back as an imported
    // entry.
    image.clearLayout(false);
    ASSERT_EQ(image.importSession(0, u"\\"), 1);
    const std::string gone = rig_.addFile("", "gone.bin", "removed before the burn");
    rig_.addFile("", "empty.bin", "");
    // The source is deleted after the file was added, so its 23 bytes stay in the layout while the
    // read at burn time fails.
    std::filesystem::remove(gone);
    image.setDataVerification(1);
    ASSERT_EQ(rig_.burn(), 0);
    // Imported first.bin gives result 3, the vanished gone.bin gives 5 with its recorded size of
    // 23, and the empty file gives 4; none of them is compared.
    EXPECT_EQ(reports.files,
              (std::vector<FileReport>{{0, 4000, 3, 1, 9}, {0, 23, 5, 2, 9}, {0, 0, 4, 3, 9}}));
    // No file counts as checked, and the last result is 4, from the empty file.
    EXPECT_EQ(reports.end, (std::vector<int>{4, 0, 0, 9}));
}

// A source that could not be read was skipped; once a later burn of the same layout reads it
// whole, the verification compares it again instead of reporting it skipped.
TEST_F(Verification, ASkippedEntryReadWholeLaterIsCheckedAgain) {
    const std::string source = rig_.addFile("", "late.bin", patternBytes(5000, 3));
    const std::string away = rig_.temp / "late.away";
    // Only the file on disk moves; the layout entry stays, so the burn skips it with result 5.
    std::filesystem::rename(source, away);
    ASSERT_EQ(rig_.burn(), 0);
    EXPECT_EQ(reports.files, (std::vector<FileReport>{{0, 5000, 5, 1, 9}}));

    // The file is restored before a second burn of the same layout to a fresh blank disc. The
    // entry is now read whole, so it is compared and gives 8 instead of staying skipped.
    std::filesystem::rename(away, source);
    drive_->insert(MediumSource::blank(MediumKind::DvdPlusR));
    reports.files.clear();
    ASSERT_EQ(rig_.burn(), 0);
    EXPECT_EQ(reports.files, (std::vector<FileReport>{{5000, 5000, 8, 1, 9}}));
}

TEST_F(Verification, AnImageBuildIsVerifiedAgainstItsFile) {
    rig_.addFile("", "a.bin", patternBytes(100'000, 7));
    dw::ImageEngine& image = engine().image();
    ASSERT_GT(image.prepare(), 0);
    const std::string iso = rig_.temp / "verified.iso";
    rig_.completion.calls = 0;
    ASSERT_EQ(image.buildIsoImage(iso.c_str(), &testing_support::onCompletion, nullptr, 0, nullptr),
              1);
    EXPECT_EQ(rig_.completion.waitFailed(), 0);
    // The verification runs on its own thread after the completion, so that thread is joined
    // before the reports are read.
    image.waitForThreads();
    EXPECT_EQ(reports.files, (std::vector<FileReport>{{100'000, 100'000, 8, 1, 9}}));

    // An image file that cannot be opened again: one end report, no entry.
    reports.files.clear();
    rig_.completion.calls = 0;
    rig_.completion.during = [&] {
        // With the image deleted during the completion, the verification has nothing to open; the
        // end report then carries last result 1 and no file checked.
        std::filesystem::remove(iso);
    };
    ASSERT_EQ(image.buildIsoImage(iso.c_str(), &testing_support::onCompletion, nullptr, 0, nullptr),
              1);
    EXPECT_EQ(rig_.completion.waitFailed(), 0);
    image.waitForThreads();
    EXPECT_TRUE(reports.files.empty());
    EXPECT_EQ(reports.end, (std::vector<int>{1, 0, 0, 9}));
}

TEST_F(Verification, NothingElseStartsWhileItRuns) {
    rig_.addFile("", "a.bin", patternBytes(10'000, 8));
    Gate end;
    // The callback thread stops at the end report, which keeps the verification running while the
    // test probes the engine.
    reports.holdAtEnd = &end;
    dw::ImageEngine& image = engine().image();
    ASSERT_GT(image.prepare(), 0);
    ASSERT_EQ(image.burn(&testing_support::onCompletion, nullptr, 0, nullptr), 1);
    EXPECT_EQ(rig_.completion.waitFailed(), 0);
    end.waitUntilReached();
    EXPECT_EQ(engine().state(), 0) << "the verification runs while the engine shows idle";
    // A new burn and an erase both return 0 while the verification is held, even though state()
    // reads idle.
    EXPECT_EQ(image.burn(nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(image.eraseDisc(true, nullptr), 0);
    end.open();
    image.waitForThreads();
    // Once the gate opens and the thread is joined, the same erase is accepted; the second
    // waitForThreads joins the erase itself.
    EXPECT_EQ(image.eraseDisc(true, nullptr), 1) << "a finished burn is joined, not refused";
    image.waitForThreads();
}

// The verification after the completion still reads the layout: until it has ended the engine
// counts as busy (the exports that would change the layout refuse), and it goes on with the
// layout it began with; then the next disc's layout may be made.
TEST_F(Verification, TheLayoutWaitsForTheVerificationAfterTheCompletion) {
    rig_.addFile("", "first.bin", patternBytes(5000, 12));
    rig_.addFile("folder", "second.bin", patternBytes(70'000, 13));
    Gate firstFile;
    // Held at the first entry, the verification is in the middle of reading the layout.
    reports.holdAtFirstFile = &firstFile;
    dw::ImageEngine& image = engine().image();
    ASSERT_GT(image.prepare(), 0);
    ASSERT_EQ(image.burn(&testing_support::onCompletion, nullptr, 0, nullptr), 1);
    EXPECT_EQ(rig_.completion.waitFailed(), 0);
    firstFile.waitUntilReached();
    EXPECT_EQ(engine().state(), 0);
    EXPECT_TRUE(engine().operationRuns()) << "the verification still reads the layout";
    firstFile.open();
    image.waitForThreads();
    EXPECT_FALSE(engine().operationRuns());
    // Entries follow the layout order: first.bin at the root, then the folder, then second.bin
    // inside it, whose 70000 bytes span two pieces that both match.
    EXPECT_EQ(reports.files,
              (std::vector<FileReport>{
                  {5000, 5000, 8, 1, 9}, {0, 0, 2, 2, 9}, {70'000, 70'000, 8, 3, 9}}));
    EXPECT_EQ(reports.end, (std::vector<int>{8, 2, 2, 9}));
    // The layout is cleared and rebuilt only after the verification is joined; fileCount 1 shows
    // that none of the old entries remain.
    image.clearLayout(false);
    rig_.addFile("", "next.bin", patternBytes(9000, 14));
    EXPECT_GT(image.prepare(), 0);
    EXPECT_EQ(image.fileCount(), 1);
}

// do_GetFileVerify_SourcePath and do_GetFileVerify_TargetPath give the same text, each in a
// buffer that only its own next call changes.
TEST_F(Verification, EachPathExportKeepsItsOwnText) {
    const std::string first = rig_.addFile("", "a.bin", patternBytes(3000, 10), "a");
    // The second path is far longer than the first, so a buffer shared by the two exports would
    // show it.
    const std::string second =
        rig_.addFile("", "b.bin", patternBytes(3000, 11), std::string(150, 'b'));
    Gate firstFile;
    reports.holdAtFirstFile = &firstFile;
    dw::ImageEngine& image = engine().image();
    ASSERT_GT(image.prepare(), 0);
    ASSERT_EQ(image.burn(&testing_support::onCompletion, nullptr, 0, nullptr), 1);
    firstFile.waitUntilReached();
    // This pointer is kept for the rest of the run and read again at the end.
    const char* source = image.verifySourcePath();
    EXPECT_EQ(std::string(source), first);
    firstFile.open();
    image.waitForThreads();
    // After the run both exports hold b.bin's path. The target export is called first, and the
    // saved source pointer is then read to show it unchanged.
    EXPECT_EQ(std::string(image.verifyTargetPath()), second);
    EXPECT_EQ(std::string(source), first) << "the target path's call left it alone";
    EXPECT_EQ(std::string(image.verifySourcePath()), second);
}

} // namespace
