// do_DeviceCan(72) and (73): the command log file.

#include "tests/engine/device/DeviceRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace {

using devtest::DeviceRig;

// Returns the whole file as one string. If the file cannot be opened, the result is empty.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Here code 72 opens the command log and code 73 closes it. An old file with mode 0644 is
// replaced: after opening, it has mode 0600, starts with the environment's version text and no
// longer holds the old contents.
TEST(CommandLogFile, OpensPrivatelyAndIsReplacedEachTime) {
    DeviceRig rig;
    rig.addDrive('E', "dvd-rw");
    auto device = rig.makeDevice();
    const auto path = rig.dir() / "command.log";
    std::ofstream(path) << "an old log\n";
    ::chmod(path.c_str(), 0644);

    ASSERT_EQ(device->deviceCan(72), 1);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(device->selectDevice(0), 1);
    device->testUnitReady();
    EXPECT_EQ(device->deviceCan(73), 1);
    // Closing a log that is already closed answers 0.
    EXPECT_EQ(device->deviceCan(73), 0); // not open any more
    const std::string text = readFile(path);
    EXPECT_TRUE(text.starts_with("Discwright test\n")) << text;
    EXPECT_EQ(text.find("an old log"), std::string::npos);
    EXPECT_NE(text.find("INQUIRY"), std::string::npos);
    EXPECT_NE(text.find("TEST UNIT READY"), std::string::npos);
    EXPECT_NE(text.find("3a:00"), std::string::npos); // no disc

    // Opening again truncates the file once more, so only the header line is left.
    ASSERT_EQ(device->deviceCan(72), 1);
    device->deviceCan(73);
    EXPECT_EQ(readFile(path), "Discwright test\n");
}

// When the log path is a symbolic link, opening answers 0 and the file it points to keeps its
// contents. A path in a folder that cannot be created also answers 0.
TEST(CommandLogFile, NeverFollowsALinkAndAnswersZeroWhenItCannotOpen) {
    DeviceRig rig;
    const auto target = rig.dir() / "precious";
    std::ofstream(target) << "keep me\n";
    std::filesystem::create_symlink(target, rig.dir() / "command.log");
    auto device = rig.makeDevice();
    EXPECT_EQ(device->deviceCan(72), 0);
    EXPECT_EQ(readFile(target), "keep me\n");

    auto environment = rig.environment();
    environment.commandLogPath = "/proc/no-such-folder/log";
    dw::DriveDevice elsewhere(environment);
    EXPECT_EQ(elsewhere.deviceCan(72), 0);
}

// With commandLogPath empty, the device uses CommandLog::defaultPath(), which here follows
// DISCWRIGHT_COMMAND_LOG. The missing "sub" folder exists after opening.
TEST(CommandLogFile, PathComesFromTheEnvironment) {
    DeviceRig rig;
    const auto chosen = rig.dir() / "sub" / "mine.log";
    ::setenv("DISCWRIGHT_COMMAND_LOG", chosen.c_str(), 1);
    EXPECT_EQ(dw::CommandLog::defaultPath(), chosen);
    auto environment = rig.environment();
    environment.commandLogPath.clear();
    dw::DriveDevice device(environment);
    EXPECT_EQ(device.deviceCan(72), 1);
    EXPECT_EQ(device.deviceCan(73), 1);
    EXPECT_TRUE(std::filesystem::exists(chosen));
    ::unsetenv("DISCWRIGHT_COMMAND_LOG");

    ::setenv("XDG_STATE_HOME", "/home/someone/.state", 1);
    // With the override unset, the default path is built under XDG_STATE_HOME.
    EXPECT_EQ(dw::CommandLog::defaultPath(), "/home/someone/.state/discwright/tesq.elg");
    ::unsetenv("XDG_STATE_HOME");
}

// Asking code 77 answers 0, yet the next WRITE (10) reaches the drive with address bytes 2 and 3
// cleared. For 0x00012345 that gives 00 00 23 45.
TEST(CommandLogFile, WriteAddressQuirkAnswersZeroAndChangesWrites) {
    DeviceRig rig;
    emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw");
    drive.insert(emu::MediumSource::blank(emu::MediumKind::DvdRam));
    auto device = rig.makeDevice();
    ASSERT_EQ(device->selectDevice(0), 1);
    EXPECT_EQ(device->deviceCan(77), 0);
    drive.setCommandLogging(true);
    std::vector<std::uint8_t> chunk(2048, 1);
    device->commands().write10(0x00012345, 1, chunk);
    const auto log = drive.commandLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].cdb[2], 0);
    EXPECT_EQ(log[0].cdb[3], 0);
    EXPECT_EQ(log[0].cdb[4], 0x23);
}

} // namespace
