// Burns that do not go as planned, on the emulated recorder: stopped midway, refused writes,
// a drive that is busy or not ready for a while, a disc taken out, unreadable sources with
// skipping on and off; each operation starting clean and reporting its own cause; a second
// operation refused while one runs.

#include "BurnRig.h"

#include "engine/burn/Chunk.h"
#include "engine/image/FaultInjectingSourceFiles.h"
#include "engine/image/PosixSourceFiles.h"
#include "engine/layout/LayoutTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using emu::MediumKind;
using emu::MediumSource;
using testing_support::BurnRig;
using testing_support::Gate;
using testing_support::patternBytes;

constexpr std::uint8_t kWrite10 = 0x2A;

// Waits (in real time, briefly) until `ready` holds; fails the test after 30 seconds.
template <typename Ready>
void waitUntil(Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ready()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the engine did not get there";
        std::this_thread::yield();
    }
}

emu::FaultRule writeFault(emu::SenseCode sense, std::uint32_t firstLba, std::uint32_t count) {
    emu::FaultRule rule;
    rule.opcode = kWrite10;
    rule.firstLba = firstLba;
    rule.sense = sense;
    rule.count = count;
    return rule;
}

// A DVD+R burn on a paced drive whose reader stops inside a 3 MiB file until the test lets it
// go on; the drive's buffer drains on the rig's virtual clock, which stands still meanwhile.
class StalledBurn : public ::testing::Test {
protected:
    void SetUp() override {
        drive_ = &rig_.addDrive('E', "dvd-rw-dl");
        drive_->insert(MediumSource::blank(MediumKind::DvdPlusR));
        drive_->setPaced(true);
        auto files = std::make_unique<testing_support::ScriptedSourceFiles>();
        script_ = files.get();
        dw::Engine& engine = rig_.engine(std::move(files));
        ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
        engine.device().setBurnProof(underrunProtection() ? 1 : 0);
        engine.image().setCacheSize(2 * 1024 * 1024);
        script_->path = rig_.addFile("", "big.bin", patternBytes(3 * 1024 * 1024, 1));
        script_->stallAt = 5 * 512 * 1024; // behind what the 2 MiB cache takes at first
        script_->gate = &gate_;
        ASSERT_GT(engine.image().prepare(), 0);
        ASSERT_EQ(engine.image().burn(&testing_support::onCompletion, nullptr, 3, nullptr), 1);
        gate_.waitUntilReached();
        // Everything read so far is written: the writer waits for the chunk the stalled read
        // was to fill.
        dw::LayoutTree& layout = engine.image().layout();
        const dw::LayoutFile* big = layout.findChild(layout.root(), u"big.bin");
        ASSERT_NE(big, nullptr);
        const std::uint64_t stallByte =
            std::uint64_t{engine.image().plan()->dataStart + big->extent} * 2048 + script_->stallAt;
        const auto queued = static_cast<std::int32_t>(stallByte / dw::Chunk::kBytes * 32);
        ASSERT_GE(queued, 8 * 32);
        waitUntil([&] { return engine.image().blocksWritten() == queued; });
    }
    void TearDown() override {
        gate_.open();
        rig_.engine().image().waitForThreads();
    }

    virtual bool underrunProtection() const { return true; }

    // Lets the drive buffer run dry: the clock moves on while the reader stands still.
    void drainTheDriveBuffer() {
        rig_.clock().advance(std::chrono::seconds(10));
        rig_.engine().device().commands().readBufferCapacity();
    }

    BurnRig rig_;
    emu::EmulatedDrive* drive_ = nullptr;
    testing_support::ScriptedSourceFiles* script_ = nullptr;
    Gate gate_;
};

TEST_F(StalledBurn, WritingShowsItsStateAndTheDriveBuffer) {
    dw::Engine& engine = rig_.engine();
    EXPECT_EQ(engine.state(), 1);
    EXPECT_EQ(engine.device().getDeviceBufferSize(), 2 * 1024 * 1024);
    EXPECT_GT(engine.device().getDeviceBufferPosition(), 0) << "written, not yet on the disc";
    EXPECT_EQ(engine.image().imageSize() % 32, 0);
    gate_.open();
    EXPECT_EQ(rig_.completion.waitFailed(), 0);
    EXPECT_EQ(engine.state(), 0);
    EXPECT_EQ(engine.image().blocksWritten(), engine.image().imageSize());
    EXPECT_EQ(engine.device().getDeviceBufferSize(), 0);
}

// Nothing else may use the drive while the burn runs; once the callback has come, the next
// operation joins the finished threads instead of being refused.
TEST_F(StalledBurn, ASecondOperationIsRefusedWhileOneRuns) {
    dw::ImageEngine& image = rig_.engine().image();
    EXPECT_EQ(image.burn(nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(image.buildIsoImage((rig_.temp / "x.iso").c_str(), nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(image.burnIsoImage((rig_.temp / "x.iso").c_str(), nullptr, 0), 0);
    EXPECT_EQ(image.eraseDisc(true, nullptr), 0);
    EXPECT_EQ(rig_.engine().takeErrorNumber(), 0) << "a refusal sets no error";
    gate_.open();
    EXPECT_EQ(rig_.completion.waitFailed(), 0);
    rig_.completion.calls = 0;
    EXPECT_EQ(image.buildIsoImage((rig_.temp / "x.iso").c_str(), &testing_support::onCompletion,
                                  nullptr, 0, nullptr),
              1);
    EXPECT_EQ(rig_.completion.waitFailed(), 0);
}

TEST_F(StalledBurn, AbortStillClosesTheDiscAndReportsTheFailure) {
    dw::Engine& engine = rig_.engine();
    drive_->setCommandLogging(true);
    engine.image().abortBurn();
    EXPECT_EQ(engine.state(), 6);
    gate_.open();
    EXPECT_EQ(rig_.completion.waitFailed(), 1);
    EXPECT_EQ(engine.state(), 0);
    EXPECT_EQ(engine.takeErrorNumber(), 4);
    EXPECT_EQ(engine.takeErrorNumber(), 0);
    std::vector<int> closings;
    for (const auto& c : drive_->commandLog())
        if (c.opcode() == 0x5B)
            closings.push_back(c.cdb[2]);
    EXPECT_EQ(closings, (std::vector<int>{1, 2})) << "the track and the session are closed";
    EXPECT_EQ(engine.device().sessionsOnDisc(), 1);
}

// The buffer drains at the write speed while the reader is stuck, and the next write finds it
// empty: an underrun, which buffer-underrun protection rides out.
TEST_F(StalledBurn, ProtectionRidesOutAnUnderrun) {
    dw::Engine& engine = rig_.engine();
    drainTheDriveBuffer();
    EXPECT_EQ(engine.device().getDeviceBufferPosition(), 0) << "drained to the disc";
    gate_.open();
    EXPECT_EQ(rig_.completion.waitFailed(), 0);
    EXPECT_EQ(drive_->snapshot().state.underruns, 1u);
    rig_.expectSessionHolds(0);
}

class UnprotectedStalledBurn : public StalledBurn {
protected:
    bool underrunProtection() const override { return false; }
};

// Without protection the drive breaks the track off where its buffer ran dry: the write fails
// with the drive's sense, what came before stays on the disc and the burn reports the failure.
TEST_F(UnprotectedStalledBurn, AnUnderrunFailsTheWrite) {
    dw::Engine& engine = rig_.engine();
    const auto writtenBefore = static_cast<std::uint32_t>(engine.image().blocksWritten());
    drainTheDriveBuffer();
    gate_.open();
    EXPECT_EQ(rig_.completion.waitFailed(), 1);
    EXPECT_EQ(engine.takeErrorNumber(), 0x0C09) << "write error, loss of streaming";
    const auto after = drive_->snapshot();
    EXPECT_EQ(after.state.underruns, 1u);
    ASSERT_EQ(after.medium->tracks.size(), 1u);
    EXPECT_EQ(after.medium->tracks[0].recorded, writtenBefore);
    EXPECT_LT(writtenBefore, static_cast<std::uint32_t>(engine.image().imageSize()));
}

TEST_F(StalledBurn, ATakenOutDiscFailsTheBurnWithItsCause) {
    drive_->remove();
    gate_.open();
    EXPECT_EQ(rig_.completion.waitFailed(), 1);
    EXPECT_EQ(rig_.engine().takeErrorNumber(), 0x3A01) << "no disc, the tray closed";
}

class DriveFaults : public ::testing::Test {
protected:
    dw::Engine& start(MediumSource disc, std::unique_ptr<dw::SourceFiles> files = nullptr) {
        drive_ = &rig_.addDrive('E', "dvd-rw-dl");
        drive_->insert(disc);
        dw::Engine& engine = rig_.engine(std::move(files));
        EXPECT_EQ(engine.device().selectDeviceByLetter('E'), 1);
        return engine;
    }

    BurnRig rig_;
    emu::EmulatedDrive* drive_ = nullptr;
};

TEST_F(DriveFaults, AWriteThatFailsForGoodKeepsItsCauseThroughTheClosing) {
    dw::Engine& engine = start(MediumSource::blank(MediumKind::DvdR));
    EXPECT_EQ(engine.device().takeDeviceError(), 0x2400) << "page 30h refused at the selection";
    engine.device().testUnitReady();
    rig_.addSmallTree();
    drive_->addFault(writeFault(emu::sense::kWriteError, 200, 1));
    EXPECT_EQ(rig_.burn(), 1);
    EXPECT_EQ(engine.takeErrorNumber(), 0x0C00) << "the write's cause, not the closing's";
    EXPECT_EQ(engine.takeErrorNumber(), 0);

    // The next operation starts clean and reports its own cause.
    drive_->insert(MediumSource::blank(MediumKind::DvdR));
    drive_->addFault(writeFault(emu::sense::kInvalidWriteAddress, 0, 1));
    EXPECT_EQ(rig_.burn(), 1);
    EXPECT_EQ(engine.takeErrorNumber(), 0x2102);
}

// A disc that grows in place takes its file system from its start: a later session that fails
// midway must leave the start to the earlier session, whose files stay readable.
TEST(LaterSessionFaults, AFailedOneLeavesAGrownDiscsEarlierSessionReadable) {
    for (MediumKind kind : {MediumKind::DvdPlusRw, MediumKind::DvdRam, MediumKind::DvdRw}) {
        SCOPED_TRACE(std::string(emu::kindName(kind)));
        BurnRig rig;
        emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw-dl");
        drive.insert(MediumSource::blank(kind, true));
        dw::Engine& engine = rig.engine();
        ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
        rig.addSmallTree("first");
        ASSERT_EQ(rig.burn(), 0);
        const auto firstSession = rig.expected;
        const auto firstSize = static_cast<std::uint32_t>(engine.image().imageSize());
        dw::ImageEngine& image = engine.image();
        image.clearLayout(false);
        ASSERT_EQ(image.importSession(0, u"\\"), 1);
        rig.addSmallTree("second");
        drive.addFault(writeFault(emu::sense::kWriteError, firstSize + 320, 1));
        EXPECT_EQ(rig.burn(), 1);
        EXPECT_EQ(image.startAddress(), firstSize);
        rig.expected = firstSession;
        rig.expectSessionHolds(0);
    }
}

TEST_F(DriveFaults, ABusyOrNotYetReadyDriveIsWaitedFor) {
    struct Case {
        const char* name;
        MediumSource disc;
        emu::FaultRule fault;
    };
    emu::FaultRule busy;
    busy.opcode = kWrite10;
    busy.busy = true;
    busy.count = 4;
    emu::FaultRule firstBusy = busy;
    firstBusy.lastLba = 0;
    const Case cases[] = {
        {"not ready", MediumSource::blank(MediumKind::CdR),
         writeFault(emu::sense::kLongWriteInProgress, 64, 5)},
        {"busy", MediumSource::blank(MediumKind::DvdPlusR), busy},
        {"busy at the first chunk", MediumSource::blank(MediumKind::DvdPlusRw, true), firstBusy},
        {"reset at the first chunk", MediumSource::blank(MediumKind::DvdRam),
         writeFault(emu::sense::kPowerOnReset, 0, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BurnRig rig;
        emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw-dl");
        drive.insert(c.disc);
        ASSERT_EQ(rig.engine().device().selectDeviceByLetter('E'), 1);
        rig.addSmallTree();
        drive.addFault(c.fault);
        EXPECT_EQ(rig.burn(), 0);
        EXPECT_GT(rig.clock().elapsed(), std::chrono::seconds(0)) << "it waited, on virtual time";
        if (!testing_support::findTool("xorriso").empty())
            rig.expectSessionHolds(0);
    }
}

// Source faults through the same seam the shared library builds from its test variable.
std::unique_ptr<dw::SourceFiles> failing(std::vector<dw::SourceFault> faults) {
    return std::make_unique<dw::FaultInjectingSourceFiles>(std::make_unique<dw::PosixSourceFiles>(),
                                                           std::move(faults));
}

TEST_F(DriveFaults, AnUnreadableSourceIsSkippedWithItsCallbackAndLogLine) {
    const std::string unopenable = rig_.temp / "src/closed";
    const std::string broken = rig_.temp / "src/broken";
    dw::Engine& engine = start(MediumSource::blank(MediumKind::DvdPlusR),
                               failing({{unopenable, std::nullopt}, {broken, 5000}}));
    rig_.fileErrors.pathDuring = [&] {
        return std::string(engine.image().fileErrorPath());
    };
    rig_.addSmallTree();
    std::string content = patternBytes(9000, 3);
    ASSERT_EQ(rig_.addFile("", "closed", "never read", "closed"), unopenable);
    ASSERT_EQ(rig_.addFile("", "broken", content, "broken"), broken);
    const std::string log = rig_.temp / "file-errors.log";
    EXPECT_EQ(rig_.burn(log.c_str()), 0) << "skipped sources do not fail the burn";
    ASSERT_EQ(rig_.fileErrors.calls.size(), 2u);
    EXPECT_EQ(rig_.fileErrors.calls[0].systemError, 13);
    EXPECT_EQ(rig_.fileErrors.calls[0].path, unopenable);
    EXPECT_EQ(rig_.fileErrors.calls[1].systemError, 5);
    EXPECT_EQ(rig_.fileErrors.calls[1].path, broken);
    EXPECT_EQ(testing_support::fileText(log), "13\t" + unopenable + "\n5\t" + broken + "\n");
    for (const auto& entry : engine.image().layout().files())
        EXPECT_EQ(entry.skipped, entry.sourcePath == unopenable || entry.sourcePath == broken);
    // On the disc: zeros in the place of what could not be read.
    rig_.expected["closed"] = std::string(10, '\0');
    std::fill(content.begin() + 5000, content.end(), '\0'); // what came before the fault stays
    rig_.expected["broken"] = content;
    if (!testing_support::findTool("xorriso").empty())
        rig_.expectSessionHolds(0);
}

TEST_F(DriveFaults, AnUnreadableSourceFailsTheBurnWhenNotSkipped) {
    const std::string broken = rig_.temp / "src/broken";
    dw::Engine& engine =
        start(MediumSource::blank(MediumKind::DvdPlusR), failing({{broken, 100'000}}));
    engine.image().setSkipFileOnError(false);
    engine.image().setCacheSize(2 * 1024 * 1024);
    rig_.addFile("", "first.bin", patternBytes(3 * 1024 * 1024, 1)); // fills the cache first
    ASSERT_EQ(rig_.addFile("", "broken", patternBytes(200'000, 2), "broken"), broken);
    EXPECT_EQ(rig_.burn(), 1) << "the reader failed after the writer started";
    EXPECT_STREQ(engine.takeErrorString(), ("Error opening file \"" + broken + "\"").c_str());
    EXPECT_TRUE(rig_.fileErrors.calls.empty());

    // Failing before the cache was filled: the burn does not start.
    engine.image().clearLayout(false);
    drive_->insert(MediumSource::blank(MediumKind::DvdPlusR));
    ASSERT_EQ(rig_.addFile("", "broken", patternBytes(200'000, 2), "broken"), broken);
    EXPECT_EQ(rig_.burn(), -1);
    EXPECT_EQ(engine.takeErrorNumber(), 2);
}

TEST_F(DriveFaults, ACallbackThatAnswersNoSkipFailsTheBurn) {
    const std::string closed = rig_.temp / "src/closed";
    dw::Engine& engine =
        start(MediumSource::blank(MediumKind::DvdPlusR), failing({{closed, std::nullopt}}));
    rig_.fileErrors.answer = [&] {
        engine.image().setFileErrorSkip(false);
    };
    ASSERT_EQ(rig_.addFile("", "closed", "x", "closed"), closed);
    EXPECT_EQ(rig_.burn(), -1);
    EXPECT_EQ(engine.takeErrorNumber(), 2);
    EXPECT_EQ(rig_.fileErrors.calls.size(), 1u);
}

// A call that fails anyway must not format (and so empty) a DVD-RW that holds data.
TEST_F(DriveFaults, AnUnpreparedLayoutIsRefusedBeforeAnyDriveCommand) {
    dw::Engine& engine = start(MediumSource::blank(MediumKind::DvdRw));
    rig_.addSmallTree();
    ASSERT_EQ(rig_.burn(), 0);
    const auto before = drive_->readImage(0, 200);
    rig_.addFile("", "later.txt", "changed after the last do_Prepare");
    drive_->setCommandLogging(true);
    EXPECT_EQ(engine.image().burn(nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(engine.takeErrorNumber(), 1);
    EXPECT_TRUE(drive_->commandLog().empty());
    EXPECT_EQ(drive_->readImage(0, 200), before);
}

// The image file always ends on a whole chunk, whatever disc kind the last burn wrote.
TEST_F(DriveFaults, AnImageBuiltAfterACdBurnEndsOnAWholeChunk) {
    dw::Engine& engine = start(MediumSource::blank(MediumKind::CdR));
    rig_.addFile("", "a.bin", patternBytes(70'000, 5));
    ASSERT_EQ(rig_.burn(), 0);
    const std::string iso = rig_.temp / "after-cd.iso";
    rig_.completion.calls = 0;
    ASSERT_EQ(engine.image().buildIsoImage(iso.c_str(), &testing_support::onCompletion, nullptr, 0,
                                           nullptr),
              1);
    EXPECT_EQ(rig_.completion.waitFailed(), 0);
    engine.image().waitForThreads();
    EXPECT_EQ(std::filesystem::file_size(iso),
              static_cast<std::uintmax_t>(engine.image().imageSize()) * 2048);
    EXPECT_EQ(engine.image().startAddress(), 0u);
}

} // namespace
