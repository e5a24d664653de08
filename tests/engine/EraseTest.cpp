// Erasing and formatting on the emulated recorder, on virtual time: what each disc kind is sent,
// the disc it leaves, the erase state around the completion callback, and failures.

#include "BurnRig.h"

#include "engine/device/MediaCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using emu::MediumKind;
using emu::MediumSource;
using testing_support::BurnRig;
using testing_support::Gate;

// Shared with the callback, which gets only two integers; engine must be set before each erase.
struct EraseSeen {
    std::mutex mutex;
    std::condition_variable arrived;
    int calls = 0;
    int failed = -1;
    int userData = -1;
    int stateDuringCallback = -1;
    dw::Engine* engine = nullptr;
} seen;

void onErased(std::int32_t failed, std::int32_t userData) {
    // The state is read before the mutex is taken, so the callback calls into the engine without
    // holding the lock.
    const int state = seen.engine->state();
    std::lock_guard lock(seen.mutex);
    ++seen.calls;
    seen.failed = failed;
    seen.userData = userData;
    seen.stateDuringCallback = state;
    seen.arrived.notify_all();
}

// Erases the disc in E and waits for the erase thread to end; the failure flag.
int erase(dw::Engine& engine, bool quick) {
    seen.engine = &engine;
    // Reset so that each call counts only its own callback.
    seen.calls = 0;
    EXPECT_EQ(engine.image().eraseDisc(quick, &onErased), 1);
    // The thread is joined before the checks, so seen is final; exactly one callback and state 0
    // are expected after it.
    engine.image().waitForThreads();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.userData, 0);
    EXPECT_EQ(engine.state(), 0);
    return seen.failed;
}

// Every logged command with this opcode, in the order the drive received it.
std::vector<emu::LoggedCommand> logged(emu::EmulatedDrive& drive, std::uint8_t opcode) {
    std::vector<emu::LoggedCommand> out;
    for (const auto& command : drive.commandLog())
        if (command.opcode() == opcode)
            out.push_back(command);
    return out;
}

// A drive E holding `disc` with a burnt session on it, its command log on.
struct DiscWithData {
    // Burns a small tree first so the erase has data to remove, then turns logging on so the log
    // holds only the erase's commands.
    explicit DiscWithData(MediumSource disc) : drive(rig.addDrive('E', "dvd-rw-dl")) {
        drive.insert(disc);
        EXPECT_EQ(engine().device().selectDeviceByLetter('E'), 1);
        rig.addSmallTree();
        EXPECT_EQ(rig.burn(), 0);
        drive.setCommandLogging(true);
    }
    dw::Engine& engine() { return rig.engine(); }

    BurnRig rig;
    emu::EmulatedDrive& drive;
};

TEST(Erase, RewritableDiscsAreEmptiedByTheirKindsCommands) {
    struct Case {
        const char* name;
        MediumSource disc;
        bool quick;
        std::uint8_t opcode; // BLANK or FORMAT UNIT
        std::uint8_t cdbByte1;
        int discAfter;
    };
    // Byte 1 of BLANK is 0x11 for quick and 0x10 for full. DVD+RW quick and DVD-RAM full go
    // through FORMAT UNIT instead, and they alone leave one session afterwards, the discAfter 6
    // and 10 check below.
    const Case cases[] = {
        {"CD-RW quick", MediumSource::blank(MediumKind::CdRw), true, 0xA1, 0x11, 3},
        {"CD-RW full", MediumSource::blank(MediumKind::CdRw), false, 0xA1, 0x10, 3},
        {"DVD-RW quick", MediumSource::blank(MediumKind::DvdRw), true, 0xA1, 0x11, 9},
        {"DVD-RW full", MediumSource::blank(MediumKind::DvdRw), false, 0xA1, 0x10, 9},
        {"DVD+RW quick", MediumSource::blank(MediumKind::DvdPlusRw, true), true, 0x04, 0x11, 10},
        {"DVD-RAM full", MediumSource::blank(MediumKind::DvdRam), false, 0x04, 0x11, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own rig, drive and burnt disc.
        DiscWithData disc(c.disc);
        dw::Engine& engine = disc.engine();
        EXPECT_EQ(erase(engine, c.quick), 0);
        EXPECT_EQ(seen.stateDuringCallback, 2) << "the erase state is shown during the callback";
        const auto sent = logged(disc.drive, c.opcode);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].cdb[1], c.cdbByte1);
        EXPECT_EQ(engine.device().discIs(), c.discAfter);
        EXPECT_EQ(engine.device().sessionsOnDisc(), c.discAfter == 6 || c.discAfter == 10 ? 1 : 0);
        // Nothing is left on the disc (a CD counts 150 sectors ahead of its first track).
        EXPECT_GE(engine.device().getFreeBlocksOnDisc(),
                  engine.device().getTotalBlocksOnDisc() - 150);
    }
}

TEST(Erase, DvdPlusRwQuickFormatStopsTheFormatAfterwards) {
    DiscWithData disc(MediumSource::blank(MediumKind::DvdPlusRw, true));
    EXPECT_EQ(erase(disc.engine(), true), 0);
    // After the quick format of a DVD+RW, exactly one 0x5B command is sent, with bytes 2 and 5 as
    // checked.
    const auto closes = logged(disc.drive, 0x5B);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].cdb[2], 3);
    EXPECT_EQ(closes[0].cdb[5], 0);
}

TEST(Erase, DvdRamQuickEraseOverwritesItsFirstEightMebibytes) {
    DiscWithData disc(MediumSource::blank(MediumKind::DvdRam));
    EXPECT_EQ(erase(disc.engine(), true), 0);
    const auto writes = logged(disc.drive, 0x2A);
    // 128 writes of 32 sectors each cover 128 × 32 × 2048 bytes, 8 MiB. The last write starts at
    // sector 127 × 32 = 4064, read from the low two address bytes.
    ASSERT_EQ(writes.size(), 128u);
    EXPECT_EQ(writes.back().cdb[4] << 8 | writes.back().cdb[5], 127 * 32);
    // The first 4096 bytes of the image read back as zeros.
    const auto start = disc.drive.readImage(0, 4096);
    EXPECT_TRUE(std::all_of(start.begin(), start.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(Erase, DvdPlusRwFullEraseFormatsThenOverwritesTheWholeDisc) {
    DiscWithData disc(MediumSource::blank(MediumKind::DvdPlusRw, true));
    dw::Engine& engine = disc.engine();
    disc.drive.setCommandLogging(false); // 71,000 writes
    EXPECT_EQ(erase(engine, false), 0);
    // 3 is the overwrite pass that follows the format, and the callback still sees it.
    EXPECT_EQ(seen.stateDuringCallback, 3) << "still in the overwrite pass";
    const auto image = disc.drive.readImage(0, 400);
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0; }));
    // Unlike the quick cases, free blocks equal total blocks here.
    EXPECT_EQ(engine.device().getFreeBlocksOnDisc(), engine.device().getTotalBlocksOnDisc());
}

TEST(Erase, FailuresAreReportedOnceWithTheirCause) {
    struct Case {
        const char* name;
        MediumSource disc;
        bool withDisc;
        bool quick;
        int error;
    };
    // Every case makes FORMAT UNIT fail, which is what fails the DVD-RAM full erase; the CD-R and
    // the empty drive fail with their own error numbers.
    const Case cases[] = {
        {"CD-R cannot be blanked", MediumSource::blank(MediumKind::CdR), true, true, 0x3005},
        {"no disc", MediumSource::blank(MediumKind::CdR), false, true, 0x3A01},
        {"DVD-RAM refusing its format", MediumSource::blank(MediumKind::DvdRam), true, false,
         0x0C00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, so no error left over from one case reaches the next.
        BurnRig rig;
        emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw-dl");
        if (c.withDisc)
            drive.insert(c.disc);
        dw::Engine& engine = rig.engine();
        ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
        emu::FaultRule format;
        format.opcode = 0x04;
        drive.addFault(format);
        EXPECT_EQ(erase(engine, c.quick), 1);
        // The failure reaches the callback as 1, and its cause is taken once as the error number.
        EXPECT_EQ(engine.takeErrorNumber(), c.error);
    }
}

} // namespace

namespace {

// A clock whose first wait stops at a gate: the operation waiting on it holds still there.
class GatedClock : public base::Clock {
public:
    // Time comes from a VirtualClock; the gate only holds the operation in place.
    TimePoint now() const override { return time_.now(); }
    void sleepFor(Duration duration) override {
        gate.pass();
        time_.sleepFor(duration);
    }
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                   TimePoint deadline, const std::function<bool()>& ready) override {
        // The lock is released while the operation is held at the gate, so the test thread can
        // take it for its engine calls; it is taken back before the real wait.
        lock.unlock();
        gate.pass();
        lock.lock();
        return time_.waitUntil(lock, condition, deadline, ready);
    }
    Gate gate;

private:
    base::VirtualClock time_;
};

// What the eraseDisc called inside the callback returned; -1 until the callback runs.
int fromOwnCallback = -1;
dw::Engine* eraseEngine = nullptr;

void onEraseAskingAgain(std::int32_t, std::int32_t) {
    fromOwnCallback = eraseEngine->image().eraseDisc(true, nullptr);
}

TEST(Erase, NothingElseStartsBeforeItsCallback) {
    BurnRig rig;
    GatedClock clock;
    rig.useClock(clock);
    rig.addDrive('E', "dvd-rw-dl").insert(MediumSource::blank(MediumKind::CdRw));
    dw::Engine& engine = rig.engine();
    ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
    rig.addFile("", "a.txt", "a");
    ASSERT_GT(engine.image().prepare(), 0);
    eraseEngine = &engine;
    ASSERT_EQ(engine.image().eraseDisc(true, &onEraseAskingAgain), 1);
    // The erase thread now sits in its first wait, so the erase is known to be running.
    clock.gate.waitUntilReached(); // waiting for the blanked disc
    EXPECT_EQ(engine.state(), 2);
    // While the erase runs, a burn, a second erase and an image build are each refused with 0.
    EXPECT_EQ(engine.image().burn(nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(engine.image().eraseDisc(true, nullptr), 0);
    EXPECT_EQ(
        engine.image().buildIsoImage((rig.temp / "x.iso").c_str(), nullptr, nullptr, 0, nullptr),
        0);
    clock.gate.open();
    // Once the callback has been made, the next operation joins the erase thread.
    rig.completion.calls = 0;
    // Burn is refused until the callback has run, so the loop retries until it starts; starting it
    // also joins the erase thread.
    while (engine.image().burn(&testing_support::onCompletion, nullptr, 0, nullptr) == 0)
        std::this_thread::yield();
    EXPECT_EQ(fromOwnCallback, 0) << "asked from its own callback";
    EXPECT_EQ(rig.completion.waitFailed(), 0);
    engine.image().waitForThreads();
}

} // namespace
