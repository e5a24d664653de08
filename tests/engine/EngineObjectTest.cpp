/*
 * Tests the engine object and its parts through an EngineRig that has no drive or one emulated
 * drive. It covers argument narrowing, the image settings and which of them survive clearing the
 * layout, the error texts, and the pending error that takeErrorNumber and takeErrorString each
 * hand out once. It also covers the erase thread with its completion callback, session import
 * without a drive, and local times with their UTC offset. The erase callbacks are plain functions
 * that get only two integers, so they reach the test through the file-level pointers observation
 * and observedEngine, which each test sets before it starts an erase.
 */
#include "EngineRig.h"
#include "FixtureTree.h"
#include "TempFolder.h"

#include "engine/api/ArgumentKinds.h"
#include "engine/layout/EntryTime.h"
#include "engine/object/Engine.h"
#include "engine/object/EngineErrorText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using dw::Engine;
using dw::ImageEngine;
using testing_support::EngineRig;
using testing_support::TempFolder;

// Any nonzero value is a true flag, the byte keeps bits 0 to 7 and the word keeps bits 0 to 15. So
// 269 (0x10D) keeps byte 13 and word 269, and 0x10005 keeps 5 for both.
TEST(ArgumentKinds, FlagsBytesAndWordsKeepWhatCounts) {
    struct Case {
        std::int32_t value;
        bool flag;
        std::int32_t byte;
        std::int32_t word;
    } cases[] = {
        {0, false, 0, 0},     {1, true, 1, 1},       {-1, true, 0xFF, 0xFFFF},
        {269, true, 13, 269}, {0x10005, true, 5, 5}, {0x12345678, true, 0x78, 0x5678},
        {256, true, 0, 256},  {65536, true, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dw::api::asFlag(c.value), c.flag) << c.value;
        EXPECT_EQ(dw::api::lowByte(c.value), c.byte) << c.value;
        EXPECT_EQ(dw::api::lowWord(c.value), c.word) << c.value;
    }
}

// Sizes below 2,097,152 (2 MiB), zero and negative ones included, are raised to it, and sizes
// above 655,360,000 are lowered to it. The setter returns the stored value, not the asked one.
TEST(ImageEngine, CacheSizeStaysWithinTheQueue) {
    struct Case {
        std::int32_t asked;
        std::int32_t stored;
    } cases[] = {
        {1, 2'097'152},
        {-5, 2'097'152},
        {2'097'152, 2'097'152},
        {67'108'864, 67'108'864},
        {655'360'000, 655'360'000},
        {700'000'000, 655'360'000},
        {INT32_MAX, 655'360'000},
    };
    ImageEngine image;
    // A fresh image starts at 33,554,432 bytes (32 MiB).
    EXPECT_EQ(image.cacheSize(), 33'554'432);
    for (const auto& c : cases) {
        EXPECT_EQ(image.setCacheSize(c.asked), c.stored) << c.asked;
        EXPECT_EQ(image.cacheSize(), c.stored);
    }
    image.clearLayout(false);
    EXPECT_EQ(image.cacheSize(), 655'360'000) << "clearing the layout keeps the cache size";
}

TEST(ImageEngine, VolumeIdentifierIsCutOnCharacterBoundaries) {
    ImageEngine image;
    char dest[32];
    // Filled with 'x' so that a copy written without its terminator would show in the compared
    // string.
    std::memset(dest, 'x', sizeof dest);
    // The narrow form holds at most 31 bytes and drops a whole character rather than part of one.
    // 29 'v' plus the two-byte ü is 31 bytes and stays, while 30 'v' plus ü would be 32 bytes, so
    // the ü goes.
    struct Case {
        std::string given;
        std::string narrow;
    } cases[] = {
        {"Backup #1", "Backup #1"},
        {std::string(40, 'v'), std::string(31, 'v')},
        {std::string(29, 'v') + "ü", std::string(29, 'v') + "ü"},
        {std::string(30, 'v') + "ü", std::string(30, 'v')},
    };
    for (const auto& c : cases) {
        image.volumeId().set(c.given);
        EXPECT_EQ(image.volumeId().narrow(), c.narrow);
        EXPECT_EQ(std::string(image.volumeId().copyNarrow(dest)), c.narrow);
        EXPECT_EQ(image.volumeId().wide(), base::utf8ToUtf16(c.narrow));
    }
    // 30 units plus a surrogate pair is 32 units, and the result keeps only 30, so the pair is
    // dropped whole instead of leaving its high half.
    image.volumeId().setWide(std::u16string(30, u'w') + u"😀");
    EXPECT_EQ(image.volumeId().wide(), std::u16string(30, u'w')) << "no half surrogate pair";
    image.volumeId().setWide(u"Grüße");
    EXPECT_EQ(image.volumeId().narrow(), "Grüße");
    // Clearing the layout keeps the identifier, as it keeps the cache size, but it resets the boot
    // image.
    image.clearLayout(false);
    EXPECT_EQ(image.volumeId().narrow(), "Grüße") << "the identifier survives clearing";
    image.volumeId().clear();
    EXPECT_EQ(std::string(image.volumeId().copyNarrow(dest)), "");
}

// 2048 bytes and the three floppy sizes are accepted; any other size, a missing path, a folder and
// a FIFO are refused.
TEST(ImageEngine, BootImageAcceptsOnlyTheFourSizes) {
    TempFolder temp;
    struct Case {
        std::string path;
        bool accepted;
    } cases[] = {
        {temp.writeFile("noemul.img", std::string(2048, 'b')), true},
        {temp.makeSparseFile("floppy12.img", 1'228'800), true},
        {temp.makeSparseFile("floppy144.img", 1'474'560), true},
        {temp.makeSparseFile("floppy288.img", 2'949'120), true},
        {temp.writeFile("odd.img", std::string(4096, 'b')), false},
        {temp / "missing.img", false},
        {temp.makeFolder("folder"), false},
        {temp.makeFifo("pipe"), false},
    };
    for (const auto& c : cases) {
        ImageEngine image;
        // A valid image is set first in each round, so a refused path must also clear that setting
        // for bootImagePath to come back empty.
        ASSERT_EQ(image.setBootImage(cases[0].path.c_str()), 1);
        EXPECT_EQ(image.setBootImage(c.path.c_str()), c.accepted ? 1 : 0) << c.path;
        EXPECT_EQ(std::string(image.bootImagePath()), c.accepted ? c.path : "") << c.path;
    }
    ImageEngine image;
    image.setBootImage(cases[0].path.c_str());
    // A null path is refused but, unlike a refused file, keeps the path already set.
    EXPECT_EQ(image.setBootImage(nullptr), 0);
    EXPECT_EQ(std::string(image.bootImagePath()), cases[0].path) << "null leaves the setting";
    image.clearLayout(false);
    EXPECT_EQ(std::string(image.bootImagePath()), "")
        << "clearing the layout clears the boot image";
}

TEST(ImageEngine, DataVerificationIgnoresUnknownModes) {
    ImageEngine image;
    // Only the low byte counts and only modes 0 to 2 are stored; any other mode leaves the earlier
    // one in place. So 258 stores 2 and 257 stores 1, while 3 after 2 and -1 after 1 keep the mode
    // they follow. The setter returns whatever it was given.
    struct Case {
        std::int32_t given;
        std::int32_t stored;
    } cases[] = {{2, 2}, {3, 2}, {258, 2}, {1, 1}, {257, 1}, {-1, 1}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(image.setDataVerification(c.given), c.given);
        EXPECT_EQ(image.dataVerification(), c.stored) << c.given;
    }
}

TEST(EngineErrors, MessagesFollowTheirNumbers) {
    struct Case {
        int number;
        std::string path;
        // A path is quoted only when it is not empty and is cut to 256 characters, as the
        // 300-character case shows. 1032 and 14848 have no text of their own and read as a
        // hardware error with the number in decimal. Error 1 keeps its trailing space.
        std::string text;
    } cases[] = {
        {0, "", "Unknown/No Error!"},
        {1, "", "Data not prepared "},
        {2, "/src/a.txt", "Error opening file \"/src/a.txt\""},
        {2, "", "Error opening file"},
        {3, "/out/x.iso", "Error creating file \"/out/x.iso\""},
        {3, "", "Error creating file"},
        {4, "", "Aborted by user"},
        {5, "\\old\\a.txt", "Damaged entry left out of the imported session \"\\old\\a.txt\""},
        {5, "", "Damaged entry left out of the imported session"},
        {1032, "", "Hardware Error 1032"},
        {14848, "", "Hardware Error 14848"},
        {2, std::string(300, 'p'), "Error opening file \"" + std::string(256, 'p') + "\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dw::engineErrorText(c.number, c.path), c.text) << c.number;
}

TEST(EngineObject, WritingAnUnpreparedLayoutSetsErrorOneOnce) {
    EngineRig rig;
    Engine& engine = rig.engine();
    EXPECT_EQ(engine.image().burn(nullptr, nullptr, 0, nullptr), 0);
    // Each take returns the pending error and clears it, so the next take reads 0, or the no-error
    // text.
    EXPECT_EQ(engine.takeErrorNumber(), 1);
    EXPECT_EQ(engine.takeErrorNumber(), 0);

    // A refused build leaves a file that is already there as it was.
    TempFolder temp;
    const std::string existing = temp.writeFile("x.iso", "kept");
    // Building from an unprepared layout is refused without touching the existing target, as its
    // unchanged text shows.
    EXPECT_EQ(engine.image().buildIsoImage(existing.c_str(), nullptr, nullptr, 0, ""), 0);
    EXPECT_STREQ(engine.takeErrorString(), "Data not prepared ");
    EXPECT_STREQ(engine.takeErrorString(), "Unknown/No Error!");
    EXPECT_EQ(testing_support::fileText(existing), "kept");
    // Burning from a missing image fails with error 2, whose text names the path in quotes.
    EXPECT_EQ(engine.image().burnIsoImage((temp / "none.iso").c_str(), nullptr, 0), 0);
    EXPECT_STREQ(engine.takeErrorString(),
                 ("Error opening file \"" + temp / "none.iso" + "\"").c_str());
}

TEST(EngineObject, TheEngineErrorIsTakenBeforeTheDeviceError) {
    EngineRig rig;
    rig.addDrive('E', "dvd-rw"); // no disc: commands fail with 3A/00
    Engine& engine = rig.engine();
    ASSERT_EQ(engine.device().selectDevice(0), 1);
    // testUnitReady fails on the empty drive and leaves a device error; 14848 is 0x3A00, the 3A/00
    // of the drive comment.
    EXPECT_EQ(engine.device().testUnitReady(), 0);
    engine.image().setEngineError(dw::EngineError::Aborted);
    // The engine error is handed out first and cleared; the device error comes from the next take,
    // and after that nothing is left.
    EXPECT_EQ(engine.takeErrorNumber(), 4);
    EXPECT_STREQ(engine.takeErrorString(), "Hardware Error 14848");
    EXPECT_STREQ(engine.takeErrorString(), "Unknown/No Error!");

    engine.image().setEngineError(dw::EngineError::CannotCreateFile, "/x/y.iso");
    // Taking the string also clears the number, so both takes share one pending engine error.
    EXPECT_STREQ(engine.takeErrorString(), "Error creating file \"/x/y.iso\"");
    EXPECT_EQ(engine.takeErrorNumber(), 0);
}

TEST(EngineObject, AbortWhileIdleChangesNothing) {
    EngineRig rig;
    Engine& engine = rig.engine();
    // abortBurn with no operation running leaves state 0 and sets no error.
    engine.image().abortBurn();
    EXPECT_EQ(engine.state(), 0);
    EXPECT_EQ(engine.takeErrorNumber(), 0);
}

// The erase completion arrives on the erase thread while the erase state is still shown.
struct EraseObservation {
    std::mutex mutex;
    std::condition_variable changed;
    bool called = false;
    int failed = -1;
    int userData = -1;
    int stateDuringCallback = -1;
    std::thread::id thread;
};

// Set by each test before an erase, since the callback gets no context pointer of its own.
EraseObservation* observation = nullptr;
Engine* observedEngine = nullptr;

// Runs on the erase thread. It records its arguments, the engine state while it runs and its
// thread id, then wakes the waiting test while holding the mutex.
void onEraseDone(std::int32_t failed, std::int32_t userData) {
    std::lock_guard lock(observation->mutex);
    observation->called = true;
    observation->failed = failed;
    observation->userData = userData;
    observation->stateDuringCallback = observedEngine->state();
    observation->thread = std::this_thread::get_id();
    observation->changed.notify_all();
}

TEST(EngineObject, EraseWithoutARecorderFailsOnItsOwnThread) {
    EraseObservation seen;
    EngineRig rig;
    Engine& engine = rig.engine();
    observation = &seen;
    observedEngine = &engine;

    // With no drive the erase still starts and returns 1; its failure is reported only through the
    // callback, which the test waits for before joining the thread.
    EXPECT_EQ(engine.image().eraseDisc(true, &onEraseDone), 1);
    {
        std::unique_lock lock(seen.mutex);
        seen.changed.wait(lock, [&] { return seen.called; });
    }
    // waitForThreads joins the erase thread, so the state read afterwards is the one left once the
    // callback has returned.
    engine.image().waitForThreads();
    EXPECT_EQ(seen.failed, 1);
    EXPECT_EQ(seen.userData, 0);
    // 2 is the erase state, still set while the callback runs; it is back to 0 once the thread
    // ends.
    EXPECT_EQ(seen.stateDuringCallback, 2);
    EXPECT_NE(seen.thread, std::this_thread::get_id());
    EXPECT_EQ(engine.state(), 0);

    // A null callback is not called; the erase still ends.
    EXPECT_EQ(engine.image().eraseDisc(false, nullptr), 1);
    engine.image().waitForThreads();
    EXPECT_EQ(engine.state(), 0);
}

// Written by the callback on the erase thread and read only after waitForThreads has joined it.
int eraseFromCallback = -1;

void eraseAgainWhenDone(std::int32_t, std::int32_t) {
    eraseFromCallback = observedEngine->image().eraseDisc(true, nullptr);
}

TEST(EngineObject, EraseAskedFromItsOwnCallbackIsRefused) {
    EngineRig rig;
    Engine& engine = rig.engine();
    observedEngine = &engine;
    // The callback's own eraseDisc returns 0, because the first erase still holds the engine while
    // its callback runs.
    EXPECT_EQ(engine.image().eraseDisc(true, &eraseAgainWhenDone), 1);
    engine.image().waitForThreads();
    EXPECT_EQ(eraseFromCallback, 0);
    EXPECT_EQ(engine.state(), 0);
}

TEST(EngineObject, DestroyingTheEngineJoinsARunningErase) {
    EraseObservation seen;
    EngineRig rig;
    observation = &seen;
    observedEngine = &rig.engine();
    rig.engine().image().eraseDisc(false, &onEraseDone);
    // Destroying the engine joins the erase thread, so the callback has already run. seen is
    // declared before the rig, so it outlives the rig.
    rig.destroyEngine();
    EXPECT_TRUE(seen.called) << "the callback has run before the engine was freed";
}

TEST(EngineObject, ImportWithoutADriveReturnsTheSessionAskedFor) {
    EngineRig rig;
    Engine& engine = rig.engine();
    // Without a drive nothing is read: the session number asked for comes back unchanged, 0
    // included, and no files are added.
    EXPECT_EQ(engine.image().importSession(3, u"\\"), 3);
    EXPECT_EQ(engine.image().importSession(0, u"\\"), 0) << "a disc without sessions";
    EXPECT_EQ(engine.image().fileCount(), 0);
}

TEST(EntryTime, LocalTimeCarriesItsOwnOffset) {
    const char* saved = getenv("TZ");
    const std::string previous = saved ? saved : "";
    // A POSIX rule for UTC+1 in winter and UTC+2 in summer; tzset makes the C library read TZ
    // again.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    // utcOffsetQuarterHours counts the offset in 15-minute steps: 4 for one hour, 8 for two.
    struct Case {
        std::int64_t utc;
        dw::CalendarTime local;
    } cases[] = {
        {1'705'320'000, {2024, 1, 15, 13, 0, 0, 4}}, // 12:00 UTC in winter
        {1'721'044'800, {2024, 7, 15, 14, 0, 0, 8}}, // 12:00 UTC in summer
    };
    for (const auto& c : cases) {
        const dw::CalendarTime t = dw::localCalendarTime(c.utc);
        EXPECT_EQ(t.year, c.local.year);
        EXPECT_EQ(t.month, c.local.month);
        EXPECT_EQ(t.day, c.local.day);
        EXPECT_EQ(t.hour, c.local.hour);
        EXPECT_EQ(t.minute, c.local.minute);
        EXPECT_EQ(t.utcOffsetQuarterHours, c.local.utcOffsetQuarterHours);
    }
    // TZ is put back, or removed, as it was found so that later tests see the same zone.
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
