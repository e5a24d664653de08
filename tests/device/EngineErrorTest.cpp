/*
 * Checks how dw::errorMessage turns an error number and an optional path into text, and how the
 * take functions combine a pending engine error with the device's recorded sense. They return the
 * engine error first and the device error after it, clearing what they return. The emulated drive
 * from DeviceRig makes commands fail, and freezeDeviceError with clearErrorsForOperation decides
 * which failure stays recorded during an operation.
 */
#include "engine/device/PendingError.h"
#include "tests/device/DeviceRig.h"

#include <gtest/gtest.h>

namespace {

using devtest::DeviceRig;
using dw::EngineError;
namespace engine_error = dw::engine_error;

TEST(EngineErrors, MessagesByNumber) {
    struct Case {
        int number;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {0, "", "Unknown/No Error!"},
        {1, "", "Data not prepared "},
        {2, "/home/u/a.txt", "Error opening file \"/home/u/a.txt\""},
        {2, "", "Error opening file"},
        {3, "/no/such/dir/x.iso", "Error creating file \"/no/such/dir/x.iso\""},
        {3, "", "Error creating file"},
        {4, "", "Aborted by user"},
        {1032, "", "Hardware Error 1032"},
        {14848, "", "Hardware Error 14848"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dw::errorMessage(c.number, c.path), c.message) << c.number;

    // The path has 301 single-byte characters before a multi-byte 'é', so a cut at 255 bytes keeps
    // '/' and 254 'x' and drops the accent; only those 255 bytes are quoted.
    const std::string longPath = "/" + std::string(300, 'x') + "é";
    const std::string message = dw::errorMessage(2, longPath);
    EXPECT_EQ(message, "Error opening file \"" + longPath.substr(0, 255) + "\"");
}

TEST(EngineErrors, TheEngineErrorIsTakenBeforeTheDeviceError) {
    DeviceRig rig;
    rig.addDrive('E', "dvd-rw"); // no disc: commands fail with 3A/00
    auto device = rig.makeDevice();
    ASSERT_EQ(device->selectDevice(0), 1);
    EXPECT_EQ(device->testUnitReady(), 0);
    EngineError engineError;
    engineError.set(engine_error::kAborted);
    // The pending abort is taken first and cleared; the failed testUnitReady's sense 3A/00, which
    // is 0x3A00 = 14848, is still recorded and comes next, and then nothing is left.
    EXPECT_EQ(dw::takeErrorNumber(engineError, *device), 4);
    EXPECT_EQ(dw::takeErrorMessage(engineError, *device), "Hardware Error 14848");
    EXPECT_EQ(dw::takeErrorMessage(engineError, *device), "Unknown/No Error!");

    engineError.set(engine_error::kCannotCreateFile, "/x/y.iso");
    EXPECT_EQ(dw::takeErrorMessage(engineError, *device), "Error creating file \"/x/y.iso\"");
    EXPECT_EQ(dw::takeErrorNumber(engineError, *device), 0);
}

TEST(EngineErrors, FreezeKeepsTheCauseUntilTheNextOperation) {
    DeviceRig rig;
    emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw");
    drive.insert(emu::MediumSource::blank(emu::MediumKind::CdR));
    auto device = rig.makeDevice();
    ASSERT_EQ(device->selectDevice(0), 1);
    EngineError engineError;

    // Outside an operation every failed command records its sense.
    EXPECT_EQ(device->commands().readDiscInformation(66), 1);
    emu::FaultRule writeFails;
    writeFails.opcode = 0x2A;
    writeFails.sense = emu::sense::kWriteError;
    drive.addFault(writeFails);
    std::vector<std::uint8_t> chunk(2048);

    // An operation starts clean; its first failure that ends it freezes the cause.
    engineError.set(engine_error::kAborted);
    // Freezing before clearing shows that clearErrorsForOperation lifts a freeze as well as
    // clearing the pending abort.
    device->freezeDeviceError();
    dw::clearErrorsForOperation(engineError, *device);
    EXPECT_FALSE(device->deviceErrorFrozen());
    EXPECT_EQ(engineError.peek(), 0);
    EXPECT_EQ(device->commands().write10(0, 1, chunk), 0);
    // From here on a failed command leaves the recorded error as it is, so the write's sense is
    // kept.
    device->freezeDeviceError();
    EXPECT_EQ(device->commands().closeTrackSession(false, 6, 0, 0, 0), 0); // 5/24/00 on a CD
    EXPECT_EQ(device->takeDeviceError(), 0x0C00); // the write failure, not the closing's
    EXPECT_EQ(device->commands().closeTrackSession(false, 6, 0, 0, 0), 0);
    EXPECT_EQ(device->takeDeviceError(), 0); // still frozen after being taken

    dw::clearErrorsForOperation(engineError, *device);
    // Cleared again, the device records failures anew, and with no engine error pending the number
    // taken is the closing's 5/24/00 as 0x2400.
    EXPECT_EQ(device->commands().closeTrackSession(false, 6, 0, 0, 0), 0);
    EXPECT_EQ(dw::takeErrorNumber(engineError, *device), 0x2400);
}

} // namespace
