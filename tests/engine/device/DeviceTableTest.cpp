// Listing the recorders and selecting one, through the device object.

#include "engine/device/SpcCommands.h"
#include "tests/engine/device/DeviceRig.h"
#include "tests/engine/device/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using devtest::DeviceRig;

// Entry texts read "host:target:lun,letter: ", then the vendor padded to 8 characters, the product
// padded to 16 and the revision, followed by a space. An index past the count gives null. Only the
// index's low byte counts, so 256+1 means 1 and 256+3 is still out of range.
TEST(DeviceTable, ListsEmulatedDrivesWithTheirEntryTexts) {
    DeviceRig rig;
    rig.addDrive('E', "dvd-rw-dl", emu::ScsiAddress{1, 0, 0});
    rig.addDrive('F', "cd-rw");
    rig.addDrive('G', "legacy-cd-r");
    auto device = rig.makeDevice();
    ASSERT_EQ(device->getDeviceCount(), 3);
    // The two drives without an address follow the one at host adapter 1 as 2 and 3.
    EXPECT_STREQ(device->getDeviceName(0), "1:0:0,E: DWEMU    DVD-RW DL RECORD 1.00 ");
    EXPECT_STREQ(device->getDeviceName(1), "2:0:0,F: DWEMU    CD-RW RECORDER   1.00 ");
    EXPECT_STREQ(device->getDeviceName(2), "3:0:0,G: DWEMU    LEGACY CD-R      0.90 ");
    EXPECT_EQ(device->getDeviceName(3), nullptr);
    EXPECT_EQ(device->getDeviceName(256 + 3), nullptr);
    EXPECT_STREQ(device->getDeviceName(256 + 1), device->getDeviceName(1)); // low byte only
}

// Selecting by letter needs an exact match, and only the low byte of the argument is used, so
// 256+'E' selects E. A failed letter keeps the earlier selection. A failed index clears it, and
// commands then answer 0.
TEST(DeviceTable, SelectsByIndexAndByExactLetter) {
    DeviceRig rig;
    rig.addDrive('E', "dvd-rw-dl");
    rig.addDrive('F', "cd-rw");
    auto device = rig.makeDevice();
    EXPECT_EQ(device->selectedLetter(), '?'); // nothing selected after a listing

    EXPECT_EQ(device->selectDeviceByLetter('f'), 0); // no case folding
    EXPECT_EQ(device->selectDeviceByLetter(0), 0);
    EXPECT_EQ(device->selectDeviceByLetter('F'), 1);
    EXPECT_EQ(device->selectedLetter(), 'F');
    EXPECT_EQ(device->deviceIsBurner(), 1);
    EXPECT_EQ(device->deviceCan(16), 0); // a CD recorder

    EXPECT_EQ(device->selectDeviceByLetter('Q'), 0); // the selection stays
    EXPECT_EQ(device->selectedLetter(), 'F');
    EXPECT_EQ(device->selectDeviceByLetter(256 + 'E'), 1);
    EXPECT_EQ(device->deviceCan(18), 1);

    EXPECT_EQ(device->selectDevice(2), 0); // not below the count: nothing selected
    EXPECT_EQ(device->selectedLetter(), '?');
    EXPECT_EQ(device->testUnitReady(), 0);
    EXPECT_EQ(device->selectDevice(1), 1);
    EXPECT_EQ(device->selectedLetter(), 'F');
}

// initializeAspi with a first argument of 1 lists no drives and answers 0. With 0 it lists them
// again. A rig with no drives answers 0 and can select nothing.
TEST(DeviceTable, AspiIsNeverAvailable) {
    DeviceRig rig;
    rig.addDrive('E', "dvd-rw-dl");
    auto device = rig.makeDevice();
    ASSERT_EQ(device->getDeviceCount(), 1);
    EXPECT_EQ(device->initializeAspi(1, nullptr), 0); // skips the drives, ASPI cannot load
    EXPECT_EQ(device->getDeviceCount(), 0);
    EXPECT_EQ(device->initializeAspi(0, "1"), 1);
    EXPECT_EQ(device->getDeviceCount(), 1);

    DeviceRig empty;
    auto none = std::make_unique<dw::DriveDevice>(empty.environment());
    EXPECT_EQ(none->initializeAspi(0, nullptr), 0);
    EXPECT_EQ(none->getDeviceCount(), 0);
    EXPECT_EQ(none->selectDeviceByLetter('E'), 0);
}

// Real drives come from sysfs; their transports are scripted here.
class ScriptedFactory final : public dw::TransportFactory {
public:
    // Emulated drives go to the system factory. Among the sysfs drives, sr1 gets no transport, so
    // it is left out. sr2's first answer is an EIO failure, so its INQUIRY fails. Any other drive
    // fills each data buffer with peripheral type 5 in byte 0 and its identification from byte 8.
    // The 0x01 byte in the vendor field appears as a space in the entry text.
    std::unique_ptr<dw::Transport> open(const discfs::MappedDrive& drive,
                                        base::Clock& clock) override {
        if (drive.kind == discfs::DriveKind::Emulated)
            return system_.open(drive, clock);
        if (drive.path.filename() == "sr1")
            return nullptr; // cannot be opened: left out
        auto t = std::make_unique<devtest::ScriptedTransport>();
        if (drive.path.filename() == "sr2") {
            t->answers.push_back(dw::TransportFailure{EIO, 0, 0}); // INQUIRY fails
        } else {
            t->fillIn = [](std::span<std::uint8_t> b) {
                const std::string inquiry = "VNDR\x01   DRIVE X1        1.02";
                b[0] = 5;
                std::copy(inquiry.begin(), inquiry.end(), b.begin() + 8);
            };
        }
        return t;
    }

private:
    dw::SystemTransportFactory system_;
};

// Each fake sysfs drive is a devices/4:0:N:0 folder with type 5, linked from
// class/block/srN/device. The log is opened before the listing so that the lines written while
// listing can be checked.
TEST(DeviceTable, ListsRealDrivesFromSysfs) {
    DeviceRig rig;
    rig.addDrive('D', "dvd-rw-dl", emu::ScsiAddress{0, 1, 0});
    for (const std::string name : {"sr0", "sr1", "sr2"}) {
        const auto scsi = rig.dir() / "sys" / "devices" / ("4:0:" + name.substr(2) + ":0");
        const auto block = rig.dir() / "sys" / "class" / "block" / name;
        std::filesystem::create_directories(scsi);
        std::filesystem::create_directories(block);
        std::ofstream(scsi / "type") << "5\n";
        std::filesystem::create_symlink(scsi, block / "device");
    }
    auto environment = rig.environment();
    environment.transports = std::make_shared<ScriptedFactory>();
    dw::DriveDevice device(environment);
    ASSERT_EQ(device.deviceCan(72), 1);
    EXPECT_EQ(device.initializeAspi(0, nullptr), 1);
    device.deviceCan(73);
    // D emulated; sr0 moves on to E; sr1 (F) does not open; sr2 (G) does not identify itself.
    ASSERT_EQ(device.getDeviceCount(), 3);
    EXPECT_STREQ(device.getDeviceName(0), "0:1:0,D: DWEMU    DVD-RW DL RECORD 1.00 ");
    EXPECT_STREQ(device.getDeviceName(1), "4:0:0,E: VNDR     DRIVE X1         1.02 ");
    // A drive whose INQUIRY failed is still counted, but with an empty entry text.
    EXPECT_STREQ(device.getDeviceName(2), "");

    std::ifstream log(rig.dir() / "command.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("C: ( 1 )\n"), std::string::npos);
    EXPECT_NE(text.find("E: 5 - ( 4:0:0,E: VNDR     DRIVE X1         1.02 )\n"), std::string::npos);
    EXPECT_NE(text.find("\n)\nG: 5 - ( )\n"), std::string::npos) << text;
}

} // namespace
