// Waiting for a drive that takes its time: a drive that never becomes ready ends the burn and
// the erase after the longest wait (on virtual time), with its own answer as the cause, and an
// abort ends such a wait at once (in real time).

#include "BurnRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using emu::MediumKind;
using emu::MediumSource;
using testing_support::BurnRig;

constexpr std::uint32_t kForEver = 0xFFFFFFFF;

struct Operation {
    const char* name;
    MediumKind disc;
    bool erase;
};

// Starts the burn of a small tree or the quick erase on drive E; the completion goes to
// rig.completion.
bool start(BurnRig& rig, const Operation& operation) {
    dw::ImageEngine& image = rig.engine().image();
    rig.completion.calls = 0;
    rig.completion.failed = -1;
    if (operation.erase)
        return image.eraseDisc(true, &testing_support::onCompletion) == 1;
    rig.addSmallTree();
    return image.prepare() > 0 &&
           image.burn(&testing_support::onCompletion, nullptr, 0, nullptr) == 1;
}

// A CD burn waits for the drive after its cache flush, an erase after its blank: both are
// background work of the drive, here never done.
const Operation kOperations[] = {
    {"burn", MediumKind::CdR, false},
    {"erase", MediumKind::CdRw, true},
};

TEST(DriveWaits, ADriveThatNeverBecomesReadyEndsTheOperation) {
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        BurnRig rig;
        emu::EmulatedDrive& drive = rig.addDrive('E', "cd-rw");
        drive.insert(MediumSource::blank(operation.disc));
        drive.setImmediateBusyPolls(kForEver);
        dw::Engine& engine = rig.engine();
        ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
        ASSERT_TRUE(start(rig, operation));
        EXPECT_EQ(rig.completion.waitFailed(), 1);
        engine.image().waitForThreads();
        EXPECT_EQ(engine.takeErrorNumber() >> 8, 0x04) << "the drive's NOT READY";
        const auto waited = rig.clock().elapsed();
        EXPECT_GE(waited, std::chrono::minutes(30));
        EXPECT_LT(waited, std::chrono::minutes(31)) << "the closing does not wait as long again";
    }
}

TEST(DriveWaits, AnAbortEndsAWaitAtOnce) {
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        BurnRig rig;
        rig.useClock(base::Clock::steady()); // the poll waits 5 seconds
        emu::EmulatedDrive& drive = rig.addDrive('E', "cd-rw");
        drive.insert(MediumSource::blank(operation.disc));
        drive.setImmediateBusyPolls(kForEver);
        drive.setCommandLogging(true);
        dw::Engine& engine = rig.engine();
        ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
        ASSERT_TRUE(start(rig, operation));
        // The drive has started its background work (the blank, the flush of its cache): the
        // engine now waits 5 seconds before it asks whether the drive is done.
        const auto started = [&] {
            for (const auto& command : drive.commandLog())
                if (command.opcode() == 0xA1 || (command.opcode() == 0x35 && command.cdb[1] & 2))
                    return true;
            return false;
        };
        while (!started())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto aborted = std::chrono::steady_clock::now();
        engine.image().abortBurn();
        EXPECT_EQ(rig.completion.waitFailed(), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - aborted, std::chrono::seconds(1));
        engine.image().waitForThreads();
        // A burn is aborted (error 4); an erase, which sets no error of its own, keeps the
        // drive's answer.
        EXPECT_EQ(engine.takeErrorNumber(), operation.erase ? 0x0407 : 4);
    }
}

} // namespace
