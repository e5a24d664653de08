// Discs live in the emulator's folder: what one process writes, the next one reads.

#include "emulator/DriveFolder.h"
#include "emulator/MediumImage.h"
#include "tests/emulator/DriveRig.h"
#include "tests/emulator/ToolProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

using emu::MediumKind;
using emu::MediumSource;
using emutest::DriveRig;
using emutest::runTool;

// The parent's rig and the child's EmulatedDrive share only the drive folder, so every check after
// waitpid proves that the written sectors and the moved write address reached the folder.
TEST(EmulatorPersistence, ADiscWrittenByOneProcessIsReadByTheNext) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::CdR));
    // The fork comes after insert, so the child finds the blank CD-R already in the folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another process with its own view of the same drive.
        emu::EmulatedDrive writer(rig.drive().folder());
        emu::ScsiRequest request;
        // WRITE(10) at address 0 with a transfer length of 4 in byte 8, matching the 4 sectors of
        // data.
        std::vector<std::uint8_t> cdb{0x2A, 0, 0, 0, 0, 0, 0, 0, 4, 0};
        std::vector<std::uint8_t> data(4 * 2048, 0x5A);
        request.cdb = cdb;
        request.direction = emu::Direction::Out;
        // _exit below ends the child without running destructors or the test framework's exit
        // handlers, so the exit code alone carries the result.
        request.data = data;
        ::_exit(writer.execute(request).status == emu::status::kGood ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A signal or a nonzero exit means the child's write was refused or the child crashed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto answer = rig.read(0, 4);
    ASSERT_TRUE(answer.good());
    EXPECT_EQ(answer.data, std::vector<std::uint8_t>(4 * 2048, 0x5A));
    // On the sequential CD-R the next writable address is now 4, so address 0 is refused and 4 is
    // accepted.
    EXPECT_EQ(rig.write(0, 1).sense, emu::sense::kInvalidWriteAddress); // the child moved it on
    EXPECT_TRUE(rig.write(4, 1).good());
}

TEST(EmulatorPersistence, SectorsWrittenElsewhereAreSeenOnARandomAccessDisc) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::DvdRw, true)); // restricted overwrite
    ASSERT_TRUE(rig.read(0, 1).good());                       // this process now has the image open
    // The child writes while the parent already holds the image open, so the parent must see the
    // change rather than a stale copy.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        emu::EmulatedDrive writer(rig.drive().folder());
        emu::ScsiRequest request;
        // Bytes 4 and 5 hold 0x03E8, that is 1000, and byte 8 asks for 16 sectors, the size of
        // data.
        std::vector<std::uint8_t> cdb{0x2A, 0, 0, 0, 0x03, 0xE8, 0, 0, 16, 0}; // sector 1000
        std::vector<std::uint8_t> data(16 * 2048, 0x6B);
        request.cdb = cdb;
        request.direction = emu::Direction::Out;
        request.data = data;
        ::_exit(writer.execute(request).status == emu::status::kGood ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // READ TRACK INFORMATION for track 1 with 48 bytes allocated; the next writable address comes
    // back big-endian in bytes 12 to 15.
    const auto track = rig.in({0x52, 1, 0, 0, 0, 1, 0, 0, 48, 0}, 48);
    ASSERT_TRUE(track.good());
    const std::uint32_t nextWritable =
        (track.data[12] << 24) | (track.data[13] << 16) | (track.data[14] << 8) | track.data[15];
    // 1000 + 16 = 1016 recorded sectors; rounded up to whole packets of 16 that is 64 × 16 = 1024.
    EXPECT_EQ(nextWritable, 1024u); // 1016 sectors, in packets of 16
    EXPECT_EQ(rig.read(1015, 1).data, std::vector<std::uint8_t>(2048, 0x6B));
    // The third argument is the fill byte; on this restricted-overwrite disc a sector below the
    // next writable address can be rewritten.
    ASSERT_TRUE(rig.write(1015, 1, 0).good()); // zeros over the other process's data
    EXPECT_EQ(rig.read(1015, 1).data, std::vector<std::uint8_t>(2048, 0));
}

TEST(EmulatorPersistence, TheToolLoadsAnImageAsAClosedDisc) {
    // The tool is given g: below, so drive letters are matched whatever their case.
    DriveRig rig("dvd-rw-dl", 'G');
    const auto iso = rig.dir() / "disc.iso";
    {
        std::ofstream out(iso, std::ios::binary);
        // 40 whole sectors, each filled with one letter cycling through the alphabet, then 4 stray
        // bytes, so the image rounds up to 41 sectors.
        for (int sector = 0; sector < 40; ++sector)
            out << std::string(2048, static_cast<char>('a' + sector % 26));
        out << "tail"; // not a whole sector: padded with zeros
    }
    const std::string folder = "--folder " + (rig.dir() / "emu").string();
    // runTool works on the same folder, and the rig's drive then sees the disc the tool loaded.
    EXPECT_NE(runTool(folder + " image g: " + iso.string()).find("closed cd-rom"),
              std::string::npos);
    const auto snapshot = rig.drive().snapshot();
    ASSERT_TRUE(snapshot.medium);
    EXPECT_EQ(snapshot.medium->kind, MediumKind::CdRom);
    EXPECT_EQ(snapshot.medium->capacity, 41u);
    // The disc changed under this drive, so the pending unit attention is cleared before the
    // reads.
    rig.drive().clearUnitAttention();
    // Sector 39 starts with 'a' + 13, that is 'n'; sector 40 starts with the 4 bytes of tail, and
    // byte 2052 is the first byte of padding.
    auto a = rig.read(39, 2);
    ASSERT_TRUE(a.good());
    EXPECT_EQ(a.data[0], 'a' + 39 % 26);
    EXPECT_EQ(a.data[2048], 't');
    EXPECT_EQ(a.data[2052], 0);
    // Capacity 41 makes 40 the last readable address.
    EXPECT_EQ(rig.read(41, 1).sense, emu::sense::kLbaOutOfRange);

    const std::string shown = runTool(folder + " show G");
    EXPECT_NE(shown.find("track 1 session 1 start 0 recorded 41 closed"), std::string::npos)
        << shown;
    EXPECT_NE(runTool(folder + " eject G").find("took the disc out"), std::string::npos);
    EXPECT_FALSE(rig.drive().snapshot().medium);
}

TEST(EmulatorPersistence, ZerosOnAFormattedDiscTakeNoSpace) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::DvdPlusRw, true));
    // 200 blocks of 32 zero sectors, addresses 0 to 6399, then one sector of 0x77 at 6400.
    for (std::uint32_t block = 0; block < 200; ++block)
        ASSERT_TRUE(rig.write(block * 32, 32, 0).good());
    ASSERT_TRUE(rig.write(200 * 32, 1, 0x77).good());
    struct stat st {};
    ASSERT_EQ(::stat(rig.drive().folder().c_str(), &st), 0);
    // The first stat only checks the folder exists; this one overwrites st with the image's
    // figures.
    ASSERT_EQ(::stat((rig.drive().folder() / "medium.img").c_str(), &st), 0);
    // 6401 × 2048 = 13109248 bytes long, yet fewer than 64 KiB are allocated.
    EXPECT_EQ(st.st_size, (200 * 32 + 1) * 2048);
    EXPECT_LT(st.st_blocks * 512, 64 * 1024); // holes, but for the last sector
    // contentEnd ends after the last written sector even though most of the written sectors are
    // holes.
    EXPECT_EQ(rig.drive().snapshot().contentEnd, 200u * 32 + 1);
    // Zeros written over data do replace it.
    ASSERT_TRUE(rig.write(200 * 32, 1, 0).good());
    EXPECT_EQ(rig.read(200 * 32, 1).data, std::vector<std::uint8_t>(2048, 0));
}

TEST(EmulatorPersistence, ADamagedStateFileFailsCommandsNotTheProcess) {
    DriveRig rig;
    rig.insert(MediumSource::blank(MediumKind::CdR));
    // Replaces the state file with text that does not parse.
    std::ofstream(rig.drive().folder() / "medium.state") << "rubbish\n";
    emu::DriveFolder other(rig.drive().folder()); // as a writer does, count the change
    {
        const auto lock = other.lock();
        // Raising the generation under the folder lock is how the rig's drive learns the folder
        // changed and reloads the state.
        other.setGeneration(other.generation() + 1);
    }
    // TEST UNIT READY; the failed reload comes back as sense on that command while the test
    // process keeps running.
    const auto a = rig.send({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(a.sense, emu::sense::kInternalTargetFailure);
}

} // namespace
