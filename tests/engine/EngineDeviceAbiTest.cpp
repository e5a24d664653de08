// The device exports of the engine library, loaded with dlopen as the programs bind it, against
// emulated recorders that DISCWRIGHT_EMULATOR names; discs kept by one process are found by the
// next; the test variables of the library reach it from the environment.

#include "FixtureTree.h"
#include "LoadedEngine.h"
#include "TempFolder.h"
#include "ToolRunner.h"

#include "emulator/Emulator.h"
#include "tests/support/SourceFaultSeam.h"
#include "tests/support/TempDir.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

using emu::MediumKind;
using emu::MediumSource;
using testing_support::LoadedEngine;

// A folder of emulated recorders: E (DVD, with a blank DVD+R), F (CD, with a blank CD-RW),
// G (a DVD reader, empty).
class EmulatedRecorders : public ::testing::Test {
protected:
    // The drives are added before any test loads the library. The listing test expects the library
    // to list devices at load time, so drives added later would not be seen.
    void SetUp() override {
        emu::Emulator emulator(dir_ / "emu");
        add(emulator, 'E', "dvd-rw-dl").insert(MediumSource::blank(MediumKind::DvdPlusR));
        add(emulator, 'F', "cd-rw").insert(MediumSource::blank(MediumKind::CdRw));
        add(emulator, 'G', "dvd-rom");
    }

    // Each LoadedEngine passes these variables to the library: the emulator folder to find drives
    // in, the file for its command log, and virtual time so that waits on a drive pass at once.
    std::map<std::string, std::string> environment() const {
        return {{"DISCWRIGHT_EMULATOR", (dir_ / "emu").string()},
                {"DISCWRIGHT_COMMAND_LOG", (dir_ / "command.log").string()},
                {"DISCWRIGHT_TEST_VIRTUAL_TIME", "1"}};
    }

    // Opens the drive-<letter> folder that add created, so a test can read or fault the drive the
    // library is using.
    emu::EmulatedDrive drive(char letter) const {
        return emu::EmulatedDrive(dir_ / "emu" / (std::string("drive-") + letter));
    }

    // Root of the emulator folder, command log and images; environment() and drive() build their
    // paths from it.
    testsupport::TempDir dir_;

private:
    // Registers a drive with the given letter and model and returns a handle on its folder, so
    // SetUp can insert a medium in the same statement.
    static emu::EmulatedDrive add(emu::Emulator& emulator, char letter, const char* model) {
        emu::DriveConfig config;
        config.letter = letter;
        config.model = model;
        return emu::EmulatedDrive(emulator.addDrive(config).folder);
    }
};

TEST_F(EmulatedRecorders, ListsAndSelectsThemByIndexAndLetter) {
    LoadedEngine engine(environment());
    auto name = engine.bind<decltype(&do_GetDeviceName)>("do_GetDeviceName");
    auto select = engine.bind<decltype(&do_SelectDevice)>("do_SelectDevice");
    auto selectByLetter =
        engine.bind<decltype(&do_SelectDeviceByLetter)>("do_SelectDeviceByLetter");
    auto initialize = engine.bind<decltype(&do_InitializeASPI)>("do_InitializeASPI");

    // The three drives from SetUp are expected in letter order, since each name is matched against
    // "EFG" by index.
    ASSERT_EQ(engine.ask("do_GetDeviceCount"), 3) << "listed when the library was loaded";
    const std::string letters = "EFG";
    for (int i = 0; i < 3; ++i) {
        // A null name becomes an empty string, so the checks below fail instead of dereferencing
        // null.
        const std::string text = name(i) ? name(i) : "";
        EXPECT_NE(text.find(std::string(",") + letters[i] + ": DWEMU"), std::string::npos) << text;
        EXPECT_EQ(text.back(), ' ');
    }
    EXPECT_EQ(name(3), nullptr);
    EXPECT_EQ(name(256), name(0)) << "the index is a byte";

    ASSERT_EQ(select(1), 1);
    EXPECT_EQ(engine.ask("do_DiscIs"), 3) << "F holds a CD-RW";
    // 0x100 + 'E' has 'E' in its low byte, so an answer of 1 shows that only that byte is
    // compared, like the device index above.
    ASSERT_EQ(selectByLetter(0x100 + 'E'), 1);
    EXPECT_EQ(engine.ask("do_DiscIs"), 11) << "E holds a DVD+R";
    EXPECT_EQ(selectByLetter('f'), 0) << "letters are matched exactly";
    EXPECT_EQ(selectByLetter('Z'), 0);
    EXPECT_EQ(engine.ask("do_DiscIs"), 11) << "a failed selection keeps the selected drive";
    EXPECT_EQ(select(3), 0);

    // Relisting with a first argument of 0 succeeds and finds the same three drives.
    EXPECT_EQ(initialize(0, nullptr, 0, 0), 1);
    EXPECT_EQ(engine.ask("do_GetDeviceCount"), 3);
    EXPECT_EQ(engine.ask("do_DiscIs"), 0) << "no device is selected after a listing";
    EXPECT_EQ(initialize(1, nullptr, 0, 0), 0) << "there is no ASPI layer to load";
    // The failed ASPI request leaves no drives listed, not the earlier three.
    EXPECT_EQ(engine.ask("do_GetDeviceCount"), 0);
}

TEST_F(EmulatedRecorders, AnswerForTheirDiscsAndCapabilities) {
    LoadedEngine engine(environment());
    auto selectByLetter =
        engine.bind<decltype(&do_SelectDeviceByLetter)>("do_SelectDeviceByLetter");
    auto can = engine.bind<decltype(&do_DeviceCan)>("do_DeviceCan");
    // Expected answers while one drive is selected: disc and medium queries first, then the
    // capability codes, then the five speed queries in the order checked below.
    struct Case {
        char letter;
        int discIs, erasable, writable, sessions, total, free, burner, ready;
        const char* codes; // do_DeviceCan 1 to 22, one character each
        int deviceMaxRead, deviceMaxWrite, maxWrite, read, write;
    };
    // G is an empty reader. Its disc, block and write-speed answers are all 0, while its read
    // speeds match E's.
    const Case cases[] = {
        {'E', 11, 0, 1, 0, 2298496, 2298496, 1, 1, "1111111100111111110011", 22160, 22160, 22160,
         22160, 22160},
        {'F', 3, 1, 1, 0, 359999, 359849, 1, 1, "1100000000110000000011", 8448, 8448, 8448, 8448,
         8448},
        {'G', 0, 0, 0, 0, 0, 0, 0, 0, "1111011100000000000000", 22160, 0, 0, 22160, 0},
    };
    for (const auto& c : cases) {
        // The same checks run for each row, so each failure is tagged with the drive letter.
        SCOPED_TRACE(c.letter);
        ASSERT_EQ(selectByLetter(c.letter), 1);
        EXPECT_EQ(engine.ask("do_DiscIs"), c.discIs);
        EXPECT_EQ(engine.ask("do_Erasable"), c.erasable);
        EXPECT_EQ(engine.ask("do_Writable"), c.writable);
        EXPECT_EQ(engine.ask("do_SessionsOnDisc"), c.sessions);
        EXPECT_EQ(engine.ask("do_GetTotalBlocksOnDisc"), c.total);
        EXPECT_EQ(engine.ask("do_GetFreeBlocksOnDisc"), c.free);
        EXPECT_EQ(engine.ask("do_DeviceIsBurner"), c.burner);
        EXPECT_EQ(engine.ask("do_TestUnitReady"), c.ready);
        std::string codes;
        // Here can answers 0 or 1, so '0' + can(code) gives one digit per code. Any other answer
        // shows as a different character and fails the comparison.
        for (int code = 1; code <= 22; ++code)
            codes += static_cast<char>('0' + can(code));
        EXPECT_EQ(codes, c.codes);
        // 269 is 256 + 13, so this expects the code to be taken as a byte, the same way as the
        // device index.
        EXPECT_EQ(can(269), can(13));
        EXPECT_EQ(engine.ask("do_GetDeviceMaxReadSpeed"), c.deviceMaxRead);
        EXPECT_EQ(engine.ask("do_GetDeviceMaxWriteSpeed"), c.deviceMaxWrite);
        EXPECT_EQ(engine.ask("do_GetMaxWriteSpeed"), c.maxWrite);
        EXPECT_EQ(engine.ask("do_GetReadSpeed"), c.read);
        EXPECT_EQ(engine.ask("do_GetWriteSpeed"), c.write);
        EXPECT_EQ(engine.ask("do_GetDeviceBufferSize"), 0) << "read only during a burn";
        EXPECT_EQ(engine.ask("do_GetDeviceBufferPosition"), 0);
    }
}

TEST_F(EmulatedRecorders, DriveControlMovesTheTrayLockAndSpeeds) {
    LoadedEngine engine(environment());
    auto selectByLetter =
        engine.bind<decltype(&do_SelectDeviceByLetter)>("do_SelectDeviceByLetter");
    auto setSpeed = engine.bind<decltype(&do_SetDeviceSpeed)>("do_SetDeviceSpeed");
    ASSERT_EQ(selectByLetter('E'), 1);

    EXPECT_EQ(engine.ask("do_LockMedium"), 1);
    EXPECT_TRUE(drive('E').snapshot().state.locked);
    EXPECT_EQ(engine.ask("do_UnlockMedium"), 1);
    EXPECT_FALSE(drive('E').snapshot().state.locked);
    EXPECT_EQ(engine.ask("do_LockMedium"), 1);
    EXPECT_EQ(engine.ask("do_EjectMedium"), 1) << "the eject allows removal first";
    // With the tray open, the drive is not ready and reports no disc until do_LoadMedium closes it
    // again.
    EXPECT_EQ(engine.ask("do_TestUnitReady"), 0);
    EXPECT_EQ(engine.ask("do_DiscIs"), 0);
    EXPECT_EQ(engine.ask("do_UnlockDrive"), 1);
    EXPECT_EQ(engine.ask("do_LoadMedium"), 1);
    EXPECT_EQ(engine.ask("do_DiscIs"), 11);

    // The write argument carries 0x10000 above 5540, and the speed read back is 5540. The test
    // therefore expects only the low 16 bits of that argument to count.
    EXPECT_EQ(setSpeed(2770, 0x10000 + 5540), 1);
    EXPECT_EQ(engine.ask("do_GetReadSpeed"), 2770);
    EXPECT_EQ(engine.ask("do_GetWriteSpeed"), 5540);
    EXPECT_EQ(setSpeed(0, 0), 1);
    EXPECT_EQ(engine.ask("do_GetWriteSpeed"), 22160) << "0 asks for the maximum";

    const std::pair<const char*, const char*> options[] = {
        {"do_SetTestWrite", "do_GetTestWrite"},
        {"do_SetBurnProof", "do_GetBurnProof"},
        {"do_SetPerformOPC", "do_GetPerformOPC"},
        {"do_SetFinalizeDisc", "do_GetFinalizeDisc"},
    };
    // Each setter takes an int32 and is expected to answer the value it kept. -1 is stored as 1
    // and 0 as 0, and the getter agrees after each call.
    for (const auto& [setter, getter] : options) {
        EXPECT_EQ(engine.bind<std::int32_t (*)(std::int32_t)>(setter)(-1), 1) << setter;
        EXPECT_EQ(engine.ask(getter), 1) << getter;
        EXPECT_EQ(engine.bind<std::int32_t (*)(std::int32_t)>(setter)(0), 0) << setter;
        EXPECT_EQ(engine.ask(getter), 0) << getter;
    }
}

// Reading an error is expected to clear it: the text comes back once, then the no-error text and
// number 0 follow.
TEST_F(EmulatedRecorders, ErrorsAreTakenOnceWithTheirMessages) {
    LoadedEngine engine(environment());
    auto selectByLetter =
        engine.bind<decltype(&do_SelectDeviceByLetter)>("do_SelectDeviceByLetter");
    EXPECT_EQ(engine.ask("do_GetErrorNumber"), 0);
    ASSERT_EQ(selectByLetter('G'), 1);
    EXPECT_EQ(engine.ask("do_GetErrorNumber"), 9216) << "a drive without page 30h refuses it";
    // The 9216 has already been read, so the next error comes from the failed TEST UNIT READY on
    // the empty drive and is read here as text.
    EXPECT_EQ(engine.ask("do_TestUnitReady"), 0);
    EXPECT_EQ(engine.text("do_GetErrorString"), "Hardware Error 14848") << "no disc";
    EXPECT_EQ(engine.text("do_GetErrorString"), "Unknown/No Error!");
    EXPECT_EQ(engine.ask("do_GetErrorNumber"), 0);
}

TEST_F(EmulatedRecorders, CommandLogGoesWhereTheEnvironmentSays) {
    LoadedEngine engine(environment());
    auto can = engine.bind<decltype(&do_DeviceCan)>("do_DeviceCan");
    auto selectByLetter =
        engine.bind<decltype(&do_SelectDeviceByLetter)>("do_SelectDeviceByLetter");
    ASSERT_EQ(selectByLetter('F'), 1);
    EXPECT_EQ(can(72), 1);
    EXPECT_EQ(engine.ask("do_TestUnitReady"), 1);
    EXPECT_EQ(can(77), 0) << "the write-address quirk answers 0";
    EXPECT_EQ(can(73), 1);
    // The first can(73) answers 1 and the second 0, so the call changes state that the next call
    // sees.
    EXPECT_EQ(can(73), 0) << "closed already";

    // The log path comes from DISCWRIGHT_COMMAND_LOG. It is read after the calls above, so the
    // TEST UNIT READY they sent should already be in it.
    std::ifstream file(dir_ / "command.log");
    std::stringstream log;
    log << file.rdbuf();
    EXPECT_NE(log.str().find("Discwright 2."), std::string::npos) << "the first line names us";
    EXPECT_NE(log.str().find("TEST UNIT READY        (00)"), std::string::npos) << log.str();
}

// Runs `work` in a child process; its exit code.
int inChildProcess(const std::function<int()>& work) {
    // fork gives the child a copy of this process. _exit ends the child with work's answer without
    // unwinding or exit handlers, so objects inherited from the parent, such as the fixture, are
    // never destroyed in the child.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that did not exit normally, for example one killed by a signal, reports -1, which no
    // test accepts.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The child's return codes 10 to 13 say which step failed, and 0 means every step succeeded.
TEST_F(EmulatedRecorders, DiscsStayAsAnotherProcessLeftThem) {
    const int child = inChildProcess([&] {
        LoadedEngine engine(environment());
        if (engine.bind<decltype(&do_SelectDeviceByLetter)>("do_SelectDeviceByLetter")('F') != 1)
            return 10;
        if (engine.ask("do_LockMedium") != 1)
            return 11;
        if (engine.bind<decltype(&do_SelectDeviceByLetter)>("do_SelectDeviceByLetter")('E') != 1)
            return 12;
        return engine.ask("do_EjectMedium") == 1 ? 0 : 13;
    });
    ASSERT_EQ(child, 0);

    LoadedEngine engine(environment());
    auto selectByLetter =
        engine.bind<decltype(&do_SelectDeviceByLetter)>("do_SelectDeviceByLetter");
    ASSERT_EQ(selectByLetter('E'), 1);
    EXPECT_EQ(engine.ask("do_DiscIs"), 0) << "the tray the other process opened";
    EXPECT_EQ(engine.ask("do_LoadMedium"), 1);
    EXPECT_EQ(engine.ask("do_DiscIs"), 11);
    EXPECT_TRUE(drive('F').snapshot().state.locked) << "the lock the other process set";
}

// Shared between the engine's completion callback and the test thread. failed holds -1 while no
// completion is pending.
struct Done {
    std::mutex mutex;
    std::condition_variable arrived;
    int failed = -1;
} done;

// Completion callback passed to do_EraseDisc, do_Burn and do_BuildISOImage. It stores the first
// argument and wakes any waiter, ignoring the second argument.
void keepFailureFlag(std::int32_t failed, std::int32_t) {
    std::lock_guard lock(done.mutex);
    done.failed = failed;
    done.arrived.notify_all();
}

// The failure flag of the completion callback; then waits until the engine is idle.
int waitForCompletion(const LoadedEngine& engine) {
    std::unique_lock lock(done.mutex);
    done.arrived.wait(lock, [] { return done.failed != -1; });
    // Resetting failed to -1 makes the next wait block until the next completion instead of seeing
    // this one again.
    const int failed = std::exchange(done.failed, -1);
    lock.unlock();
    // The callback can arrive while do_GetState is still non-zero. Polling until 0 means later
    // calls, which a running job refuses, meet an idle engine.
    while (engine.ask("do_GetState") != 0)
        std::this_thread::yield();
    return failed;
}

// The waits of a blank (5 seconds per poll of the drive) pass at once on virtual time.
TEST_F(EmulatedRecorders, VirtualTimeLetsLongWaitsPassAtOnce) {
    drive('F').setImmediateBusyPolls(60); // five minutes of polls on a real clock
    LoadedEngine engine(environment());
    ASSERT_EQ(engine.bind<decltype(&do_SelectDeviceByLetter)>("do_SelectDeviceByLetter")('F'), 1);
    const auto started = std::chrono::steady_clock::now();
    // The erase answers 1 and runs on its own; the outcome comes back through keepFailureFlag.
    ASSERT_EQ(engine.bind<decltype(&do_EraseDisc)>("do_EraseDisc")(-1, &keepFailureFlag), 1);
    EXPECT_EQ(waitForCompletion(engine), 0);
    // Sixty seconds is far below the five minutes of busy polls, so passing shows the waits were
    // not spent on the real clock.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
}

// One process burns a session; the next imports it, appends a second and both are on the disc.
TEST_F(EmulatedRecorders, ADiscBurntByOneProcessIsAppendedByTheNext) {
    if (testing_support::findTool("xorriso").empty())
        GTEST_SKIP() << "xorriso is not installed; it reads the disc back";
    const std::string first = (dir_ / "first.txt").string();
    const std::string second = (dir_ / "second.bin").string();
    std::ofstream(first) << "the first session";
    std::ofstream(second) << testing_support::patternBytes(100'000, 3);
    // Selects E, optionally imports its last session at the root, adds one file, prepares and
    // burns. It answers the completion's failure flag, or -1 when do_Burn refuses to start.
    auto burnOne = [&](const LoadedEngine& engine, const std::string& source, bool import) {
        EXPECT_EQ(engine.bind<decltype(&do_SelectDeviceByLetter)>("do_SelectDeviceByLetter")('E'),
                  1);
        if (import) {
            EXPECT_EQ(engine.bind<decltype(&do_ImportSession)>("do_ImportSession")(0, "\\"), 1);
        }
        EXPECT_NE(engine.bind<decltype(&do_InsertFile)>("do_InsertFile")("\\", source.c_str()), 0);
        engine.bind<decltype(&do_SetUDFBridge)>("do_SetUDFBridge")(0);
        EXPECT_GT(engine.ask("do_Prepare"), 0);
        if (engine.bind<decltype(&do_Burn)>("do_Burn")(&keepFailureFlag, nullptr, 0, nullptr) != 1)
            return -1;
        return waitForCompletion(engine);
    };
    // The first burn runs in a child process, so this process can find that session only through
    // the emulator's files.
    ASSERT_EQ(inChildProcess([&] {
                  LoadedEngine engine(environment());
                  return burnOne(engine, first, false) == 0 ? 0 : 1;
              }),
              0);

    LoadedEngine engine(environment());
    ASSERT_EQ(burnOne(engine, second, true), 0);
    EXPECT_EQ(engine.ask("do_SessionsOnDisc"), 2);

    // The emulator's own view of the medium must also hold two sessions, independent of what the
    // library answers.
    const auto sessions = drive('E').snapshot().medium->sessions();
    ASSERT_EQ(sessions.size(), 2u);
    testing_support::TempFolder out;
    testing_support::ToolRunner tools(out.makeFolder("tools"));
    // xorriso reads the medium image starting at the second session's first sector. Finding both
    // files there shows the imported first file is part of the second session's tree.
    const auto result =
        tools.run({"xorriso", "-load", "sbsector", std::to_string(sessions[1].start), "-indev",
                   (dir_ / "emu" / "drive-E" / "medium.img").string(), "-osirrox", "on", "-extract",
                   "/", out / "disc"},
                  out.path().string());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto tree = testing_support::readExtractedTree(out / "disc");
    ASSERT_EQ(tree.files.size(), 2u) << result.err;
    EXPECT_EQ(tree.files.at("first.txt"), "the first session");
    EXPECT_EQ(tree.files.at("second.bin"), testing_support::patternBytes(100'000, 3));
}

// The bytes of `image` with the times of its volume descriptors (when it was made) cleared.
std::string withoutVolumeTimes(std::string image) {
    // Volume descriptors start at sector 16 and take 2048 bytes each. The loop stops at a sector
    // without the CD001 identifier or at the terminator of type 255, which it leaves untouched.
    for (std::size_t at = 16 * 2048; at + 2048 <= image.size(); at += 2048) {
        const auto type = static_cast<std::uint8_t>(image[at]);
        if (image.compare(at + 1, 5, "CD001") != 0 || type == 255)
            break;
        // At offset 813 a descriptor holds four 17-byte date fields. Zeroing all 68 bytes makes
        // the comparison ignore when each image was made.
        std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(at + 813), 4 * 17, '\0');
    }
    return image;
}

// While a burn runs, nothing changes what it uses: each call that would is refused and changes
// nothing, and the disc ends up holding the image the burn was planned for. (Once, clearing the
// layout freed what the reader read, and another drive took the rest of the image.)
TEST_F(EmulatedRecorders, NothingChangesARunningBurn) {
    auto env = environment();
    env.erase(
        "DISCWRIGHT_TEST_VIRTUAL_TIME"); // the drive's BUSY answers hold the burn in real time
    LoadedEngine engine(env);
    testing_support::TempFolder src;
    src.writeFile("tree/a.txt", "a small file");
    src.writeFile("tree/sub/b.bin", testing_support::patternBytes(300'000, 4));
    const std::string extra = src.writeFile("extra.txt", "not in the burn");
    const std::string tree = src / "tree";
    // The temporary folder's path is ASCII: its UTF-16 form is unit for unit.
    const std::u16string extraWide(extra.begin(), extra.end());
    const std::u16string treeWide(tree.begin(), tree.end());

    auto selectByLetter =
        engine.bind<decltype(&do_SelectDeviceByLetter)>("do_SelectDeviceByLetter");
    auto insertDir = engine.bind<decltype(&do_InsertDir)>("do_InsertDir");
    ASSERT_EQ(selectByLetter('E'), 1);
    engine.bind<decltype(&do_SetUDFBridge)>("do_SetUDFBridge")(0);
    ASSERT_NE(insertDir("\\", tree.c_str(), "*", 1, 0), 0);
    ASSERT_GT(engine.ask("do_Prepare"), 0);
    // The counts are taken after Prepare, and each refused call below must leave them unchanged.
    const int files = engine.ask("do_GetFileCount");
    const int dirs = engine.ask("do_GetDirCount");
    const std::string reference = src / "reference.iso";
    ASSERT_EQ(engine.bind<decltype(&do_BuildISOImage)>("do_BuildISOImage")(
                  reference.c_str(), &keepFailureFlag, nullptr, 0, nullptr),
              1);
    ASSERT_EQ(waitForCompletion(engine), 0);

    // The drive answers BUSY to every write behind the first chunk until the test lets it go.
    emu::FaultRule busy;
    // The fault hits commands with opcode 0x2A from LBA 32 onward. The burn writes its first
    // blocks, then keeps getting BUSY, so it stays running for the checks below.
    busy.opcode = 0x2A;
    busy.firstLba = 32;
    busy.busy = true;
    busy.count = 0; // for ever
    drive('E').addFault(busy);
    ASSERT_EQ(engine.bind<decltype(&do_Burn)>("do_Burn")(&keepFailureFlag, nullptr, 0, nullptr), 1);
    // Spins until 32 blocks are written, so the burn is known to have started and to be held at
    // the fault.
    while (engine.ask("do_GetBlocksWritten") < 32)
        std::this_thread::yield();

    const std::u16string root = u"\\";
    struct Refused {
        const char* name;
        std::function<std::intptr_t()> call;
    };
    // The listed calls touch the layout, session import, device list or selection, and each is
    // expected to answer 0 while the burn runs.
    const Refused refused[] = {
        {"do_ClearAll",
         [&] {
             return engine.ask("do_ClearAll");
         }},
        {"do_ClearAllEx",
         [&] {
             return engine.bind<decltype(&do_ClearAllEx)>("do_ClearAllEx")(1, 0);
         }},
        {"do_CreateDir",
         [&] {
             return engine.bind<decltype(&do_CreateDir)>("do_CreateDir")("\\", "new");
         }},
        {"do_CreateDirW",
         [&] {
             return engine.bind<decltype(&do_CreateDirW)>("do_CreateDirW")(root.c_str(), u"new");
         }},
        {"do_InsertFile",
         [&] {
             return engine.bind<decltype(&do_InsertFile)>("do_InsertFile")("\\", extra.c_str());
         }},
        {"do_InsertFileW",
         [&] {
             return engine.bind<decltype(&do_InsertFileW)>("do_InsertFileW")(root.c_str(),
                                                                             extraWide.c_str());
         }},
        {"do_InsertFileWithName",
         [&] {
             return engine.bind<decltype(&do_InsertFileWithName)>("do_InsertFileWithName")(
                 "\\", extra.c_str(), "x.txt", "", 0, 0, 0, 0);
         }},
        {"do_InsertFileWithNameW",
         [&] {
             return engine.bind<decltype(&do_InsertFileWithNameW)>("do_InsertFileWithNameW")(
                 root.c_str(), extraWide.c_str(), u"x.txt", u"", 0, 0, 0, 0);
         }},
        {"do_InsertDir",
         [&] {
             return insertDir("\\", tree.c_str(), "*", 1, 1);
         }},
        {"do_InsertDirW",
         [&] {
             return engine.bind<decltype(&do_InsertDirW)>("do_InsertDirW")(
                 root.c_str(), treeWide.c_str(), u"*", 1, 1);
         }},
        {"do_DeleteLayoutFile",
         [&] {
             return engine.bind<decltype(&do_DeleteLayoutFile)>("do_DeleteLayoutFile")("\\",
                                                                                       "a.txt");
         }},
        {"do_DeleteLayoutFileW",
         [&] {
             return engine.bind<decltype(&do_DeleteLayoutFileW)>("do_DeleteLayoutFileW")(
                 root.c_str(), u"a.txt");
         }},
        {"do_DeleteLayoutDir",
         [&] {
             return engine.bind<decltype(&do_DeleteLayoutDir)>("do_DeleteLayoutDir")("\\sub");
         }},
        {"do_DeleteLayoutDirW",
         [&] {
             return engine.bind<decltype(&do_DeleteLayoutDirW)>("do_DeleteLayoutDirW")(u"\\sub");
         }},
        {"do_Prepare",
         [&] {
             return engine.ask("do_Prepare");
         }},
        {"do_ImportSession",
         [&] {
             return engine.bind<decltype(&do_ImportSession)>("do_ImportSession")(0, "\\");
         }},
        {"do_ImportSessionW",
         [&] {
             return engine.bind<decltype(&do_ImportSessionW)>("do_ImportSessionW")(0, root.c_str());
         }},
        {"do_InitializeASPI",
         [&] {
             return engine.bind<decltype(&do_InitializeASPI)>("do_InitializeASPI")(0, nullptr, 0,
                                                                                   0);
         }},
        {"do_GetDeviceCount",
         [&] {
             return engine.ask("do_GetDeviceCount");
         }},
        {"do_GetDeviceName",
         [&] {
             // The device name is a pointer, cast to an integer so that a refused call's null
             // compares as 0 like the other answers.
             return reinterpret_cast<std::intptr_t>(
                 engine.bind<decltype(&do_GetDeviceName)>("do_GetDeviceName")(0));
         }},
        {"do_SelectDevice",
         [&] {
             return engine.bind<decltype(&do_SelectDevice)>("do_SelectDevice")(1);
         }},
        {"do_SelectDeviceByLetter",
         [&] {
             return selectByLetter('F');
         }},
    };
    // All the calls run in turn against the same running burn, so a change made by any of them
    // would also show in the checks of the calls after it.
    for (const Refused& call : refused) {
        EXPECT_EQ(call.call(), 0) << call.name;
        EXPECT_EQ(engine.ask("do_GetFileCount"), files) << call.name;
        EXPECT_EQ(engine.ask("do_GetDirCount"), dirs) << call.name;
    }
    // What a program polls meanwhile still answers.
    EXPECT_EQ(engine.ask("do_GetErrorNumber"), 0) << "a refusal sets no error";
    // During the burn the state answers 1, unlike the 0 that waitForCompletion waits for.
    EXPECT_EQ(engine.ask("do_GetState"), 1);
    EXPECT_GE(engine.ask("do_GetBlocksWritten"), 32);
    EXPECT_EQ(engine.ask("do_GetWriteSpeed"), 22160);

    // Clearing the faults lets the held writes through, so the burn can finish.
    drive('E').clearFaults();
    ASSERT_EQ(waitForCompletion(engine), 0);
    EXPECT_EQ(engine.ask("do_DiscIs"), 11) << "E is still the selected drive";
    EXPECT_EQ(drive('F').snapshot().medium->tracks.size(), 0u) << "nothing went to F";
    // The reference image was built from the same prepared layout before the burn. Only that many
    // leading bytes of the medium file are compared.
    const std::string expected = testing_support::fileText(reference);
    const std::string disc =
        testing_support::fileText((dir_ / "emu" / "drive-E" / "medium.img").string())
            .substr(0, expected.size());
    ASSERT_EQ(disc.size(), expected.size());
    // The descriptor dates differ between the two builds, so they are cleared on both sides before
    // the images are compared.
    EXPECT_TRUE(withoutVolumeTimes(disc) == withoutVolumeTimes(expected))
        << "the disc holds the image it was planned for";
}

// The file-error callback's calls while an image is built.
struct FileErrors {
    // Filled by onFileError while the image is built and read by the test after completion. engine
    // must be set before the build starts, because the callback asks it for the path.
    std::mutex mutex;
    std::vector<int> errors;
    std::vector<std::string> paths;
    const LoadedEngine* engine = nullptr;
} fileErrors;

// Records the error code and asks the engine for the failing file's path; the second argument is
// ignored.
void onFileError(std::int32_t systemError, std::int32_t) {
    std::lock_guard lock(fileErrors.mutex);
    fileErrors.errors.push_back(systemError);
    fileErrors.paths.push_back(fileErrors.engine->text("do_GetFileError_Path"));
}

TEST(EngineTestVariables, SourceFaultsReachTheFileErrorCallback) {
    if (!testsupport::kSourceFaultSeam)
        GTEST_SKIP() << testsupport::kWithoutSourceFaultSeam;
    testsupport::TempDir dir;
    const std::string closed = (dir / "closed.bin").string();
    const std::string broken = (dir / "broken.bin").string();
    std::ofstream(closed) << std::string(5000, 'c');
    std::ofstream(broken) << std::string(10000, 'b');
    // The variable holds one rule per line: an open rule for closed and a read rule with 4096 for
    // broken. The errors expected below are 13 for the first file and 5 for the second.
    LoadedEngine engine(
        {{"DISCWRIGHT_TEST_SOURCE_FAULTS", "open " + closed + "\nread 4096 " + broken}});
    fileErrors.engine = &engine;
    auto insert = engine.bind<decltype(&do_InsertFile)>("do_InsertFile");
    auto build = engine.bind<decltype(&do_BuildISOImage)>("do_BuildISOImage");
    ASSERT_NE(insert("\\", closed.c_str()), 0);
    ASSERT_NE(insert("\\", broken.c_str()), 0);
    ASSERT_GT(engine.ask("do_Prepare"), 0);

    const std::string log = (dir / "errors.log").string();
    // The build gets the file-error callback, a 7 and a log path. The log is expected to hold one
    // line per error: the code, a tab, then the path.
    ASSERT_EQ(build((dir / "x.iso").c_str(), &keepFailureFlag, &onFileError, 7, log.c_str()), 1);
    {
        // This waits on done directly instead of through waitForCompletion, so failed keeps the
        // completion's value for the check below.
        std::unique_lock lock(done.mutex);
        done.arrived.wait(lock, [] { return done.failed != -1; });
    }
    EXPECT_EQ(done.failed, 0) << "both sources skipped";
    // The errors arrive in the order the files were inserted, closed first, and each path matches
    // its code.
    EXPECT_EQ(fileErrors.errors, (std::vector<int>{13, 5}));
    EXPECT_EQ(fileErrors.paths, (std::vector<std::string>{closed, broken}));
    std::ifstream file(log);
    std::stringstream lines;
    lines << file.rdbuf();
    EXPECT_EQ(lines.str(), "13\t" + closed + "\n5\t" + broken + "\n");
}

} // namespace
