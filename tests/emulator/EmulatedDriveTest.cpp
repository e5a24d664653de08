// The emulated drive answers as a recorder would: these tests send it raw commands.

#include "base/VirtualClock.h"
#include "tests/emulator/DriveRig.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using emu::MediumKind;
using emu::MediumSource;
using emu::MediumState;
using emutest::Answer;
using emutest::DriveRig;
namespace sense = emu::sense;

std::vector<std::uint8_t> getConfiguration12(std::uint16_t feature) {
    return {0x46, 0x02, std::uint8_t(feature >> 8), std::uint8_t(feature), 0, 0, 0, 0, 112, 0,
            0,    0};
}

std::uint16_t be16(const std::vector<std::uint8_t>& d, std::size_t at) {
    return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}

TEST(EmulatedDrive, UnknownOperationCodesAreRefused) {
    DriveRig rig;
    for (std::uint8_t opcode : {0x03, 0x25 + 1, 0x2E, 0x42, 0x4A, 0xAA, 0xAD, 0xFF}) {
        const Answer a = rig.send({opcode, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(a.status, emu::status::kCheckCondition) << int(opcode);
        EXPECT_EQ(a.sense, sense::kInvalidOpcode) << int(opcode);
    }
    DriveRig legacy("legacy-cd-rw");
    EXPECT_EQ(legacy.in(getConfiguration12(0), 112).sense, sense::kInvalidOpcode);
}

TEST(EmulatedDrive, AnswersTheTwelveByteGetConfiguration) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::DvdPlusR));
    Answer a = rig.in(getConfiguration12(0x0000), 112);
    ASSERT_TRUE(a.good());
    EXPECT_EQ(be16(a.data, 6), 0x001B);
    EXPECT_EQ(be16(a.data, 8), 0x0000); // the profile list comes first

    a = rig.in(getConfiguration12(0x003B), 112);
    ASSERT_TRUE(a.good());
    EXPECT_EQ(be16(a.data, 8), 0x003B);
    EXPECT_EQ(a.data[12] & 1, 1); // writes DVD+R DL

    DriveRig plain("dvd-rw");
    a = plain.in(getConfiguration12(0x003B), 112);
    EXPECT_EQ(a.data[12] & 1, 0);                  // reads DVD+R DL only
    a = plain.in(getConfiguration12(0x0107), 112); // a feature the drive does not have
    ASSERT_TRUE(a.good());
    EXPECT_EQ(a.data.size(), 8u);
    EXPECT_EQ(be16(a.data, 6), 0); // no disc: profile 0
}

TEST(EmulatedDrive, WithoutADiscReportsMediumNotPresent) {
    DriveRig rig("dvd-rw"); // does not report the tray state
    EXPECT_EQ(rig.send({0, 0, 0, 0, 0, 0}).sense, sense::kNoMedium);
    EXPECT_TRUE(rig.send({0x01, 0, 0, 0, 0, 0}).good()); // REZERO UNIT is always GOOD
    EXPECT_EQ(rig.in({0x51, 0, 0, 0, 0, 0, 0, 0, 66, 0}, 66).sense, sense::kNoMedium);

    DriveRig tray("dvd-rw-dl"); // reports it
    EXPECT_EQ(tray.send({0, 0, 0, 0, 0, 0}).sense, sense::kNoMediumTrayClosed);
    tray.insert(MediumSource::blank(MediumKind::CdR));
    tray.drive().openTray();
    EXPECT_EQ(tray.send({0, 0, 0, 0, 0, 0}).sense, sense::kNoMediumTrayOpen);
    EXPECT_EQ(be16(tray.in(getConfiguration12(0), 112).data, 6), 0);
    tray.drive().closeTray();
    EXPECT_EQ(tray.send({0, 0, 0, 0, 0, 0}).sense, sense::kMediumMayHaveChanged);
    EXPECT_TRUE(tray.send({0, 0, 0, 0, 0, 0}).good());
}

TEST(EmulatedDrive, UnitAttentionAfterAChangeSparesInquiry) {
    DriveRig rig;
    rig.drive().insert(MediumSource::blank(MediumKind::CdRw));
    EXPECT_TRUE(rig.in({0x12, 0, 0, 0, 36, 0}, 36).good());
    EXPECT_TRUE(rig.in(getConfiguration12(0), 112).good());
    EXPECT_EQ(rig.in({0x5A, 0, 0x2A, 0, 0, 0, 0, 0, 128, 0}, 128).sense,
              sense::kMediumMayHaveChanged);
    EXPECT_TRUE(rig.in({0x5A, 0, 0x2A, 0, 0, 0, 0, 0, 128, 0}, 128).good());
}

TEST(EmulatedDrive, ModeSelectTakesBackTheUnchangedModeSense) {
    DriveRig rig;
    const Answer sensed = rig.in({0x5A, 0, 0x05, 0, 0, 0, 0, 0x02, 0x00, 0}, 512);
    ASSERT_TRUE(sensed.good());
    ASSERT_EQ(sensed.data[8], 0x05);
    EXPECT_NE(be16(sensed.data, 0), 0); // the mode data length is sent back as it came
    auto select = [&](std::vector<std::uint8_t> list) {
        return rig.out({0x55, 0x10, 0, 0, 0, 0, 0, 0, std::uint8_t(list.size()), 0}, list);
    };
    EXPECT_TRUE(select(sensed.data).good());

    std::vector<std::uint8_t> bad = sensed.data;
    bad[8 + 2] = 0x04; // layer jump recording
    EXPECT_EQ(select(bad).sense, sense::kInvalidFieldInParameters);
    bad = sensed.data;
    bad[8 + 4] = 0x0A; // mode 2 blocks
    EXPECT_EQ(select(bad).sense, sense::kInvalidFieldInParameters);
    bad = sensed.data;
    bad[8] = 0x2A;
    EXPECT_EQ(select(bad).sense, sense::kInvalidFieldInParameters);
    EXPECT_EQ(
        rig.out({0x55, 0x00, 0, 0, 0, 0, 0, 0, std::uint8_t(sensed.data.size()), 0}, sensed.data)
            .sense,
        sense::kInvalidFieldInCdb); // no page format bit

    std::vector<std::uint8_t> dvd = sensed.data;
    dvd[8 + 2] = 0x20; // incremental, link size valid
    dvd[8 + 3] = 0xE5; // multi-session, fixed packets
    dvd[8 + 5] = 16;
    dvd[8 + 13] = 16;
    ASSERT_TRUE(select(dvd).good());
    EXPECT_EQ(rig.in({0x5A, 0, 0x05, 0, 0, 0, 0, 0x02, 0x00, 0}, 512).data, dvd);
}

TEST(EmulatedDrive, CapabilityPageSpeedsFollowSetCdSpeed) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::DvdPlusR));
    auto currentWrite = [&] {
        const Answer a = rig.in({0x5A, 0, 0x2A, 0, 0, 0, 0, 0, 128, 0}, 128);
        return be16(a.data, 8 + 20);
    };
    EXPECT_EQ(currentWrite(), 16 * 1385);
    EXPECT_TRUE(rig.send({0xBB, 0, 0xFF, 0xFF, 0x17, 0x70, 0, 0, 0, 0, 0, 0}).good()); // 6000
    EXPECT_EQ(currentWrite(), 4 * 1385);
    rig.insert(MediumSource::blank(MediumKind::CdR));
    EXPECT_EQ(currentWrite(), 32 * 176); // the same request on a CD
    const Answer defaults = rig.in({0x5A, 0, 0xAA, 0, 0, 0, 0, 0, 128, 0}, 128);
    EXPECT_EQ(be16(defaults.data, 8 + 18), 16 * 1385); // default values: the drive's maximum
}

std::uint32_t be32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return static_cast<std::uint32_t>(be16(d, at)) << 16 | be16(d, at + 2);
}

// Paced, the drive writes through its 2 MiB buffer at the speed chosen for the disc (here 8x
// CD, 1,411,200 bytes a second) on the clock it is given: a write that finds no room waits for
// it, READ BUFFER CAPACITY shows the fill, a cache flush waits until all is written out, and a
// buffer that ran dry between two writes of a track is an underrun. Unpaced it always reads
// empty and nothing waits.
TEST(EmulatedDrive, APacedDriveWritesThroughItsBufferAtItsSpeed) {
    using std::chrono::duration;
    base::VirtualClock clock;
    DriveRig rig("cd-rw", 'E', clock);
    rig.insert(MediumSource::blank(MediumKind::CdR));
    ASSERT_TRUE(rig.send({0xBB, 0, 0xFF, 0xFF, 0x05, 0x80, 0, 0, 0, 0, 0, 0}).good()); // 1408
    ASSERT_TRUE(rig.selectWriteParameters(1, 0, false, true).good());
    constexpr double kRate = 1'411'200;
    constexpr std::uint32_t kChunk = 32 * 2048;
    auto fill = [&] {
        const Answer a = rig.bufferCapacity();
        return be32(a.data, 4) - be32(a.data, 8);
    };
    auto seconds = [&] {
        return duration<double>(clock.elapsed()).count();
    };
    std::uint32_t lba = 0;
    auto writeChunk = [&] {
        const Answer a = rig.write(lba, 32);
        lba += 32;
        return a;
    };

    ASSERT_TRUE(writeChunk().good());
    EXPECT_EQ(fill(), 0u) << "unpaced";
    rig.drive().setPaced(true);
    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE(writeChunk().good());
    EXPECT_EQ(fill(), 32 * kChunk) << "full";
    EXPECT_EQ(seconds(), 0.0) << "room enough so far";
    ASSERT_TRUE(writeChunk().good());
    EXPECT_NEAR(seconds(), kChunk / kRate, 1e-6) << "waited for room";
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_NEAR(fill(), 32 * kChunk - 0.5 * kRate, 2);
    ASSERT_TRUE(rig.synchronizeCache().good());
    EXPECT_NEAR(seconds(), 33 * kChunk / kRate, 1e-6) << "waited until written out";
    EXPECT_EQ(fill(), 0u);
    EXPECT_EQ(rig.drive().snapshot().state.underruns, 0u) << "a flush ends the run";

    // The buffer runs dry while the track goes on: protected, the drive counts it and goes on.
    ASSERT_TRUE(writeChunk().good());
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(writeChunk().good());
    EXPECT_EQ(rig.drive().snapshot().state.underruns, 1u);
    // Without protection the write fails and the track ends where the buffer ran dry.
    ASSERT_TRUE(rig.selectWriteParameters(1, 0).good());
    ASSERT_TRUE(writeChunk().good());
    clock.advance(std::chrono::seconds(1));
    const Answer broken = writeChunk();
    EXPECT_EQ(broken.sense, sense::kLossOfStreaming);
    EXPECT_EQ(rig.drive().snapshot().state.underruns, 2u);
    EXPECT_EQ(rig.drive().snapshot().medium->tracks.back().recorded, lba - 32);
}

TEST(EmulatedDrive, AtipOnlyOnRecordableCds) {
    const std::vector<std::uint8_t> atip{0x43, 0x02, 0x04, 0, 0, 0, 0, 0, 30, 0};
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::CdRw));
    Answer a = rig.in(atip, 30);
    ASSERT_TRUE(a.good());
    EXPECT_EQ(a.data[6], 0xC0);
    EXPECT_EQ(a.data[12] * 4500 + a.data[13] * 75 + a.data[14], 359'999); // 79:59:74
    for (MediumKind kind : {MediumKind::DvdR, MediumKind::DvdPlusRw, MediumKind::DvdRam}) {
        rig.insert(MediumSource::blank(kind, true));
        EXPECT_EQ(rig.in(atip, 30).sense, sense::kInvalidFieldInCdb);
    }
    rig.insert(MediumState::closedDisc(MediumKind::CdRom, 100));
    EXPECT_EQ(rig.in(atip, 30).sense, sense::kInvalidFieldInCdb);
}

TEST(EmulatedDrive, WritesOnlyWhereTheDiscAllows) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::CdR));
    EXPECT_EQ(rig.write(100, 16).sense, sense::kInvalidWriteAddress);
    ASSERT_TRUE(rig.write(0, 16).good());
    EXPECT_EQ(rig.write(0, 16).sense, sense::kInvalidWriteAddress); // write-once
    ASSERT_TRUE(rig.write(16, 16).good());
    ASSERT_TRUE(rig.selectWriteParameters(1, 0).good()); // no next session
    ASSERT_TRUE(rig.closeSession().good());
    EXPECT_EQ(rig.write(32, 16).sense, sense::kInvalidWriteAddress); // closed disc

    rig.insert(MediumSource::blank(MediumKind::DvdPlusRw, false));
    EXPECT_EQ(rig.write(0, 16).sense, sense::kCannotWriteIncompatible);
    EXPECT_TRUE(
        rig.out({0x04, 0x11, 0, 0, 0, 0}, {0, 0x82, 0, 8, 0x00, 0x23, 0x05, 0x40, 0x98, 0, 0, 0})
            .good());
    EXPECT_EQ(rig.write(5000, 16).sense, sense::kFormatInProgress); // for one poll
    EXPECT_TRUE(rig.write(5000, 16).good());                        // formatted: anywhere

    rig.insert(MediumState::closedDisc(MediumKind::DvdRom, 64));
    EXPECT_EQ(rig.write(64, 16).sense, sense::kInvalidWriteAddress);

    DriveRig plain("dvd-rw");
    plain.insert(MediumSource::blank(MediumKind::DvdPlusRDl));
    EXPECT_EQ(plain.write(0, 16).sense, sense::kCannotWriteIncompatible);
}

// A simulated write records nothing, yet the drive goes on from where the simulation got to,
// as a recorder does, so that a whole test burn runs through.
TEST(EmulatedDrive, TestWriteRecordsNothing) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::CdR));
    ASSERT_TRUE(rig.selectWriteParameters(1, 0, true).good());
    EXPECT_TRUE(rig.write(0, 16).good());
    EXPECT_TRUE(rig.write(16, 16).good());
    EXPECT_EQ(rig.write(40, 16).sense, sense::kInvalidWriteAddress); // a gap
    // Another process sees how far the simulation got.
    const auto run = emu::EmulatedDrive(rig.drive().folder()).snapshot().state.simulatedRun;
    EXPECT_EQ(run, (emu::SimulatedRun{0, 32}));
    EXPECT_EQ(rig.read(0, 1).sense, sense::kLbaOutOfRange);
    EXPECT_TRUE(rig.closeTrack(0xFF).good());
    EXPECT_TRUE(rig.closeSession().good());
    EXPECT_TRUE(rig.drive().snapshot().medium->tracks.empty());
    // The simulation ended with the track: the next one starts again at the disc's own address.
    EXPECT_EQ(rig.write(32, 16).sense, sense::kInvalidWriteAddress);
    EXPECT_TRUE(rig.write(0, 16).good());

    // Within a reserved track and up to the end of the disc, as a real write would be.
    rig.insert(MediumSource::blank(MediumKind::DvdR, false, 64));
    ASSERT_TRUE(rig.selectWriteParameters(0, 3, true).good());
    EXPECT_TRUE(rig.write(0, 32).good());
    EXPECT_TRUE(rig.write(32, 32).good());
    EXPECT_EQ(rig.write(64, 16).sense, sense::kInvalidWriteAddress); // past the end
    EXPECT_TRUE(rig.drive().snapshot().medium->tracks.empty());
}

TEST(EmulatedDrive, ReadsBackWhatWasWritten) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::DvdPlusR));
    ASSERT_TRUE(rig.write(0, 32, 0x11).good());
    Answer a = rig.read(31, 1);
    ASSERT_TRUE(a.good());
    EXPECT_EQ(a.data, std::vector<std::uint8_t>(2048, 0x11));
    EXPECT_EQ(rig.read(32, 1).sense, sense::kLbaOutOfRange);
    const Answer cd = rig.in({0xBE, 0, 0, 0, 0, 0, 0, 0, 1, 0x10, 0, 0}, 2048);
    EXPECT_EQ(cd.sense, sense::kIncompatibleFormat);           // READ CD on a DVD
    a = rig.in({0xA8, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0}, 2048); // READ (12) of sector 2
    EXPECT_TRUE(a.good());
}

TEST(EmulatedDrive, EraseAndFormatFollowTheKind) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::CdRw));
    ASSERT_TRUE(rig.write(0, 16).good());
    EXPECT_TRUE(rig.send({0xA1, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).good());
    EXPECT_EQ(rig.send({0, 0, 0, 0, 0, 0}).sense, sense::kOperationInProgress);
    EXPECT_TRUE(rig.send({0, 0, 0, 0, 0, 0}).good()); // one poll later
    EXPECT_TRUE(rig.drive().snapshot().medium->tracks.empty());

    rig.insert(MediumSource::blank(MediumKind::CdR));
    EXPECT_EQ(rig.send({0xA1, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).sense,
              sense::kCannotWriteIncompatible);

    rig.insert(MediumSource::blank(MediumKind::DvdRw));
    ASSERT_TRUE(
        rig.out({0x04, 0x11, 0, 0, 0, 0}, {0, 0xA2, 0, 8, 0, 0, 0x03, 0xE8, 0x54, 0, 0, 0x10})
            .good()); // quick format: restricted overwrite
    EXPECT_EQ(rig.drive().snapshot().medium->profile(), 0x0013);
    EXPECT_EQ(rig.send({0, 0, 0, 0, 0, 0}).sense, sense::kFormatInProgress);
    EXPECT_EQ(rig.out({0x04, 0x11, 0, 0, 0, 0}, {0, 0x82, 0, 8, 0, 0, 0, 0, 0x98, 0, 0, 0}).sense,
              sense::kInvalidFieldInParameters); // a DVD+RW format on a DVD-RW

    rig.insert(MediumSource::blank(MediumKind::DvdR));
    EXPECT_EQ(rig.out({0x04, 0x11, 0, 0, 0, 0}, {0, 0x82, 0, 8, 0, 0, 0, 0, 0x98, 0, 0, 0}).sense,
              sense::kCannotFormat);
}

TEST(EmulatedDrive, NotReadyCountdownsCountPolls) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::DvdPlusRw));
    rig.drive().setNotReady(3, sense::kBecomingReady);
    EXPECT_TRUE(rig.in({0x12, 0, 0, 0, 36, 0}, 36).good()); // not a medium access
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_EQ(rig.send({0, 0, 0, 0, 0, 0}).sense, sense::kBecomingReady);
    EXPECT_TRUE(rig.send({0, 0, 0, 0, 0, 0}).good());

    rig.drive().setImmediateBusyPolls(2);
    ASSERT_TRUE(rig.send({0x35, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}).good()); // immediate flush
    EXPECT_EQ(rig.in({0x51, 0, 0, 0, 0, 0, 0, 0, 42, 0}, 42).sense, sense::kLongWriteInProgress);
    EXPECT_EQ(rig.in({0x51, 0, 0, 0, 0, 0, 0, 0, 42, 0}, 42).sense, sense::kLongWriteInProgress);
    EXPECT_TRUE(rig.in({0x51, 0, 0, 0, 0, 0, 0, 0, 42, 0}, 42).good());
}

TEST(EmulatedDrive, FaultScriptsPerOpcodeAndSector) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::DvdRam));
    emu::FaultRule readError;
    readError.opcode = 0x28;
    readError.firstLba = 20;
    readError.lastLba = 29;
    readError.count = 0; // every time
    readError.sense = sense::kUnrecoveredReadError;
    rig.drive().addFault(readError);
    emu::FaultRule busy;
    busy.opcode = 0x2A;
    busy.skip = 1;
    busy.count = 2;
    busy.busy = true;
    rig.drive().addFault(busy);

    EXPECT_TRUE(rig.read(0, 20).good());
    EXPECT_EQ(rig.read(15, 10).sense, sense::kUnrecoveredReadError);
    EXPECT_EQ(rig.read(29, 1).sense, sense::kUnrecoveredReadError);
    EXPECT_TRUE(rig.read(30, 1).good());

    EXPECT_TRUE(rig.write(0, 1).good()); // let through
    EXPECT_EQ(rig.write(0, 1).status, emu::status::kBusy);
    EXPECT_EQ(rig.write(0, 1).status, emu::status::kBusy);
    EXPECT_TRUE(rig.write(0, 1).good()); // used up
    EXPECT_EQ(rig.drive().snapshot().state.faults.size(), 1u);
}

TEST(EmulatedDrive, KeepsItsOwnCommandLog) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::CdR));
    rig.drive().setCommandLogging(true);
    rig.send({0, 0, 0, 0, 0, 0});
    rig.write(7, 1);
    const auto log = rig.drive().commandLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].opcode(), 0x00);
    EXPECT_EQ(log[0].status, emu::status::kGood);
    EXPECT_EQ(log[1].opcode(), 0x2A);
    EXPECT_EQ(log[1].direction, emu::Direction::Out);
    EXPECT_EQ(log[1].length, 2048u);
    EXPECT_EQ(log[1].sense, sense::kInvalidWriteAddress);
    rig.drive().clearCommandLog();
    EXPECT_TRUE(rig.drive().commandLog().empty());
}

TEST(EmulatedDrive, ChangerLoadsTheNextQueuedDisc) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::DvdPlusR));
    ASSERT_TRUE(rig.write(0, 16).good());
    rig.drive().queueMedium(MediumSource::blank(MediumKind::CdR));
    rig.drive().queueMedium(MediumSource::blank(MediumKind::DvdRw));

    ASSERT_TRUE(rig.send({0x1E, 0, 0, 0, 1, 0}).good()); // prevent removal
    EXPECT_EQ(rig.send({0x1B, 0, 0, 0, 2, 0}).sense, sense::kRemovalPrevented);
    ASSERT_TRUE(rig.send({0x1E, 0, 0, 0, 0, 0}).good());
    ASSERT_TRUE(rig.send({0x1B, 0, 0, 0, 2, 0}).good()); // eject: the disc goes out
    EXPECT_TRUE(std::filesystem::exists(rig.drive().folder() / "out-1.state"));
    ASSERT_TRUE(rig.send({0x1B, 0, 0, 0, 3, 0}).good()); // load: the next one comes in
    EXPECT_EQ(rig.drive().snapshot().medium->kind, MediumKind::CdR);
    EXPECT_EQ(rig.drive().snapshot().state.queue.size(), 1u);

    // The disc put out can be loaded again, with what was written on it.
    rig.insert(MediumSource::saved(rig.drive().folder() / "out-1"));
    EXPECT_EQ(rig.read(0, 16).data, std::vector<std::uint8_t>(16 * 2048, 0xA5));
}

TEST(EmulatedDrive, WithoutAChangerAnOpenedTrayKeepsItsDisc) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::DvdPlusR));
    ASSERT_TRUE(rig.send({0x1B, 0, 0, 0, 2, 0}).good());
    ASSERT_TRUE(rig.send({0x1B, 0, 0, 0, 3, 0}).good());
    EXPECT_EQ(rig.send({0, 0, 0, 0, 0, 0}).sense, sense::kMediumMayHaveChanged);
    EXPECT_EQ(rig.drive().snapshot().medium->kind, MediumKind::DvdPlusR);
    EXPECT_TRUE(rig.drive().remove());
    EXPECT_FALSE(rig.drive().remove());
}

} // namespace
