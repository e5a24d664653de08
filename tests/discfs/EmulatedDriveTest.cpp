// Discs in emulated drives, read through the drive-letter front while other processes write
// them: sessions burnt with WRITE (10) by a forked process, an appended session, trays, blank
// discs, the drive's lock, and drive letters of CD/DVD devices.

#include "VolumeTree.h"

#include "tests/engine/FixtureTree.h"
#include "tests/engine/ProducedImage.h"
#include "tests/engine/TempFolder.h"

#include "discfs/CdromDeviceSource.h"
#include "discfs/DriveVolumes.h"
#include "discfs/EmulatedMediumSource.h"
#include "discfs/ImageFileSource.h"
#include "emulator/Emulator.h"
#include "engine/object/ImageEngine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using discfs::DiscErrorKind;

// What a recorder program in another process does: WRITE (10) of the session from sector
// `start` on, then CLOSE TRACK and CLOSE SESSION. The session lies at the same sector of the
// image file, as produceIntoFile leaves it. Answers 0 when every command succeeded.
int burnSession(const fs::path& driveFolder, const std::string& image, std::uint32_t start,
                std::uint16_t track) {
    // Each call of `run` sends one command to a drive opened on the same folder the test's drive
    // uses, and counts only a GOOD status as success; a command without data goes with
    // Direction::None, one with data with Direction::Out.
    emu::EmulatedDrive drive(driveFolder);
    const auto run = [&](std::vector<std::uint8_t> cdb, std::vector<std::uint8_t> data = {}) {
        emu::ScsiRequest request;
        request.cdb = cdb;
        request.direction = data.empty() ? emu::Direction::None : emu::Direction::Out;
        request.data = data;
        return drive.execute(request).status == emu::status::kGood;
    };
    std::ifstream in(image, std::ios::binary);
    // The session starts at byte start × 2048 of the image file, because produceIntoFile lays it
    // out at its disc sector; for start 1000 reading begins at byte 2,048,000.
    in.seekg(std::streamoff{start} * 2048);
    // Each WRITE (10) carries 32 sectors, 65,536 bytes, and `lba` moves on by 32 per loop.
    constexpr std::size_t chunk = 32 * 2048;
    for (std::uint32_t lba = start; in; lba += chunk / 2048) {
        // The buffer starts as zeros, so a short last read leaves zeros in the rest and still goes
        // out as a full 32-sector write.
        std::vector<std::uint8_t> data(chunk, 0);
        in.read(reinterpret_cast<char*>(data.data()), chunk);
        // A read that starts exactly at the end of the file gets nothing, and no empty write is
        // sent.
        if (in.gcount() == 0)
            break;
        const auto sectors = static_cast<std::uint16_t>(chunk / 2048);
        // The LBA goes big-endian into bytes 2 to 5 and the sector count into byte 8; for lba
        // 0x12345 bytes 2 to 5 are 0x00, 0x01, 0x23, 0x45. A failed write stops the burn with 1.
        if (!run({0x2A, 0, std::uint8_t(lba >> 24), std::uint8_t(lba >> 16), std::uint8_t(lba >> 8),
                  std::uint8_t(lba), 0, 0, std::uint8_t(sectors), 0},
                 std::move(data)))
            return 1;
    }
    // The first 0x5B command closes track `track`, its number big-endian in bytes 4 and 5. Exit
    // codes 1, 2 and 3 tell which step failed.
    if (!run({0x5B, 0, 1, 0, std::uint8_t(track >> 8), std::uint8_t(track), 0, 0, 0, 0}))
        return 2;
    return run({0x5B, 0, 2, 0, 0, 0, 0, 0, 0, 0}) ? 0 : 3;
}

// Runs burnSession in a child process and waits for it.
void burnInAnotherProcess(const fs::path& driveFolder, const std::string& image,
                          std::uint32_t start, std::uint16_t track) {
    // The burn runs in a forked process, so the disc is written by a process other than the one
    // that reads it through the drive letters.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(burnSession(driveFolder, image, start, track));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // A nonzero status is burnSession's 1, 2 or 3.
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the burning process failed";
}

// Gives a file's bytes, or the error text in angle brackets when stat or read fails, so a failed
// comparison shows why.
std::string contentOf(discfs::IsoVolume& volume, const std::string& path) {
    auto entry = volume.stat(path);
    if (!entry)
        return "<" + entry.error().text() + ">";
    // The buffer is sized to the entry's recorded size, and the read starts at offset 0.
    std::string out(entry->size, '\0');
    const auto n =
        volume.read(*entry, 0, {reinterpret_cast<std::uint8_t*>(out.data()), out.size()});
    return n ? out : "<" + n.error().text() + ">";
}

class EmulatedDrives : public ::testing::Test {
protected:
    EmulatedDrives() {
        emu::DriveConfig config;
        config.letter = 'E';
        config.model = "dvd-rw";
        // The emulator sets up drive E of model "dvd-rw" under temp/emulator, and the test keeps
        // that drive's folder. `drive` is opened on the same folder, so inserts and tray moves it
        // makes are what the readers see.
        folder = emu::Emulator(temp.path() / "emulator").addDrive(config).folder;
        drive = std::make_unique<emu::EmulatedDrive>(folder);
        // These two empty folders are the sys and dev roots handed to DriveLetterMap::build by
        // volumes().
        temp.makeFolder("sys");
        temp.makeFolder("dev");
    }

    // Each call builds a fresh letter map and DriveVolumes. Tests call it once and keep the
    // result, because the caching checks compare volumes taken from one DriveVolumes.
    discfs::DriveVolumes volumes() {
        return discfs::DriveVolumes(discfs::DriveLetterMap::build(
            {temp.path() / "sys", temp.path() / "dev"}, temp.path() / "emulator"));
    }

    void insert(const emu::MediumSource& source) {
        drive->insert(source);
        // insert clears the unit attention right after the disc goes in;
        // SectorsNeverWrittenCannotBeRead calls drive->insert directly and skips this step.
        drive->clearUnitAttention();
    }

    // Where the next session starts on the disc in the drive.
    std::uint32_t nextWritable() {
        const auto snapshot = drive->snapshot();
        // The start of the next session is the nextWritable field of the track report the medium
        // gives for a snapshot taken now, measured against that snapshot's contentEnd.
        return snapshot.medium->trackReport(0xFF, snapshot.contentEnd)->nextWritable;
    }

    TempFolder temp;
    fs::path folder;
    // `drive` is held by pointer because it can only be built once the constructor has found the
    // drive's folder.
    std::unique_ptr<emu::EmulatedDrive> drive;
};

TEST_F(EmulatedDrives, SessionsBurntByAnotherProcessAreReadTheNewestFirst) {
    insert(emu::MediumSource::blank(emu::MediumKind::DvdPlusR));
    auto drives = volumes();
    // A blank DVD+R is in the drive but has no session, so it is NotReadable and not NoDisc.
    EXPECT_EQ(drives.volume('E').error().kind, DiscErrorKind::NotReadable) << "a blank disc";

    const std::string oldData = patternBytes(300'000, 1);
    dw::ImageEngine first;
    first.volumeId().set("Backup #1");
    ASSERT_NE(first.insertFileWithName(u"\\", {temp.writeFile("old.bin", oldData), true},
                                       u"old.bin", u"", {}),
              0);
    ASSERT_NE(first.prepare(), 0);
    const std::string firstImage = temp / "first.img";
    produceIntoFile(first, {0, 0}, firstImage);
    // Track 1 is written from sector 0, matching the {0, 0} placement given to produceIntoFile.
    burnInAnotherProcess(folder, firstImage, 0, 1);

    // Asking with a lower-case 'e' reaches the same drive as 'E'; the check below compares the two
    // pointers.
    auto one = drives.volume('e');
    ASSERT_TRUE(one) << one.error().text();
    const std::shared_ptr<discfs::IsoVolume> firstVolume = *one;
    EXPECT_EQ(firstVolume->label(), "Backup #1");
    EXPECT_EQ(firstVolume->sessionStart(), 0u);
    EXPECT_TRUE(contentOf(*firstVolume, "\\old.bin") == oldData);
    const auto oldEntry = firstVolume->stat("\\old.bin");
    ASSERT_TRUE(oldEntry);
    // Asking again while nothing has changed returns the volume already read, the same object.
    EXPECT_EQ(drives.volume('E')->get(), firstVolume.get()) << "the disc was read once";
    // forget drops the cached volume, so the next lookup reads the disc again and makes a new
    // object.
    drives.forget('e');
    const auto again = drives.volume('E');
    ASSERT_TRUE(again) << again.error().text();
    EXPECT_NE(again->get(), firstVolume.get()) << "forgotten: read anew";
    EXPECT_EQ((*again)->label(), "Backup #1");

    // The second session imports the first one's file and adds a new one.
    const std::uint32_t start = nextWritable();
    // Asserting this ensures the second session does not overlap the first session's image.
    ASSERT_GT(start, first.imageSize());
    dw::ImageEngine second;
    second.volumeId().set("Backup #1 and 2");
    dw::FileDescription old;
    old.name = u"old.bin";
    old.size = oldData.size();
    dw::EntrySource imported;
    // The imported file points at the sector where the first session recorded old.bin, so the
    // second session holds only a reference and no copy of the data.
    imported.importedExtent = oldEntry->extents.front().sector;
    ASSERT_NE(second.layout().addFileNode(second.layout().root(), old, imported), nullptr);
    const std::string newData = patternBytes(5000, 2);
    ASSERT_NE(second.createDir(u"\\", u"Added"), 0);
    ASSERT_NE(second.insertFileWithName(u"\\Added", {temp.writeFile("new.txt", newData), true},
                                        u"new.txt", u"", {}),
              0);
    ASSERT_NE(second.prepare(), 0);
    const std::string secondImage = temp / "second.img";
    // The image is built for sector `start` and burnt there as track 2, so its addresses are
    // absolute on the disc.
    produceIntoFile(second, {start, start}, secondImage);
    burnInAnotherProcess(folder, secondImage, start, 2);

    // The volume read before the burn notices the write; reading through it then fails with
    // MediumChanged and does not return old bytes.
    EXPECT_FALSE(firstVolume->isCurrent()) << "the disc was written to";
    std::vector<std::uint8_t> piece(10);
    const auto stale = firstVolume->read(*oldEntry, 0, piece);
    ASSERT_FALSE(stale);
    EXPECT_EQ(stale.error().kind, DiscErrorKind::MediumChanged);

    auto two = drives.volume('E');
    ASSERT_TRUE(two) << two.error().text();
    EXPECT_EQ((*two)->label(), "Backup #1 and 2");
    EXPECT_EQ((*two)->sessionStart(), start);
    const auto tree = discfstest::readVolumeTree(**two);
    ASSERT_EQ(tree.error, "");
    EXPECT_EQ(tree.files.size(), 2u);
    EXPECT_TRUE(tree.files.at("old.bin") == oldData) << "read from the first session";
    EXPECT_TRUE(tree.files.at("Added/new.txt") == newData);

    // The first session is still on the disc, under its own descriptors.
    auto earlier = discfstest::openImage(folder / "medium.img", 0);
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->label(), "Backup #1");
}

TEST(EmulatedMedia, TheLastSessionIsTheLastOneHoldingData) {
    using emu::MediumKind;
    using emu::MediumState;
    using emu::Track;
    struct Case {
        const char* what;
        MediumState medium;
        std::optional<std::uint32_t> start;
    };
    MediumState twoSessions = MediumState::blank(MediumKind::CdR);
    twoSessions.addClosedSession(1000);
    twoSessions.addClosedSession(500);
    MediumState reservedOnly = twoSessions;
    // This track holds no data, so the expected start stays at the second closed session.
    reservedOnly.tracks.push_back(Track{3, 3, 40'000, 2000, 0, false}); // nothing written yet
    MediumState twoTracks = MediumState::blank(MediumKind::DvdPlusR);
    twoTracks.addClosedSession(300);
    // The session holds two tracks; the expected start is its first track at 20,000, not the
    // second at 20,100.
    twoTracks.tracks.push_back(Track{2, 2, 20'000, 0, 100, true});
    twoTracks.tracks.push_back(Track{3, 2, 20'100, 0, 50, false});
    const Case cases[] = {
        {"a blank CD-R", MediumState::blank(MediumKind::CdR), std::nullopt},
        {"one session", MediumState::closedDisc(MediumKind::DvdRom, 500), 0},
        {"two sessions", twoSessions, twoSessions.tracks[1].start},
        {"a reserved track without data", reservedOnly, twoSessions.tracks[1].start},
        {"a session of two tracks", twoTracks, 20'000},
        {"a formatted DVD+RW", MediumState::blank(MediumKind::DvdPlusRw, true), 0},
        {"an unformatted DVD+RW", MediumState::blank(MediumKind::DvdPlusRw, false), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(discfs::lastSessionStartOf(c.medium), c.start) << c.what;
}

TEST_F(EmulatedDrives, SectorsNeverWrittenCannotBeRead) {
    emu::MediumState medium = emu::MediumState::blank(emu::MediumKind::CdR);
    // Two closed sessions of 40 sectors each; the drive's reader sees sectors 0 to 39, then a gap,
    // then the second session.
    medium.addClosedSession(40);
    medium.addClosedSession(40);
    drive->insert(medium, std::nullopt);
    auto source = discfs::EmulatedMediumSource::open(folder);
    ASSERT_TRUE(source) << source.error().text();
    const std::uint32_t second = medium.tracks[1].start;
    EXPECT_EQ((*source)->lastSessionStart(), second);
    // The limit is the end of the second session: its start plus its 40 sectors.
    EXPECT_EQ((*source)->sectorLimit(), second + 40);
    std::vector<std::uint8_t> sector(2048, 0xAA);
    EXPECT_TRUE((*source)->read(39, sector));
    EXPECT_EQ(sector, std::vector<std::uint8_t>(2048, 0))
        << "written sectors never stored read as zeros";
    // Sector 40 lies in the gap between the two sessions, so reading it fails with ReadFailed.
    const auto gap = (*source)->read(40, sector);
    ASSERT_FALSE(gap);
    EXPECT_EQ(gap.error().kind, DiscErrorKind::ReadFailed);
    EXPECT_TRUE((*source)->read(second + 39, sector)) << "the second session's last sector";
    std::vector<std::uint8_t> two(4096);
    // A 4096-byte buffer asks for second + 39 and second + 40; the second of these lies past the
    // limit, so the whole read fails.
    EXPECT_FALSE((*source)->read(second + 39, two)) << "one sector past the disc's end";
}

TEST_F(EmulatedDrives, OnlyAClosedTrayWithADiscIsReadable) {
    auto drives = volumes();
    EXPECT_EQ(drives.volume('E').error().kind, DiscErrorKind::NoDisc) << "an empty drive";
    EXPECT_EQ(drives.volume('F').error().kind, DiscErrorKind::NoDisc) << "no such drive";
    // A character that is not a letter gets the same NoDisc answer as an empty drive.
    EXPECT_EQ(drives.volume('1').error().kind, DiscErrorKind::NoDisc);

    dw::ImageEngine engine;
    engine.volumeId().set("Backup #3");
    ASSERT_NE(
        engine.insertFileWithName(u"\\", {temp.writeFile("a.txt", "a"), true}, u"a.txt", u"", {}),
        0);
    ASSERT_NE(engine.prepare(), 0);
    const std::string image = temp / "pressed.iso";
    produceIntoFile(engine, {0, 0}, image);
    insert(emu::MediumSource::image(image, emu::MediumKind::DvdRom));
    auto loaded = drives.volume('E');
    ASSERT_TRUE(loaded) << loaded.error().text();
    EXPECT_EQ((*loaded)->label(), "Backup #3");
    // The image comes from the engine with its default UDF bridge, so the volume reports "UDF".
    EXPECT_EQ((*loaded)->fileSystemName(), "UDF");

    // Logging commands changes the drive's files, not the disc.
    drive->setCommandLogging(true);
    // With logging on, the cached volume stays current and the same object is returned.
    EXPECT_EQ(drives.volume('E')->get(), loaded->get());

    drive->openTray();
    // Opening the tray makes the volume read earlier no longer current.
    EXPECT_FALSE((*loaded)->isCurrent());
    EXPECT_EQ(drives.volume('E').error().kind, DiscErrorKind::NoDisc) << "the tray is open";
    drive->closeTray();
    ASSERT_TRUE(drives.volume('E'));
    EXPECT_TRUE(drive->remove());
    EXPECT_EQ(drives.volume('E').error().kind, DiscErrorKind::NoDisc);

    insert(emu::MediumSource::blank(emu::MediumKind::DvdPlusRw, true));
    EXPECT_EQ(drives.volume('E').error().kind, DiscErrorKind::NotReadable)
        << "a formatted, empty DVD+RW";
}

// Whether some process waits on a flock of the file with `inode` (a "->" line of /proc/locks).
bool someoneWaitsOnLock(ino_t inode) {
    std::ifstream locks("/proc/locks");
    // The needle matches the inode at the end of the device:inode field of /proc/locks. Only lines
    // with "-> FLOCK", which list blocked waiters, count.
    const std::string needle = ":" + std::to_string(inode) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("-> FLOCK") != std::string::npos && line.find(needle) != std::string::npos)
            return true;
    return false;
}

TEST_F(EmulatedDrives, ReadsWaitWhileTheDriveIsLocked) {
    dw::ImageEngine engine;
    ASSERT_NE(
        engine.insertFileWithName(u"\\", {temp.writeFile("a.txt", "abc"), true}, u"a.txt", u"", {}),
        0);
    ASSERT_NE(engine.prepare(), 0);
    const std::string image = temp / "locked.iso";
    produceIntoFile(engine, {0, 0}, image);
    insert(emu::MediumSource::image(image, emu::MediumKind::DvdRom));
    auto drives = volumes();
    auto volume = drives.volume('E');
    ASSERT_TRUE(volume);
    const auto entry = (*volume)->stat("\\a.txt");
    ASSERT_TRUE(entry);
    struct stat lockFile {};
    // The lock file's inode is what someoneWaitsOnLock looks for in /proc/locks.
    ASSERT_EQ(::stat((folder / "lock").c_str(), &lockFile), 0);

    std::atomic<bool> done{false};
    std::string read;
    std::thread reader;
    emu::DriveFolder writer(folder);
    {
        // The lock is held until the end of this block, and the reader thread starts while it is
        // held.
        const auto lock = writer.lock(); // as a command of the emulated drive holds it
        reader = std::thread([&] {
            std::vector<std::uint8_t> out(3);
            const auto n = (*volume)->read(*entry, 0, out);
            read = n ? std::string(out.begin(), out.end()) : n.error().text();
            done = true;
        });
        // The wait lasts until the reader shows up as a waiter, or finishes, or 20 seconds pass.
        // Finishing while the lock is held means the read did not wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!someoneWaitsOnLock(lockFile.st_ino) && !done &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_FALSE(done) << "the read did not wait for the lock";
    }
    // The lock was released when the block ended, so the blocked read can now finish and the join
    // returns.
    reader.join();
    EXPECT_EQ(read, "abc");
}

TEST(CdromDevices, SomethingThatIsNoDriveIsReportedAsSuch) {
    TempFolder temp;
    // A device path that does not exist gives ReadFailed.
    const auto missing = discfs::CdromDeviceSource::open(temp / "sr9");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, DiscErrorKind::ReadFailed);

    // A device table that names a plain file /dev/sr0.
    const std::string address = "sys/devices/host0/0:0:0:0";
    // These attribute files are written in the layout of a SCSI device under temp/sys, and the
    // symlink below ties them to block device sr0.
    temp.writeFile(address + "/type", "5\n");
    temp.writeFile(address + "/vendor", "VNDR\n");
    temp.writeFile(address + "/model", "DRIVE\n");
    temp.writeFile(address + "/rev", "1.0\n");
    temp.makeFolder("sys/class/block/sr0");
    fs::create_symlink(temp.path() / address, temp.path() / "sys/class/block/sr0/device");
    // /dev/sr0 here is a plain file of 64 zeroed sectors, not a device.
    temp.writeFile("dev/sr0", std::string(64 * 2048, '\0'));
    discfs::DriveVolumes drives(
        discfs::DriveLetterMap::build({temp.path() / "sys", temp.path() / "dev"}, std::nullopt));
    // Building the map from these roots, with no emulator folder, gives the device the letter D.
    ASSERT_NE(drives.map().find('D'), nullptr);
    const auto volume = drives.volume('D');
    ASSERT_FALSE(volume);
    EXPECT_EQ(volume.error().kind, DiscErrorKind::ReadFailed) << volume.error().text();
    EXPECT_NE(volume.error().detail.find("not a CD/DVD drive"), std::string::npos)
        << volume.error().detail;
    drives.forget('D');
    // After forget, the lookup opens the device again and fails the same way, so the error is not
    // only a cached one.
    EXPECT_EQ(drives.volume('D').error().kind, DiscErrorKind::ReadFailed) << "read from the drive";
}

} // namespace
