// Disc identification and drive capabilities of every emulated model and disc, through the
// device object's operations (which answer as the exports do).

#include "engine/device/MediaCode.h"
#include "tests/engine/device/DeviceRig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using devtest::DeviceRig;
using emu::MediumKind;
using emu::MediumSource;
using emu::MediumState;
namespace media = dw::media;

using Loader = std::function<void(emu::EmulatedDrive&, const std::filesystem::path&)>;

// Inserts a blank disc of the given kind. The rows below pass formatted only for DVD-RW and
// DVD+RW.
Loader blank(MediumKind kind, bool formatted = false) {
    return [=](emu::EmulatedDrive& d, const auto&) {
        d.insert(MediumSource::blank(kind, formatted));
    };
}

// Inserts a medium state built by the given function, so every case gets its own fresh state.
Loader state(std::function<MediumState()> make) {
    return [=](emu::EmulatedDrive& d, const auto&) {
        d.insert(make());
    };
}

// An image of `sectors` with an ISO 9660 primary volume descriptor giving `volume` sectors.
Loader image(MediumKind kind, std::uint32_t sectors, std::uint32_t volume) {
    // Writes a zero-filled image of sectors × 2048 bytes. Sector 16 holds a primary volume
    // descriptor: type 1, then "CD001", with the volume size stored little-endian at byte 80. For
    // example, 1000 is stored as e8 03 00 00.
    return [=](emu::EmulatedDrive& d, const std::filesystem::path& dir) {
        std::vector<char> bytes(std::size_t{sectors} * 2048, 0);
        char* pvd = bytes.data() + 16 * 2048;
        pvd[0] = 1;
        std::copy_n("CD001", 5, pvd + 1);
        for (int i = 0; i < 4; ++i)
            pvd[80 + i] = static_cast<char>(volume >> (8 * i));
        const auto file = dir / "volume.iso";
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        d.insert(MediumSource::image(file, kind));
    };
}

// Closes one session for each listed size, in order. A non-zero openSectors then writes that many
// sectors at the next writable address of track 0xFF, which leaves a session open.
MediumState appendable(MediumKind kind, std::initializer_list<std::uint32_t> sessions,
                       std::uint32_t openSectors = 0) {
    MediumState m = MediumState::blank(kind);
    for (std::uint32_t s : sessions)
        m.addClosedSession(s);
    if (openSectors != 0)
        m.recordWrite(m.trackReport(0xFF, 0)->nextWritable, openSectors);
    return m;
}

// The expected answers of the six device queries for one model and disc. A null loader leaves the
// drive empty.
struct DiscCase {
    const char* name;
    const char* model;
    Loader load; // null: no disc
    int discIs, erasable, writable, sessions, total, free;
};

constexpr int kCdTotal = 359'999; // 79:59:74 from the ATIP
constexpr int kCdFree = 359'849;  // the same less the 150 sectors MSF counts ahead

// The expected free space shows the cost of each closed session: its sectors plus 11400 for the
// first session and 6900 for each later one. The 100 sectors in an open session are not
// subtracted. Closed discs answer 0 free blocks and are not writable. A restricted-overwrite
// DVD-RW holding a 1000-sector volume loses 1008 free blocks, while a DVD+RW holding a 300-sector
// volume loses exactly 300.
TEST(DiscIdentification, AnswersForEveryModelAndDisc) {
    const DiscCase cases[] = {
        {"no disc", "dvd-rw-dl", nullptr, 0, 0, 0, 0, 0, 0},
        {"blank CD-R", "dvd-rw-dl", blank(MediumKind::CdR), media::kCdR, 0, 1, 0, kCdTotal,
         kCdFree},
        {"blank CD-RW", "dvd-rw-dl", blank(MediumKind::CdRw), media::kCdRw, 1, 1, 0, kCdTotal,
         kCdFree},
        {"appendable CD-R", "dvd-rw-dl", state([] { return appendable(MediumKind::CdR, {1000}); }),
         media::kCdR, 0, 1, 1, kCdTotal, kCdFree - 1000 - 11400},
        {"two closed sessions and an open third", "cd-rw", state([] {
             return appendable(MediumKind::CdR, {1000, 500}, 100);
         }),
         media::kCdR, 0, 1, 2, kCdTotal, kCdFree - (1000 + 11400 + 500 + 6900)},
        {"closed CD-R", "dvd-rw-dl",
         state([] { return MediumState::closedDisc(MediumKind::CdR, 1000); }), media::kCdR, 0, 0, 1,
         kCdTotal, 0},
        {"CD-ROM", "dvd-rw-dl",
         state([] { return MediumState::closedDisc(MediumKind::CdRom, 1000); }), media::kCdRom, 0,
         0, 1, 1000, 0},
        {"DVD-ROM", "dvd-rom",
         state([] { return MediumState::closedDisc(MediumKind::DvdRom, 5000); }), media::kDvdRom, 0,
         0, 1, 5000, 0},
        {"blank DVD-R", "dvd-rw", blank(MediumKind::DvdR), media::kDvdMinusR, 0, 1, 0, 2298496,
         2298496},
        {"appendable DVD-R", "dvd-rw", state([] { return appendable(MediumKind::DvdR, {1024}); }),
         media::kDvdMinusR, 0, 1, 1, 2298496, 2298496 - 1024 - 16384},
        {"blank DVD-RW", "dvd-rw", blank(MediumKind::DvdRw), media::kDvdMinusRwSequential, 1, 1, 0,
         2297888, 2297888},
        {"DVD-RW restricted overwrite", "dvd-rw", blank(MediumKind::DvdRw, true),
         media::kDvdMinusRwRestricted, 1, 1, 1, 2297888, 2297888},
        {"DVD-RW restricted overwrite with data", "dvd-rw", image(MediumKind::DvdRw, 1000, 1000),
         media::kDvdMinusRwRestricted, 1, 1, 1, 2297888, 2297888 - 1008},
        {"formatted DVD+RW", "dvd-rw", blank(MediumKind::DvdPlusRw, true), media::kDvdPlusRw, 1, 1,
         1, 2295104, 2295104},
        {"unformatted DVD+RW", "dvd-rw", blank(MediumKind::DvdPlusRw, false), media::kDvdPlusRw, 1,
         1, 0, 2295104, 2295104},
        {"DVD+RW with a volume", "dvd-rw", image(MediumKind::DvdPlusRw, 300, 300),
         media::kDvdPlusRw, 1, 1, 1, 2295104, 2295104 - 300},
        {"blank DVD+R", "dvd-rw", blank(MediumKind::DvdPlusR), media::kDvdPlusR, 0, 1, 0, 2298496,
         2298496},
        {"blank DVD+R DL", "dvd-rw-dl", blank(MediumKind::DvdPlusRDl), media::kDvdPlusRDl, 0, 1, 0,
         4173824, 4173824},
        {"DVD-RAM", "dvd-rw", blank(MediumKind::DvdRam), media::kDvdRam, 1, 1, 1, 2236704, 2236704},
        {"tray open", "dvd-rw-dl",
         [](emu::EmulatedDrive& d, const auto&) {
             d.insert(MediumSource::blank(MediumKind::CdR));
             d.openTray();
         },
         0, 0, 0, 0, 0, 0},
        // Older drives: no GET CONFIGURATION; the second one reads no ATIP either.
        {"legacy drive, CD-RW by its ATIP", "legacy-cd-rw", blank(MediumKind::CdRw), media::kCdRw,
         1, 1, 0, kCdTotal, kCdFree},
        {"legacy drive, CD-R by its ATIP", "legacy-cd-rw", blank(MediumKind::CdR), media::kCdR, 0,
         1, 0, kCdTotal, kCdFree},
        {"no ATIP, CD-R by disc information", "legacy-cd-r", blank(MediumKind::CdR), media::kCdR, 0,
         1, 0, kCdFree, kCdFree},
        {"no ATIP, CD-RW by its erasable bit", "legacy-cd-r", blank(MediumKind::CdRw), media::kCdRw,
         1, 1, 0, kCdFree, kCdFree},
        {"no ATIP, a pressed disc reads as CD-R", "legacy-cd-r",
         state([] { return MediumState::closedDisc(MediumKind::CdRom, 1000); }), media::kCdR, 0, 0,
         1, 1000, 0},
        {"no ATIP, no disc", "legacy-cd-r", nullptr, 0, 0, 0, 0, 0, 0},
    };
    // Each case gets a new rig, so drives and files do not carry over. The disc is loaded before
    // makeDevice lists the drives.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceRig rig;
        emu::EmulatedDrive& drive = rig.addDrive('E', c.model);
        if (c.load)
            c.load(drive, rig.dir().path());
        auto device = rig.makeDevice();
        ASSERT_EQ(device->selectDeviceByLetter('E'), 1);
        EXPECT_EQ(device->discIs(), c.discIs);
        EXPECT_EQ(device->erasable(), c.erasable);
        EXPECT_EQ(device->writable(), c.writable);
        EXPECT_EQ(device->sessionsOnDisc(), c.sessions);
        EXPECT_EQ(device->getTotalBlocksOnDisc(), c.total);
        EXPECT_EQ(device->getFreeBlocksOnDisc(), c.free);
    }
}

TEST(DiscIdentification, CapabilityCodesOfEachModel) {
    struct ModelCase {
        const char* model;
        const char* codes; // codes 1 to 22, one character each
        int burner;
    };
    const ModelCase cases[] = {
        {"dvd-rw-dl", "1111111100111111110011", 1},    {"dvd-rw", "1111111100111111100011", 1},
        {"cd-rw", "1100000000110000000011", 1},        {"dvd-rom", "1111011100000000000000", 0},
        {"legacy-cd-rw", "1100000000110000000011", 1}, // protection through page 30h
        {"legacy-cd-r", "1100000000100000000000", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        DeviceRig rig;
        rig.addDrive('E', c.model);
        auto device = rig.makeDevice();
        ASSERT_EQ(device->selectDevice(0), 1);
        std::string codes;
        for (int code = 1; code <= 22; ++code)
            codes += static_cast<char>('0' + device->deviceCan(code));
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(device->deviceIsBurner(), c.burner);
        EXPECT_EQ(device->deviceCan(0), 0);
        EXPECT_EQ(device->deviceCan(200), 0);
        // Codes 0 and 200 answer 0, and only the low byte of the code counts.
        EXPECT_EQ(device->deviceCan(256 + 13), device->deviceCan(13)); // low byte only
    }
}

// Requests of 0 ask for the maximum. A request between supported speeds is lowered, so a write at
// 6000 becomes 5540. A request below the slowest supported speed is raised, so 100 becomes 704.
// Maximum write speed follows the disc, so it is 0 for a DVD+R DL that the model cannot write.
TEST(DiscIdentification, SpeedsFollowTheDiscAndSetDeviceSpeed) {
    struct SpeedCase {
        const char* name;
        const char* model;
        MediumKind kind;
        int readRequest, writeRequest;
        int deviceMaxRead, deviceMaxWrite, maxWrite, read, write;
    };
    const SpeedCase cases[] = {
        {"DVD+R at full speed", "dvd-rw-dl", MediumKind::DvdPlusR, 0, 0, 22160, 22160, 22160, 22160,
         22160},
        {"DVD+R slowed down", "dvd-rw-dl", MediumKind::DvdPlusR, 2770, 6000, 22160, 22160, 22160,
         2770, 5540},
        {"CD-R in a DVD recorder", "dvd-rw-dl", MediumKind::CdR, 0, 0, 22160, 22160, 8448, 8448,
         8448},
        {"CD-R below the slowest speed", "cd-rw", MediumKind::CdR, 0, 100, 8448, 8448, 8448, 8448,
         704},
        {"DVD+R DL", "dvd-rw-dl", MediumKind::DvdPlusRDl, 0, 0, 22160, 22160, 11080, 22160, 11080},
        {"DVD+R DL it cannot write", "dvd-rw", MediumKind::DvdPlusRDl, 0, 0, 22160, 22160, 0, 22160,
         0},
        {"older CD recorder", "legacy-cd-rw", MediumKind::CdRw, 0, 0, 5632, 2112, 2112, 5632, 2112},
        {"DVD reader", "dvd-rom", MediumKind::DvdRom, 0, 0, 22160, 0, 0, 22160, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceRig rig;
        emu::EmulatedDrive& drive = rig.addDrive('E', c.model);
        // A DVD-ROM cannot be blank, so that case inserts a closed 100-sector disc.
        if (c.kind == MediumKind::DvdRom)
            drive.insert(MediumState::closedDisc(c.kind, 100));
        else
            drive.insert(MediumSource::blank(c.kind));
        auto device = rig.makeDevice();
        ASSERT_EQ(device->selectDevice(0), 1);
        EXPECT_EQ(device->setDeviceSpeed(c.readRequest, c.writeRequest), 1);
        EXPECT_EQ(device->getDeviceMaxReadSpeed(), c.deviceMaxRead);
        EXPECT_EQ(device->getDeviceMaxWriteSpeed(), c.deviceMaxWrite);
        EXPECT_EQ(device->getMaxWriteSpeed(), c.maxWrite);
        EXPECT_EQ(device->getReadSpeed(), c.read);
        EXPECT_EQ(device->getWriteSpeed(), c.write);
    }
}

// Logging starts after selection, so only commands sent by writable() and erasable() are checked.
// None of them may be READ DISC INFORMATION (0x51).
TEST(DiscIdentification, RewritableDvdsNeedNoDiscInformation) {
    DeviceRig rig;
    emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw");
    drive.insert(MediumSource::blank(MediumKind::DvdPlusRw, true));
    auto device = rig.makeDevice();
    ASSERT_EQ(device->selectDevice(0), 1);
    drive.setCommandLogging(true);
    EXPECT_EQ(device->writable(), 1);
    EXPECT_EQ(device->erasable(), 1);
    for (const auto& command : drive.commandLog())
        EXPECT_NE(command.opcode(), 0x51);
}

// A closed disc answers 0 free blocks without READ TRACK INFORMATION (0x52). The non-empty log
// shows that other commands were sent.
TEST(DiscIdentification, ClosedDiscHasNoFreeSpaceWithoutAskingForTracks) {
    DeviceRig rig;
    emu::EmulatedDrive& drive = rig.addDrive('E', "cd-rw");
    drive.insert(MediumState::closedDisc(MediumKind::CdR, 1000));
    auto device = rig.makeDevice();
    ASSERT_EQ(device->selectDevice(0), 1);
    drive.setCommandLogging(true);
    EXPECT_EQ(device->getFreeBlocksOnDisc(), 0);
    const auto log = drive.commandLog();
    EXPECT_FALSE(log.empty());
    for (const auto& command : log)
        EXPECT_NE(command.opcode(), 0x52);
}

// Tries all 16 × 2 × 2 × 2 = 128 combinations of disc code, test write, multi-session and
// protection. Each must answer 1.
TEST(DiscIdentification, EveryWriteParametersPageIsAccepted) {
    // Every page the engine builds (each disc code, test write, multi-session, protection) is
    // taken by the drive with whatever disc is in it.
    DeviceRig rig;
    emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw-dl");
    drive.insert(MediumSource::blank(MediumKind::DvdPlusR));
    auto device = rig.makeDevice();
    ASSERT_EQ(device->selectDevice(0), 1);
    for (int code = 0; code <= 15; ++code)
        for (int testWrite : {0, 1})
            for (int multiSession : {0, 1})
                for (int burnProof : {0, 1})
                    EXPECT_EQ(device->setWriteParameters(testWrite, burnProof, multiSession,
                                                         static_cast<std::uint8_t>(code)),
                              1)
                        << code << ' ' << testWrite << multiSession << burnProof;
    // An older CD recorder is checked separately with a single combination.
    DeviceRig legacy;
    legacy.addDrive('E', "legacy-cd-rw").insert(MediumSource::blank(MediumKind::CdRw));
    auto old = legacy.makeDevice();
    ASSERT_EQ(old->selectDevice(0), 1);
    EXPECT_EQ(old->setWriteParameters(0, 1, 1, media::kCdRw), 1); // page behind a block descriptor
}

} // namespace
