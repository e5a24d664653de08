/*
 * Tests how drive letters are given to real optical drives found in a fake sysfs tree and to
 * emulated drives found in an emulator folder, and how mount ids are built. FakeSysfs makes, under
 * a temporary root, block entries whose device link leads to a folder of type, vendor, model and
 * rev files, and build reads that tree together with the optional emulator folder. Real drives
 * take D plus the number in their srN name, emulated drives keep their configured letter, and a
 * real drive whose letter is taken moves on to the next free one.
 */
#include "discfs/DriveLetterMap.h"
#include "discfs/MountId.h"
#include "emulator/DriveFolder.h"
#include "emulator/Emulator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// A sysfs tree with the entries the kernel makes for SCSI CD/DVD drives.
class FakeSysfs {
public:
    // Creates sys/class/block up front, so a rig with no blocks added still has the class folder.
    explicit FakeSysfs(const fs::path& root) : root_(root) {
        fs::create_directories(root_ / "sys" / "class" / "block");
    }
    void addBlock(const std::string& name, const std::string& address, const std::string& type,
                  const std::string& vendor = "VNDR    ",
                  const std::string& model = "DRIVE X1        ", const std::string& rev = "1.02") {
        const fs::path device = root_ / "sys" / "devices" / "host" / address;
        fs::create_directories(device);
        std::ofstream(device / "type") << type << '\n';
        std::ofstream(device / "vendor") << vendor << '\n';
        std::ofstream(device / "model") << model << '\n';
        std::ofstream(device / "rev") << rev << '\n';
        const fs::path block = root_ / "sys" / "class" / "block" / name;
        fs::create_directories(block);
        // The device link ties a block name to its type, vendor, model and rev files; a type of 5
        // is listed, while sr1 with type 0 is not.
        fs::create_symlink(device, block / "device");
    }
    discfs::SystemRoots roots() const { return {root_ / "sys", root_ / "dev"}; }

private:
    fs::path root_;
};

void addEmulated(const fs::path& folder, char letter, const std::string& name = "") {
    emu::DriveConfig config;
    config.letter = letter;
    config.model = "dvd-rw";
    // Without a name the emulator picks the drive's folder; with one, the config goes straight
    // into a folder of that name, which lets a second drive claim a letter already in use.
    if (name.empty()) {
        emu::Emulator(folder).addDrive(config);
        return;
    }
    fs::create_directories(folder / name);
    emu::DriveFolder(folder / name).writeConfig(config);
}

std::string letters(const discfs::DriveLetterMap& map) {
    std::string out;
    for (const auto& d : map.drives())
        out += d.letter;
    return out;
}

TEST(DriveLetterMap, RealDrivesTakeDPlusTheirNumber) {
    testsupport::TempDir dir;
    FakeSysfs sys(dir.path());
    sys.addBlock("sr0", "0:0:0:0", "5");
    sys.addBlock("sr2", "2:0:1:0", "5");
    sys.addBlock("sda", "1:0:0:0", "0");
    sys.addBlock("sr1", "3:0:0:0", "0"); // not a CD/DVD device
    const auto map = discfs::DriveLetterMap::build(sys.roots(), std::nullopt);
    // sr1 has type 0 and is skipped, so E stays free and sr2 still gets D + 2 = F rather than
    // moving down.
    EXPECT_EQ(letters(map), "DF");
    const discfs::MappedDrive* d = map.find('D');
    ASSERT_TRUE(d);
    EXPECT_EQ(d->path, dir.path() / "dev" / "sr0");
    EXPECT_EQ(d->kind, discfs::DriveKind::Real);
    ASSERT_TRUE(d->address);
    EXPECT_EQ(d->address->text(), "0:0:0:0");
    // Vendor and model lose their padding, the space inside the model becomes an underscore, and
    // the SCSI address ends the id.
    EXPECT_EQ(map.mountIdFor('D'), "\\??\\SCSI#CdRom&Ven_VNDR&Prod_DRIVE_X1&Rev_1.02#0:0:0:0");
    EXPECT_EQ(map.find('F')->address->target, 1u);
    // A letter with no drive gives an empty id.
    EXPECT_EQ(map.mountIdFor('E'), "");
}

TEST(DriveLetterMap, EmulatedDrivesKeepTheirLettersAndRealOnesMoveOn) {
    testsupport::TempDir dir;
    FakeSysfs sys(dir.path());
    sys.addBlock("sr0", "0:0:0:0", "5");
    sys.addBlock("sr1", "0:0:1:0", "5");
    sys.addBlock("sr21", "0:0:21:0", "5"); // would be Y
    sys.addBlock("sr23", "0:0:23:0", "5"); // beyond Z: never listed
    const fs::path emulator = dir / "emu";
    addEmulated(emulator, 'D');
    addEmulated(emulator, 'Y');
    addEmulated(emulator, 'Z');
    addEmulated(emulator, 'D', "zz-second-d"); // claims a letter already taken
    const auto map = discfs::DriveLetterMap::build(sys.roots(), emulator);
    // sr0 -> E (D is emulated), sr1 -> F (E taken), sr21 -> nothing left after Y and Z.
    EXPECT_EQ(letters(map), "DEFYZ");
    EXPECT_EQ(map.find('D')->kind, discfs::DriveKind::Emulated);
    // The first claim on D keeps it; the drive in zz-second-d gets no letter, as the single D in
    // DEFYZ shows.
    EXPECT_EQ(map.find('D')->path.filename(), "drive-D");
    EXPECT_EQ(map.find('E')->path.filename(), "sr0");
    EXPECT_EQ(map.find('F')->path.filename(), "sr1");
    // An emulated drive has no SCSI address, so its id ends in emulated- and its letter.
    EXPECT_EQ(map.mountIdFor('Y'),
              "\\??\\SCSI#CdRom&Ven_DWEMU&Prod_DVD-RW_RECORDER&Rev_1.00#emulated-Y");
}

TEST(DriveLetterMap, MountIdKeepsItsSeparatorsOutOfTheFields) {
    // Fields are trimmed, and each & or # and each inner space becomes an underscore, so X#Y  Z
    // gives X_Y__Z.
    EXPECT_EQ(discfs::synthesizeMountId("  A&B ", "X#Y  Z", "1.0 ", "0:0:0:0"),
              "\\??\\SCSI#CdRom&Ven_A_B&Prod_X_Y__Z&Rev_1.0#0:0:0:0");
    // The revision stays one word, so that a reader dropping the last word drops it whole.
    EXPECT_EQ(discfs::synthesizeMountId("V", "P", "1.0 B_2", "x"),
              "\\??\\SCSI#CdRom&Ven_V&Prod_P&Rev_1.0B2#x");
    // A revision that is all blanks is written as 0.
    EXPECT_EQ(discfs::synthesizeMountId("V", "P", "    ", "x"),
              "\\??\\SCSI#CdRom&Ven_V&Prod_P&Rev_0#x");
}

TEST(DriveLetterMap, NoSysfsAndNoEmulatorMeansNoDrives) {
    testsupport::TempDir dir;
    // A missing sysfs root, with no emulator or with an emulator folder that does not exist,
    // yields an empty map.
    EXPECT_TRUE(
        discfs::DriveLetterMap::build({dir / "none", dir / "dev"}, std::nullopt).drives().empty());
    EXPECT_TRUE(discfs::DriveLetterMap::build({dir / "none", dir / "dev"}, dir / "missing")
                    .drives()
                    .empty());
}

} // namespace
