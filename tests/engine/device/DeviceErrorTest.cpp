#include "tests/engine/device/DeviceRig.h"

#include <gtest/gtest.h>

namespace {

using devtest::DeviceRig;

TEST(DeviceError, FreezeKeepsTheCauseUntilTheNextOperation) {
    DeviceRig rig;
    emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw");
    drive.insert(emu::MediumSource::blank(emu::MediumKind::CdR));
    auto device = rig.makeDevice();
    ASSERT_EQ(device->selectDevice(0), 1);

    // Outside an operation every failed command records its sense.
    EXPECT_EQ(device->commands().readDiscInformation(66), 1);
    emu::FaultRule writeFails;
    writeFails.opcode = 0x2A;
    writeFails.sense = emu::sense::kWriteError;
    drive.addFault(writeFails);
    std::vector<std::uint8_t> chunk(2048);

    // An operation starts clean; its first failure that ends it freezes the cause.
    device->freezeDeviceError();
    device->resetErrorState();
    EXPECT_FALSE(device->deviceErrorFrozen());
    EXPECT_EQ(device->commands().write10(0, 1, chunk), 0);
    device->freezeDeviceError();
    EXPECT_EQ(device->commands().closeTrackSession(false, 6, 0, 0, 0), 0); // 5/24/00 on a CD
    EXPECT_EQ(device->takeDeviceError(), 0x0C00); // the write failure, not the closing's
    EXPECT_EQ(device->commands().closeTrackSession(false, 6, 0, 0, 0), 0);
    EXPECT_EQ(device->takeDeviceError(), 0); // still frozen after being taken

    device->resetErrorState();
    EXPECT_EQ(device->commands().closeTrackSession(false, 6, 0, 0, 0), 0);
    EXPECT_EQ(device->takeDeviceError(), 0x2400);
}

} // namespace
