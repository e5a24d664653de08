// The plain drive commands of the device object against an emulated drive.

#include "tests/engine/device/DeviceRig.h"

#include <gtest/gtest.h>

namespace {

using devtest::DeviceRig;
using emu::MediumKind;
using emu::MediumSource;

// Collects the opcode of every logged command in the order the drive received them, so a test can
// compare the whole sequence at once.
std::vector<std::uint8_t> opcodes(const emu::EmulatedDrive& drive) {
    std::vector<std::uint8_t> out;
    for (const auto& c : drive.commandLog())
        out.push_back(c.opcode());
    return out;
}

TEST(DriveControl, EjectFlushesAndAllowsRemovalFirst) {
    DeviceRig rig;
    emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw");
    auto device = rig.makeDevice();
    ASSERT_EQ(device->selectDevice(0), 1);
    // Logging starts after selection, so only the commands that ejectMedium sends are compared
    // below.
    drive.setCommandLogging(true);
    EXPECT_EQ(device->ejectMedium(), 1); // no disc: the flush fails, the eject does not
    // The flush comes first and the allow-removal second, so the tray command finds the medium
    // unlocked.
    EXPECT_EQ(opcodes(drive), (std::vector<std::uint8_t>{0x35, 0x1E, 0x1B}));
    EXPECT_TRUE(drive.snapshot().state.trayOpen);
    EXPECT_EQ(device->loadMedium(), 1);
    EXPECT_FALSE(drive.snapshot().state.trayOpen);
}

TEST(DriveControl, LockingHoldsTheDiscUntilUnlocked) {
    DeviceRig rig;
    emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw");
    drive.insert(MediumSource::blank(MediumKind::DvdPlusR));
    auto device = rig.makeDevice();
    ASSERT_EQ(device->selectDevice(0), 1);
    EXPECT_EQ(device->testUnitReady(), 1);
    EXPECT_EQ(device->lockMedium(), 1);
    EXPECT_TRUE(drive.snapshot().state.locked);
    // Logging starts after locking, so the expected log holds only the command unlockMedium sends
    // and the one unlockDrive sends after it.
    drive.setCommandLogging(true);
    EXPECT_EQ(device->unlockMedium(), 1);
    EXPECT_FALSE(drive.snapshot().state.locked);
    EXPECT_EQ(device->unlockDrive(), 1);
    EXPECT_EQ(opcodes(drive), (std::vector<std::uint8_t>{0x1E, 0x00}));
}

TEST(DriveControl, UnlockDriveAnswersOneWithoutADevice) {
    DeviceRig rig;
    auto device = rig.makeDevice();
    // With no drive selected, unlockDrive still answers 1, while commands that need a drive answer
    // 0.
    EXPECT_EQ(device->unlockDrive(), 1);
    EXPECT_EQ(device->testUnitReady(), 0);
    EXPECT_EQ(device->discIs(), 0);
}

TEST(DriveControl, SpeedsOfZeroAskForTheMaximumEveryTime) {
    DeviceRig rig;
    emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw");
    auto device = rig.makeDevice();
    ASSERT_EQ(device->selectDevice(0), 1);
    drive.setCommandLogging(true);
    // The speeds are taken as 16-bit words: 0x10000 + 1385 keeps only 1385, which is 0x0569 in
    // bytes 4 and 5, and a read speed of 0 goes out as FFFFh in bytes 2 and 3.
    EXPECT_EQ(device->setDeviceSpeed(0, 0x10000 + 1385), 1); // word arguments
    const auto log = drive.commandLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(std::vector<std::uint8_t>(log[0].cdb.begin() + 2, log[0].cdb.begin() + 6),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0x05, 0x69}));
    // The settings keep the values as given, 0 and 1385, not the FFFFh that was sent.
    EXPECT_EQ(device->commands().settings().readSpeed, 0);
    EXPECT_EQ(device->commands().settings().writeSpeed, 1385);
}

TEST(DriveControl, WriteOptionsStoreFlags) {
    DeviceRig rig;
    auto device = rig.makeDevice();
    // Each setter answers the flag it stored as 0 or 1, so nonzero arguments such as -1 or 7
    // answer 1 and 0 answers 0.
    EXPECT_EQ(device->getBurnProof(), 1); // on by default
    EXPECT_EQ(device->getTestWrite(), 0);
    EXPECT_EQ(device->setTestWrite(-1), 1);
    EXPECT_EQ(device->getTestWrite(), 1);
    EXPECT_EQ(device->setFinalizeDisc(7), 1);
    EXPECT_EQ(device->setPerformOpc(0), 0);
    EXPECT_EQ(device->setBurnProof(0), 0);
    EXPECT_EQ(device->getBurnProof(), 0);
}

TEST(DriveControl, CommandsReachTheDriveThatIsSelected) {
    DeviceRig rig;
    emu::EmulatedDrive& e = rig.addDrive('E', "dvd-rw");
    emu::EmulatedDrive& f = rig.addDrive('F', "cd-rw");
    e.insert(MediumSource::blank(MediumKind::DvdPlusR));
    f.insert(MediumSource::blank(MediumKind::CdRw));
    auto device = rig.makeDevice();
    ASSERT_EQ(device->selectDeviceByLetter('F'), 1);
    // discIs answers a code for the medium in the selected drive, so the CD-RW in F and the DVD+R
    // in E give different codes.
    EXPECT_EQ(device->discIs(), 3);
    ASSERT_EQ(device->selectDeviceByLetter('E'), 1);
    EXPECT_EQ(device->discIs(), 11);
    // A drive without vendor page 30h refuses it at every selection (5/24/00).
    EXPECT_EQ(device->takeDeviceError(), 9216);
    // The disc changes under a selected drive: the unit attention is resent, not reported.
    e.insert(MediumSource::blank(MediumKind::DvdRam));
    // The 9216 above is 0x2400, the ASC and ASCQ of the refusal that the comment names.
    EXPECT_EQ(device->discIs(), 6);
    EXPECT_EQ(device->testUnitReady(), 1);
    EXPECT_EQ(device->takeDeviceError(), 0);
}

} // namespace
