// Burning a layout to the emulated recorder on virtual time: every disc kind with its own steps,
// read back by an independent reader and compared with the sources.

#include "BurnRig.h"

#include "engine/device/MediaCode.h"
#include "tests/support/JolietRecordDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>

namespace {

using emu::MediumKind;
using emu::MediumSource;
using testing_support::BurnRig;
using testing_support::findTool;

// expectSessionHolds extracts with xorriso, so every test of this fixture is skipped when it is
// not found.
class DiscBurn : public ::testing::Test {
protected:
    void SetUp() override {
        if (findTool("xorriso").empty())
            GTEST_SKIP() << "xorriso is not installed; it reads the discs back";
    }
};

// Each case burns the small tree to a fresh blank disc in a new rig. It then checks the start
// address, the engine's disc code and session count after the burn, and the read-back from sector
// 0.
TEST_F(DiscBurn, EveryDiscKindReadsBackAsWritten) {
    struct Case {
        const char* name;
        MediumSource disc;
        int discAfter;
        int sessionsAfter;
    };
    const Case cases[] = {
        {"CD-R", MediumSource::blank(MediumKind::CdR), 2, 1},
        {"CD-RW", MediumSource::blank(MediumKind::CdRw), 3, 1},
        {"DVD-R", MediumSource::blank(MediumKind::DvdR), 5, 1},
        {"DVD-RW", MediumSource::blank(MediumKind::DvdRw), 8, 1},
        {"DVD+R", MediumSource::blank(MediumKind::DvdPlusR), 11, 1},
        {"DVD+R DL", MediumSource::blank(MediumKind::DvdPlusRDl), 12, 1},
        {"DVD+RW", MediumSource::blank(MediumKind::DvdPlusRw, true), 10, 1},
        {"unformatted DVD+RW", MediumSource::blank(MediumKind::DvdPlusRw, false), 10, 1},
        {"DVD-RAM", MediumSource::blank(MediumKind::DvdRam), 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BurnRig rig;
        rig.addDrive('E', "dvd-rw-dl").insert(c.disc);
        dw::Engine& engine = rig.engine();
        ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
        rig.addSmallTree();
        EXPECT_EQ(rig.burn(), 0);
        EXPECT_EQ(engine.image().startAddress(), 0u);
        EXPECT_EQ(engine.device().discIs(), c.discAfter);
        EXPECT_EQ(engine.device().sessionsOnDisc(), c.sessionsAfter);
        rig.expectSessionHolds(0);
    }
}

// A paced drive writes at the speed chosen for its disc: on the virtual clock the burn takes
// the image's bytes over that speed (the drive buffer drains before the session closes), and
// no underrun happens while the engine keeps it fed.
TEST_F(DiscBurn, APacedBurnTakesAsLongAsItsWriteSpeedNeeds) {
    // With pacing on, the drive's writes advance the rig's virtual clock, which makes the measured
    // time deterministic.
    BurnRig rig;
    emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw");
    drive.insert(MediumSource::blank(MediumKind::DvdPlusR));
    drive.setPaced(true);
    dw::Engine& engine = rig.engine();
    ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
    ASSERT_EQ(engine.device().setDeviceSpeed(0, 4 * 1385), 1);
    rig.addSmallTree();
    rig.addFile("", "large.bin", testing_support::patternBytes(3 * 1024 * 1024, 9));
    const auto before = rig.clock().elapsed();
    EXPECT_EQ(rig.burn(), 0);
    const double seconds = std::chrono::duration<double>(rig.clock().elapsed() - before).count();
    // The expected duration is image bytes over 5,540,000 bytes per second. For example, 2000
    // sectors give 4,096,000 / 5,540,000 ≈ 0.74 s, and the burn must land within 1% of that.
    const double ideal = engine.image().imageSize() * 2048.0 / (4 * 1'385'000.0);
    EXPECT_NEAR(seconds, ideal, ideal * 0.01);
    EXPECT_EQ(engine.device().getWriteSpeed(), 4 * 1385);
    EXPECT_EQ(drive.snapshot().state.underruns, 0u);
    rig.expectSessionHolds(0);
}

// A test burn (the recorder only simulates) runs through on every kind that takes one and
// leaves the disc blank.
TEST_F(DiscBurn, ATestBurnRunsThroughAndLeavesTheDiscBlank) {
    // A test write is asked for on each of these kinds. Afterwards the engine must see no session
    // and a writable disc, and the emulated medium must hold no track.
    for (MediumKind kind : {MediumKind::CdR, MediumKind::CdRw, MediumKind::DvdR}) {
        SCOPED_TRACE(emu::kindName(kind));
        BurnRig rig;
        emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw-dl");
        drive.insert(MediumSource::blank(kind));
        dw::Engine& engine = rig.engine();
        ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
        ASSERT_EQ(engine.device().setTestWrite(1), 1);
        rig.addSmallTree();
        EXPECT_EQ(rig.burn(), 0);
        EXPECT_EQ(engine.device().sessionsOnDisc(), 0);
        EXPECT_EQ(engine.device().writable(), 1);
        EXPECT_TRUE(drive.snapshot().medium->tracks.empty());
    }
}

} // namespace

// A second session repeats the first one's tree through the session import and adds its own;
// the new session, read from where it begins, holds both sessions' files. A file record of the
// first session that claims more data than the disc holds (671,088,740 bytes: within the disc's
// capacity, past its session and volume) is left out of the import with the engine's error
// naming it, and the appended disc still reads back whole.
TEST_F(DiscBurn, ASecondSessionHoldsBothSessionsFiles) {
    struct Case {
        const char* name;
        MediumSource disc;
        int sessionsAfter;
        // When true the read-back starts at sector 0; otherwise it starts at the new session's
        // start address.
        bool readFromSectorZero; // the new file system replaces the one at the disc's start
        bool recordPastTheDisc = false;
    };
    const Case cases[] = {
        {"CD-R", MediumSource::blank(MediumKind::CdR), 2, false},
        {"DVD-R", MediumSource::blank(MediumKind::DvdR), 2, false},
        {"DVD+R", MediumSource::blank(MediumKind::DvdPlusR), 2, false},
        {"DVD+RW", MediumSource::blank(MediumKind::DvdPlusRw, true), 1, true},
        {"DVD-RW", MediumSource::blank(MediumKind::DvdRw), 1, true},
        {"CD-R, a record past the disc", MediumSource::blank(MediumKind::CdR), 2, false, true},
        {"DVD+RW, a record past the disc", MediumSource::blank(MediumKind::DvdPlusRw, true), 1,
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BurnRig rig;
        rig.addDrive('E', "dvd-rw-dl").insert(c.disc);
        dw::Engine& engine = rig.engine();
        ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
        rig.addSmallTree("first");
        ASSERT_EQ(rig.burn(), 0);
        // Patches the Joliet record of first/readme.txt in the medium image to claim 671,088,740
        // bytes. The file is then dropped from `expected`, since the import must leave it out.
        if (c.recordPastTheDisc) {
            ASSERT_TRUE(testsupport::setJolietDataLength(rig.mediumImage(), 0,
                                                         {u"first", u"readme.txt"}, 671'088'740));
            rig.expected.erase("first/readme.txt");
        }

        dw::ImageEngine& image = engine.image();
        image.clearLayout(false);
        EXPECT_EQ(image.importSession(0, u"\\"), 1);
        const dw::PendingEngineError error = image.takeEngineError();
        if (c.recordPastTheDisc) {
            EXPECT_EQ(error.error, dw::EngineError::ImportLeftOut);
            EXPECT_EQ(error.path, "\\first\\readme.txt");
            // addSmallTree("first") gives the folders first, first/photos, first/photos/2024 and
            // first/docs plus five files. Leaving out readme.txt leaves 8 entries instead of 9.
            EXPECT_EQ(image.fileCount(), 8) << "4 folders and 4 files of the first session";
        } else {
            EXPECT_EQ(error.error, dw::EngineError::None);
            EXPECT_EQ(image.fileCount(), 9) << "4 folders and 5 files of the first session";
        }
        rig.addSmallTree("second");
        ASSERT_EQ(rig.burn(), 0);
        const std::uint32_t start = image.startAddress();
        // The second session follows the first, so its start address is past 0 on every kind.
        EXPECT_GT(start, 0u);
        EXPECT_EQ(engine.device().sessionsOnDisc(), c.sessionsAfter);
        rig.expectSessionHolds(c.readFromSectorZero ? 0 : start);
    }
}

// A disc that is overwritten in place (one session, read from its start) gets the new session's
// file system at its start: UDF readers, which find it through the anchor at sector 256, see both
// sessions' files as the ISO 9660 readers do.
TEST_F(DiscBurn, AGrownDiscShowsBothSessionsThroughUdf) {
    if (findTool("udfinfo").empty())
        GTEST_SKIP() << "udfinfo is not installed";
    for (MediumKind kind : {MediumKind::DvdPlusRw, MediumKind::DvdRam, MediumKind::DvdRw}) {
        SCOPED_TRACE(std::string(emu::kindName(kind)));
        BurnRig rig;
        rig.addDrive('E', "dvd-rw-dl").insert(MediumSource::blank(kind, true));
        dw::Engine& engine = rig.engine();
        ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
        rig.addSmallTree("first");
        ASSERT_EQ(rig.burn(), 0);
        dw::ImageEngine& image = engine.image();
        image.clearLayout(false);
        ASSERT_EQ(image.importSession(0, u"\\"), 1);
        rig.addSmallTree("second");
        ASSERT_EQ(rig.burn(), 0);
        ASSERT_GT(image.startAddress(), 0u);
        const auto udf = rig.tools.run({"udfinfo", rig.mediumImage()}, rig.temp.path().string());
        EXPECT_EQ(udf.exitCode, 0) << udf.err;
        // Ten files, five from each session. There are nine folders: each prefix and its photos,
        // photos/2024 and docs make 4 × 2 = 8, plus the root.
        EXPECT_NE(udf.out.find("numfiles=10\n"), std::string::npos) << udf.out;
        EXPECT_NE(udf.out.find("numdirs=9\n"), std::string::npos) << udf.out;
        if (!findTool("7z").empty()) { // 7z reads the UDF tree where there is one
            const std::string out = (rig.temp.path() / "udf-extracted").string();
            const auto x =
                rig.tools.run({"7z", "x", "-o" + out, rig.mediumImage()}, rig.temp.path().string());
            EXPECT_EQ(x.exitCode, 0) << x.out;
            // `expected` holds both sessions' files by now, so the 7z tree must match it exactly.
            EXPECT_EQ(testing_support::readExtractedTree(out).files, rig.expected);
        }
        rig.expectSessionHolds(0);
    }
}

// Keeps the drive's logged commands that have `opcode`, in the order they were issued.
std::vector<emu::LoggedCommand> logged(emu::EmulatedDrive& drive, std::uint8_t opcode) {
    std::vector<emu::LoggedCommand> out;
    for (const auto& command : drive.commandLog())
        if (command.opcode() == opcode)
            out.push_back(command);
    return out;
}

// Bytes 2 to 5 of the CDB, read big-endian: 00 00 00 20 gives 32.
std::uint32_t lbaOf(const emu::LoggedCommand& command) {
    return std::uint32_t{command.cdb[2]} << 24 | std::uint32_t{command.cdb[3]} << 16 |
           std::uint32_t{command.cdb[4]} << 8 | command.cdb[5];
}

// CLOSE TRACK/SESSION as (immediate, function, byte 5).
std::vector<std::array<int, 3>> closings(emu::EmulatedDrive& drive) {
    std::vector<std::array<int, 3>> out;
    for (const auto& c : logged(drive, 0x5B))
        out.push_back({c.cdb[1] & 1, c.cdb[2] & 7, c.cdb[5]});
    return out;
}

constexpr std::uint8_t kWrite10 = 0x2A;
constexpr std::uint8_t kFormatUnit = 0x04;

// Each case runs with OPC on, speeds of 2770 and 5540, and the UDF bridge off, then hands the
// command log to its own check.
TEST_F(DiscBurn, TheWriterTakesTheStepsOfEachDiscKind) {
    struct Case {
        const char* name;
        MediumSource disc;
        bool finalize;
        std::function<void(emu::EmulatedDrive&, std::uint32_t imageSize)> check;
    };
    const Case cases[] = {
        {"DVD-R: time stamp, reservation, three closings", MediumSource::blank(MediumKind::DvdR),
         false,
         [](emu::EmulatedDrive& d, std::uint32_t size) {
             // The DVD-R check expects one 0xBF command with byte 7 equal to 0x0F and 22 bytes of
             // data, and one 0x53 command.
             const auto structure = logged(d, 0xBF);
             ASSERT_EQ(structure.size(), 1u);
             EXPECT_EQ(structure[0].cdb[7], 0x0F);
             EXPECT_EQ(structure[0].length, 22u);
             const auto reserve = logged(d, 0x53);
             ASSERT_EQ(reserve.size(), 1u);
             const auto& cdb = reserve[0].cdb;
             // Bytes 5 to 8 of the reservation hold the whole image size, which is 640 sectors in
             // this test.
             EXPECT_EQ(std::uint32_t{cdb[5]} << 24 | cdb[6] << 16 | cdb[7] << 8 | cdb[8], size);
             EXPECT_EQ(logged(d, 0xB6).size(), 1u) << "streaming";
             EXPECT_EQ(closings(d),
                       (std::vector<std::array<int, 3>>{{0, 1, 1}, {0, 1, 2}, {0, 2, 3}}));
         }},
        {"DVD+R finalized", MediumSource::blank(MediumKind::DvdPlusR), true,
         [](emu::EmulatedDrive& d, std::uint32_t) {
             EXPECT_EQ(closings(d), (std::vector<std::array<int, 3>>{{0, 1, 1}, {0, 6, 0}}));
         }},
        {"DVD+R kept open", MediumSource::blank(MediumKind::DvdPlusR), false,
         [](emu::EmulatedDrive& d, std::uint32_t) {
             EXPECT_EQ(closings(d), (std::vector<std::array<int, 3>>{{0, 1, 1}, {0, 2, 0xFF}}));
         }},
        {"DVD+RW: the first chunk at sector 0 first",
         MediumSource::blank(MediumKind::DvdPlusRw, true), false,
         [](emu::EmulatedDrive& d, std::uint32_t) {
             // Both of the first two writes go to LBA 0, and the third goes on at 32, one chunk
             // further.
             const auto writes = logged(d, kWrite10);
             ASSERT_GE(writes.size(), 2u);
             EXPECT_EQ(lbaOf(writes[0]), 0u);
             EXPECT_EQ(lbaOf(writes[1]), 0u);
             EXPECT_EQ(lbaOf(writes[2]), 32u);
             EXPECT_EQ(closings(d), (std::vector<std::array<int, 3>>{{0, 3, 0xFF}}));
         }},
        {"unformatted DVD+RW: formatted when the write is refused",
         MediumSource::blank(MediumKind::DvdPlusRw, false), false,
         [](emu::EmulatedDrive& d, std::uint32_t) {
             const auto log = d.commandLog();
             // The format must follow a write refused with ASC 0x30, and it is searched for only
             // from that write onwards.
             const auto refused = std::find_if(log.begin(), log.end(), [](const auto& c) {
                 return c.opcode() == kWrite10 && c.sense.asc == 0x30;
             });
             ASSERT_NE(refused, log.end());
             const auto format = std::find_if(
                 refused, log.end(), [](const auto& c) { return c.opcode() == kFormatUnit; });
             ASSERT_NE(format, log.end());
             EXPECT_EQ(format->cdb[1], 0x11);
         }},
        {"DVD-RW: quick format before writing", MediumSource::blank(MediumKind::DvdRw), false,
         [](emu::EmulatedDrive& d, std::uint32_t) {
             const auto log = d.commandLog();
             // The first FORMAT UNIT must come before the first WRITE(10) in the log.
             const auto format = std::find_if(
                 log.begin(), log.end(), [](const auto& c) { return c.opcode() == kFormatUnit; });
             const auto write = std::find_if(log.begin(), log.end(),
                                             [](const auto& c) { return c.opcode() == kWrite10; });
             EXPECT_LT(format - log.begin(), write - log.begin());
             EXPECT_EQ(closings(d), (std::vector<std::array<int, 3>>{{0, 1, 1}, {1, 2, 0}}));
         }},
        {"CD-R: no streaming, the session closed in the background",
         MediumSource::blank(MediumKind::CdR), false,
         [](emu::EmulatedDrive& d, std::uint32_t) {
             EXPECT_TRUE(logged(d, 0xB6).empty());
             EXPECT_EQ(closings(d), (std::vector<std::array<int, 3>>{{1, 2, 0}}));
             const auto syncs = logged(d, 0x35);
             ASSERT_FALSE(syncs.empty());
             // The closing must be the only one and must have its immediate bit set. The last 0x35
             // command must carry bit 0x02.
             EXPECT_EQ(syncs.back().cdb[1] & 0x02, 0x02) << "the closing's flush is immediate";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BurnRig rig;
        emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw-dl");
        drive.insert(c.disc);
        dw::Engine& engine = rig.engine();
        ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
        engine.device().setFinalizeDisc(c.finalize);
        engine.device().setPerformOpc(1);
        engine.device().setDeviceSpeed(2770, 5540);
        engine.image().setUdfBridge(false);
        // 20 chunks of data behind the header: the drive buffer is read after the 3rd chunk
        // and then after every 6th.
        rig.addFile("", "data.bin", testing_support::patternBytes(20 * 65536 - 150 * 2048, 4));
        drive.setCommandLogging(true);
        ASSERT_EQ(rig.burn(), 0);
        const std::uint32_t size = static_cast<std::uint32_t>(engine.image().imageSize());
        ASSERT_EQ(size, 20u * 32);
        c.check(drive, size);
        EXPECT_EQ(logged(drive, 0x54).size(), 1u) << "power calibration";
        // One buffer-capacity read comes at the start. With 20 chunks the later reads fall after
        // chunks 3, 9 and 15, because the next one, 21, lies past the end.
        EXPECT_EQ(logged(drive, 0x5C).size(), 4u) << "buffer capacity at the start, 3, 9, 15";
        const auto speeds = logged(drive, 0xBB);
        ASSERT_FALSE(speeds.empty());
        // Bytes 4 and 5 of the first 0xBB command, read big-endian, carry the second value given
        // to setDeviceSpeed.
        EXPECT_EQ(speeds[0].cdb[4] << 8 | speeds[0].cdb[5], 5540) << "the stored write speed";
        EXPECT_EQ(engine.device().getDeviceBufferSize(), 0) << "cleared from the closing on";
        rig.expectSessionHolds(0);
    }
}

TEST_F(DiscBurn, AnImageFileIsWrittenRawFromSectorZero) {
    BurnRig rig;
    emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw-dl");
    drive.insert(MediumSource::blank(MediumKind::DvdPlusR));
    dw::Engine& engine = rig.engine();
    ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
    const std::string content = testing_support::patternBytes(1000 * 2048, 8);
    const std::string iso = rig.temp.writeFile("image.iso", content);
    drive.setCommandLogging(true);
    ASSERT_EQ(rig.burnImageFile(iso), 0);
    // The 1000-sector file is rounded up to 1024 sectors, a whole number of 32-sector chunks. The
    // extra 24 sectors must read back as zeros.
    EXPECT_EQ(engine.image().imageSize(), 1024);
    EXPECT_EQ(engine.image().blocksWritten(), 1024);
    const auto written = drive.readImage(0, 1024);
    // readImage yields bytes, so each char of the source is compared as an unsigned byte.
    EXPECT_TRUE(std::equal(content.begin(), content.end(), written.begin(),
                           [](char a, std::uint8_t b) { return std::uint8_t(a) == b; }));
    EXPECT_TRUE(std::all_of(written.begin() + 1000 * 2048, written.end(), [](std::uint8_t b) {
        return b == 0;
    })) << "the last 24 sectors are zeros";
    const auto writes = logged(drive, kWrite10);
    // 1024 sectors make 32 chunks, with one WRITE(10) per chunk, starting at LBA 0.
    ASSERT_EQ(writes.size(), 32u);
    EXPECT_EQ(lbaOf(writes.front()), 0u);
    EXPECT_EQ(engine.device().sessionsOnDisc(), 1);

    // A missing image file makes burnIsoImage refuse, so no callback comes; the error string names
    // the path.
    EXPECT_EQ(rig.burnImageFile((rig.temp / "missing.iso")), -1);
    EXPECT_STREQ(engine.takeErrorString(),
                 ("Error opening file \"" + rig.temp / "missing.iso" + "\"").c_str());
}

namespace {

// A sequential DVD-RW is quick-formatted before each burn, which would erase the session whose
// files a layout imported: that burn is refused before any drive command and the disc keeps
// what it holds.
TEST_F(DiscBurn, AnImportIntoASequentialDvdMinusRwIsRefusedAndTheDiscKeptIntact) {
    BurnRig rig;
    emu::EmulatedDrive& first = rig.addDrive('E', "dvd-rw-dl");
    emu::EmulatedDrive& second = rig.addDrive('F', "dvd-rw-dl");
    first.insert(MediumSource::blank(MediumKind::DvdR));
    dw::Engine& engine = rig.engine();
    ASSERT_EQ(engine.device().selectDeviceByLetter('E'), 1);
    rig.addSmallTree("first");
    ASSERT_EQ(rig.burn(), 0);
    const auto firstSession = rig.expected;
    // The DVD-R's recorded sector count sizes one closed session on a sequential DVD-RW. Drive F
    // gets that state over E's image file, so it holds the same first session.
    const std::uint32_t sectors = first.snapshot().medium->tracks.at(0).recorded;
    emu::MediumState sequential = emu::MediumState::blank(MediumKind::DvdRw);
    sequential.addClosedSession(sectors);
    second.insert(sequential, std::filesystem::path(rig.mediumImage('E')));
    ASSERT_EQ(engine.device().selectDeviceByLetter('F'), 1);
    ASSERT_EQ(engine.device().discIs(), dw::media::kDvdMinusRwSequential);

    dw::ImageEngine& image = engine.image();
    image.clearLayout(false);
    ASSERT_EQ(image.importSession(0, u"\\"), 1);
    rig.addSmallTree("second");
    second.setCommandLogging(true);
    // The refusal comes from the engine's burn call, which makes rig.burn return -1, and the
    // pending error is NotPrepared.
    EXPECT_EQ(rig.burn(), -1);
    EXPECT_EQ(engine.image().takeEngineError().error, dw::EngineError::NotPrepared);
    EXPECT_TRUE(logged(second, 0x04).empty()) << "no FORMAT UNIT";
    EXPECT_TRUE(logged(second, kWrite10).empty());
    rig.expected = firstSession;
    // The read-back goes through drive F and must show the first session alone, unchanged.
    rig.expectSessionHolds(0, 'F');

    // Without imported entries the disc is simply written anew.
    image.clearLayout(false);
    rig.addSmallTree("fresh");
    EXPECT_EQ(rig.burn(), 0);
}

} // namespace
