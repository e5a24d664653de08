// The drive and disc checks over a fake engine: type names and capacity labels, blank and
// writable discs, the drive speed from a speed choice, the text of the pending engine error,
// and the check of the configured recorders.

#include "core/program/RecorderSet.h"
#include "core/program/UiGate.h"
#include "core/testing/CountingBusyPointer.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "discfs/MountId.h"
#include "drives/DiscChecks.h"
#include "drives/DriveErrorText.h"
#include "drives/DriveSpeed.h"
#include "drives/EngineCodes.h"
#include "drives/RecorderCheck.h"
#include "drives/Recorders.h"
#include "drives/testing/FakeEngine.h"

#include <gtest/gtest.h>

namespace {

using drives::FakeDrive;
using drives::FakeEngine;
namespace media = drives::media;

// A fake engine with one drive, E, selected.
class SelectedDrive : public ::testing::Test {
protected:
    SelectedDrive() {
        // `operator[]` creates the drive E entry on the fake, and the drive is then selected. The
        // call log is cleared afterwards, so each test's expected call lists hold only the calls
        // that the code under test makes.
        engine.drives['E'];
        engine.selectDeviceByLetter('E');
        engine.calls.clear();
    }
    // Reaches drive E through `operator[]`, so the entry is created again if a test has removed
    // it.
    FakeDrive& e() { return engine.drives['E']; }

    FakeEngine engine;
};

// Codes 0 and 16 map to empty names. Codes 7, 8 and 9 all read DVD-RW, and codes 13 to 15 repeat
// the CD names of codes 1 to 3. A code below the table, such as -1, gives a null QString.
TEST(DiscTypeName, NamesEveryMediaCode) {
    const char* names[] = {"",         "CD-ROM", "CD-R",   "CD-RW",  "DVD-ROM", "DVD-R",
                           "DVD-RAM",  "DVD-RW", "DVD-RW", "DVD-RW", "DVD+RW",  "DVD+R",
                           "DVD+R DL", "CD-ROM", "CD-R",   "CD-RW",  ""};
    for (int code = 0; code <= 16; ++code)
        EXPECT_EQ(drives::discTypeName(code), QString::fromLatin1(names[code])) << code;
    EXPECT_EQ(drives::discTypeName(-1), QString());
}

using DiscCapacityLabel = SelectedDrive;

// The label follows the byte size, not the media code. A CD-RW of 361,328 blocks (×2048 =
// 739,999,744 bytes) reads " 700MB", while a DVD-R of 361,329 blocks (740,001,792 bytes) already
// reads " 4.7GB". At 2,343,750 blocks (4,800,000,000 bytes) the label is empty. Pressed discs stay
// empty at any size.
TEST_F(DiscCapacityLabel, FollowsTheTotalSizeAndLeavesPressedDiscsBare) {
    struct Case {
        int code;
        int totalBlocks;
        const char* label;
    };
    const Case cases[] = {
        {media::kCdR, 359'999, " 700MB"},
        {media::kCdRw, 361'328, " 700MB"},       // 739,999,744 bytes
        {media::kDvdR, 361'329, " 4.7GB"},       // 740,001,792 bytes
        {media::kDvdPlusR, 2'343'749, " 4.7GB"}, // just below 4,800,000,000 bytes
        {media::kDvdPlusRDl, 2'343'750, ""},     // 4,800,000,000 bytes
        {media::kDvdPlusRDl, 4'173'824, ""},
        {media::kCdRom, 1000, ""},
        {media::kDvdRom, 1000, ""},
        {media::kDdcdRom, 1000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        e().totalBlocks = c.totalBlocks;
        // Cleared per case, so the check below sees only the calls of this case's two label
        // requests.
        engine.calls.clear();
        // With true the label keeps its leading blank, for appending after a type name; with false
        // the same text comes trimmed.
        EXPECT_EQ(drives::discCapacityLabel(engine, c.code, true), QString::fromLatin1(c.label));
        EXPECT_EQ(drives::discCapacityLabel(engine, c.code, false),
                  QString::fromLatin1(c.label).trimmed());
        // Pressed disc codes are answered without asking the engine for sizes.
        if (drives::isReadOnlyDisc(c.code)) {
            EXPECT_TRUE(engine.calls.empty()) << "no engine call for a pressed disc";
        }
    }
}

using IsDiscBlank = SelectedDrive;

// A DVD+RW is blank only with one session and free equal to a non-zero total. Zero sessions means
// unformatted, and 300 used blocks means a volume, so neither is blank. A CD-R with no session is
// blank even though free (359,849) trails total (359,999). A fully free DVD-RAM is still not
// blank, and kNone with zeros is.
TEST_F(IsDiscBlank, AnEmptyFormattedDvdPlusRwIsBlankAsIsADiscWithoutSessions) {
    struct Case {
        int code, sessions, total, free;
        bool blank;
    };
    const Case cases[] = {
        {media::kDvdPlusRw, 1, 2295104, 2295104, true},
        {media::kDvdPlusRw, 1, 2295104, 2294804, false}, // holds a volume
        {media::kDvdPlusRw, 0, 2295104, 2295104, false}, // not formatted
        {media::kDvdPlusRw, 1, 0, 0, false},
        {media::kCdR, 0, 359999, 359849, true},
        {media::kCdR, 1, 359999, 0, false},
        {media::kDvdRam, 1, 2236704, 2236704, false},
        {media::kNone, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.sessions << " " << c.free);
        e().sessions = c.sessions;
        e().totalBlocks = c.total;
        e().freeBlocks = c.free;
        EXPECT_EQ(drives::isDiscBlank(engine, c.code), c.blank);
    }
}

using SelectedDiscHoldsNothing = SelectedDrive;

// The question a burn's end asks: used blocks (total less free) none, or an answer without sense.
TEST_F(SelectedDiscHoldsNothing, WhenNoBlockIsUsed) {
    struct Case {
        int total, free;
        bool nothing;
    };
    // Used blocks are total minus free. 359,844 − 359,843 = 1 counts as holding something. Free
    // above total, 359,844 − 359,849 = −5, falls under "nothing" like zero does.
    const Case cases[] = {
        {359844, 100000, false}, {359844, 359843, false}, {359844, 359844, true}, {0, 0, true},
        {359844, 359849, true},
    };
    for (const Case& c : cases) {
        e().totalBlocks = c.total;
        e().freeBlocks = c.free;
        EXPECT_EQ(drives::selectedDiscHoldsNothing(engine), c.nothing) << c.total << " " << c.free;
    }
}

using IsDiscWritable = SelectedDrive;

// `writable` is 1 first, yet the three pressed codes still give false and make no engine call. For
// the other codes the answer follows the drive's flag.
TEST_F(IsDiscWritable, PressedDiscsNeverAndOthersAsTheEngineSays) {
    e().writable = 1;
    for (int code : {media::kCdRom, media::kDvdRom, media::kDdcdRom})
        EXPECT_FALSE(drives::isDiscWritable(engine, code)) << code;
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_TRUE(drives::isDiscWritable(engine, media::kCdR));
    e().writable = 0;
    EXPECT_FALSE(drives::isDiscWritable(engine, media::kDvdPlusR));
}

// Adds a display locale for the digit grouping in the expected texts and an event pump whose
// passes are counted.
class ApplyDriveSpeed : public SelectedDrive {
protected:
    core::ScopedDisplayLocale locale; // the United States locale: "22,100"
    core::ScriptedEventPump pump;
};

// A DVD medium takes `dvdIndex` and a CD medium takes `cdIndex`; a CD-ROM uses the CD index even
// with a DVD index of 4. Index 0 or a negative index keeps the maximum and makes no second set
// call. Example: High (index 1) on a 16 × 1385 = 22,160 maximum sets 16,620, which is 12 units.
// That reads back as "12x (16,600 KB/s)". Speeds of one unit or less, and zero, give an empty
// text.
TEST_F(ApplyDriveSpeed, SetsTheChosenShareOfTheMaximumAndTellsWhatTheDriveTook) {
    constexpr int kDvd = 1385;
    constexpr int kCd = 176;
    struct Case {
        const char* name;
        int code, dvdIndex, cdIndex;
        int maxSpeed;
        const char* set; // the second SetDeviceSpeed call; "" for none
        const char* text;
    };
    const Case cases[] = {
        {"High on 6x", media::kDvdPlusR, 1, 0, 6 * kDvd, "SetDeviceSpeed 8310 8310",
         "Drive speed set to:  6x (8,300 KB/s)"},
        {"High on 16x", media::kDvdR, 1, 0, 16 * kDvd, "SetDeviceSpeed 16620 16620",
         "Drive speed set to:  12x (16,600 KB/s)"},
        {"Medium on 3x", media::kDvdRam, 2, 0, 3 * kDvd, "SetDeviceSpeed 2770 2770",
         "Drive speed set to:  2x (2,700 KB/s)"},
        {"Medium on 16x", media::kDvdPlusRw, 2, 0, 16 * kDvd, "SetDeviceSpeed 11080 11080",
         "Drive speed set to:  8x (11,000 KB/s)"},
        {"Low on 16x", media::kDvdRwSequential, 3, 0, 16 * kDvd, "SetDeviceSpeed 5540 5540",
         "Drive speed set to:  4x (5,500 KB/s)"},
        {"Low on 3x", media::kDvdPlusRDl, 3, 0, 3 * kDvd, "SetDeviceSpeed 2770 2770",
         "Drive speed set to:  2x (2,700 KB/s)"},
        {"Low on 7x takes one unit", media::kDvdPlusRDl, 3, 0, 7 * kDvd, "SetDeviceSpeed 1385 1385",
         ""},
        {"20x on a 16x DVD drive", media::kDvdPlusR, 4, 0, 16 * kDvd, "SetDeviceSpeed 22160 22160",
         "Drive speed set to:  16x (22,100 KB/s)"},
        {"8x on a 16x DVD drive", media::kDvdPlusR, 10, 0, 16 * kDvd, "SetDeviceSpeed 11080 11080",
         "Drive speed set to:  8x (11,000 KB/s)"},
        {"Max. at 2.4 DVD units", media::kDvdPlusRDl, 0, 5, 3324, "",
         "Drive speed set to:  2.4x (3,300 KB/s)"},
        {"a negative choice is Max.", media::kDvdR, -5, 1, 3324, "",
         "Drive speed set to:  2.4x (3,300 KB/s)"},
        {"Max. a little above 48 CD units", media::kCdR, 1, 0, 48 * kCd + 20, "",
         "Drive speed set to:  48x (8,400 KB/s)"},
        {"Max. 40 kB/s above 24 CD units", media::kCdRw, 0, 0, 24 * kCd + 40, "",
         "Drive speed set to:  24.2x (4,200 KB/s)"},
        {"52x on a 48x CD drive", media::kCdR, 0, 4, 48 * kCd, "SetDeviceSpeed 8448 8448",
         "Drive speed set to:  48x (8,400 KB/s)"},
        {"2x on a CD-RW", media::kCdRw, 0, 29, 48 * kCd, "SetDeviceSpeed 352 352",
         "Drive speed set to:  2x (300 KB/s)"},
        {"a CD-ROM takes the CD unit", media::kCdRom, 4, 3, 32 * kCd, "SetDeviceSpeed 1408 1408",
         "Drive speed set to:  8x (1,400 KB/s)"},
        {"one unit or less says nothing", media::kCdR, 0, 0, kCd, "", ""},
        {"no speed at all", media::kDvdR, 1, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool forWriting : {true, false}) {
            // The other direction's maximum is set to 99 units, so reading the wrong Get*Speed
            // call would change the result.
            e().maxWriteSpeed = forWriting ? c.maxSpeed : 99 * kDvd;
            e().maxReadSpeed = forWriting ? 99 * kDvd : c.maxSpeed;
            engine.calls.clear();
            const int passes = pump.passes();
            EXPECT_EQ(
                drives::applyDriveSpeed(engine, pump, c.code, c.dvdIndex, c.cdIndex, forWriting),
                QString::fromLatin1(c.text));
            const std::string ask = forWriting ? "GetWriteSpeed" : "GetReadSpeed";
            // The engine speed is first reset with `0 0` and the maximum asked. An optional set
            // follows, then a second ask that reads what the drive actually took, which is what
            // the text reports.
            std::vector<std::string> expected{"SetDeviceSpeed 0 0", ask};
            // An empty `set` string marks a case without a second SetDeviceSpeed call.
            if (*c.set != 0)
                expected.push_back(c.set);
            expected.push_back(ask);
            EXPECT_EQ(engine.calls, expected);
            // Each `applyDriveSpeed` call lets pending events through exactly once.
            EXPECT_EQ(pump.passes(), passes + 1) << "events are let through once";
        }
    }
}

// Each call asks GetErrorNumber once and maps the number to a fixed text. Numbers outside the
// table, such as 12288 or 1033, become "Hardware error N".
TEST(DriveErrorText, NamesThePendingErrorByItsNumber) {
    const std::pair<int, const char*> cases[] = {
        {0, "Disc may be damaged/corrupted."},
        {1032, "Drive function failed."},
        {9216, "Invalid field in disc block."},
        {14848, "Disc writing failed."},
        {1, "Data not prepared ."}, // the engine's text keeps its trailing blank
        {2, "Error opening file."},
        {3, "Error creating file."},
        {4, "Aborted by user."},
        {5, "Damaged entry left out of the imported session."},
        {12288, "Hardware error 12288."},
        {1033, "Hardware error 1033."},
    };
    for (const auto& [number, text] : cases) {
        FakeEngine engine;
        // Number 0 is tested by leaving the queue empty. An empty queue reads as 0 here, as the
        // third call of the next test also shows.
        if (number != 0)
            engine.pendingErrors = {number};
        EXPECT_EQ(drives::driveErrorText(engine), QString::fromLatin1(text)) << number;
        EXPECT_EQ(engine.calls, std::vector<std::string>{"GetErrorNumber"});
    }
}

// Each call consumes one queued number in order. Once the queue is empty, the text falls back to
// the damaged-disc message.
TEST(DriveErrorText, TakesExactlyOnePendingError) {
    FakeEngine engine;
    engine.pendingErrors = {4, 14848}; // the engine's own, then the drive's
    EXPECT_EQ(drives::driveErrorText(engine), QStringLiteral("Aborted by user."));
    EXPECT_EQ(drives::driveErrorText(engine), QStringLiteral("Disc writing failed."));
    EXPECT_EQ(drives::driveErrorText(engine), QStringLiteral("Disc may be damaged/corrupted."));
    EXPECT_EQ(engine.calls.size(), 3u);
}

class RecorderCheckTest : public ::testing::Test {
protected:
    RecorderCheckTest() {
        // The outer lambda yields the mount-id lookup that Recorders uses. Letters present on the
        // fake get a synthesized id, and any other letter gets an empty string.
        recorders = std::make_unique<drives::Recorders>(engine, [this] {
            return [this](char letter) {
                return engine.drives.count(letter)
                           ? discfs::synthesizeMountId("VNDR", "Burner", "1", "0:0:0:0")
                           : std::string();
            };
        });
    }

    void addRecorder(char letter, std::set<int> capabilities = {}) {
        // `operator[]` adds the drive if it is missing, then replaces its capability set.
        engine.drives[letter].capabilities = std::move(capabilities);
    }

    bool check(int discType) {
        engine.calls.clear();
        // Clears the call log first, so the engine calls and capability calls that a test checks
        // belong to this check alone.
        return drives::checkDrivesForDiscType(gate, recorderSets, *recorders, prompt, &busy,
                                              discType);
    }

    // Filters the log down to the capability queries, one "DeviceCan N" entry per question asked.
    std::vector<std::string> capabilityCalls() const { return engine.callsOf("DeviceCan"); }

    core::UiGate gate;
    core::RecorderSets recorderSets;
    FakeEngine engine;
    std::unique_ptr<drives::Recorders> recorders;
    core::ScriptedMessagePrompt prompt;
    core::CountingBusyPointer busy;
};

// An empty in-use set fails before the engine is started. No busy pointer is shown and no message
// is raised.
TEST_F(RecorderCheckTest, NoConfiguredDriveFailsAtOnceWithoutTheEngine) {
    addRecorder('E');
    EXPECT_FALSE(check(0));
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(busy.shows, 0);
    EXPECT_TRUE(prompt.requests().empty());
}

TEST_F(RecorderCheckTest, StartsTheEngineAndListsTheRecordersAfresh) {
    addRecorder('E');
    addRecorder('F');
    // Only F is configured, yet the scan below lists both found drives, in letter order.
    recorderSets.inUse = {u'F'};
    EXPECT_TRUE(check(0));
    ASSERT_GE(engine.calls.size(), 2u);
    EXPECT_EQ(engine.calls[0], "InitializeASPI 0 1");
    EXPECT_EQ(engine.calls[1], "SetCacheSize 67108864");
    ASSERT_EQ(recorderSets.scanned.size(), 2);
    EXPECT_TRUE(recorderSets.scanned.begin()->entry().startsWith(QStringLiteral("E: ")));
    EXPECT_TRUE(std::next(recorderSets.scanned.begin())->entry().startsWith(QStringLiteral("F: ")));
    EXPECT_TRUE(capabilityCalls().empty()) << "a CD needs no capability";
    // The busy pointer is shown once and closed again before the check returns.
    EXPECT_EQ(busy.shows, 1);
    EXPECT_EQ(busy.open, 0);

    // When initialization returns 0, the cache size step is skipped.
    engine.initializeResult = 0; // the engine found nothing: no cache size
    check(0);
    EXPECT_TRUE(engine.callsOf("SetCacheSize").empty());
}

TEST_F(RecorderCheckTest, AConfiguredDriveThatIsNotFoundFailsSilently) {
    addRecorder('E', {18});
    // A configured letter that the scan did not find fails the check, including G next to a found
    // E. The lowercase 'e' does not match 'E'. In every one of these cases no capability is asked.
    for (const core::RecorderSet& configured :
         {core::RecorderSet{u'E', u'G'}, core::RecorderSet{u'e'}, core::RecorderSet{u'Z'}}) {
        recorderSets.inUse = configured;
        EXPECT_FALSE(check(2)) << configured.drives().toStdString();
        EXPECT_TRUE(capabilityCalls().empty());
    }
    // With no drive at all the scan list ends empty, and the failure raises no message.
    engine.drives.clear(); // no recorder at all
    recorderSets.inUse = {u'E'};
    EXPECT_FALSE(check(0));
    EXPECT_TRUE(recorderSets.scanned.isEmpty());
    EXPECT_TRUE(prompt.requests().empty());
}

// Disc type 2 asks one capability of each configured drive. Every drive that lacks it is named in
// a single message, "D:E:". Disc type 1 asks six capabilities of each drive and passes when each
// drive has at least one. Disc type 0 asks none.
TEST_F(RecorderCheckTest, DriveThatCannotWriteTheDvdTypeAreNamedInOneMessage) {
    addRecorder('D', {13, 14, 15, 16, 17});
    addRecorder('E', {16});
    recorderSets.inUse = {u'D', u'E'};
    EXPECT_FALSE(check(2));
    EXPECT_EQ(capabilityCalls(), (std::vector<std::string>{"DeviceCan 18", "DeviceCan 18"}));
    ASSERT_EQ(prompt.requests().size(), 1u);
    const core::MessageRequest& message = prompt.requests()[0];
    EXPECT_EQ(message.text, QStringLiteral("Current drive (D:E:) is not capable of recording data "
                                           "to DVD+R DL.\nPlease change device setting or "
                                           "change the disc type."));
    EXPECT_EQ(message.title, QStringLiteral("Error"));
    EXPECT_EQ(message.icon, core::MessageIcon::Exclamation);
    EXPECT_EQ(message.buttons, core::MessageButtons::Ok);
    EXPECT_EQ(engine.selected(), 'E') << "the last drive checked stays selected";

    EXPECT_TRUE(check(1)) << "each writes some kind of DVD";
    EXPECT_EQ(capabilityCalls().size(), 12u) << "all six are asked of each drive";
    EXPECT_TRUE(check(0));
    EXPECT_TRUE(capabilityCalls().empty());

    // With E's capabilities emptied, type 1 fails and the new message names E alone.
    engine.drives['E'].capabilities = {};
    EXPECT_FALSE(check(1));
    ASSERT_EQ(prompt.requests().size(), 2u);
    EXPECT_TRUE(prompt.requests()[1].text.startsWith(
        QStringLiteral("Current drive (E:) is not capable of recording data to DVD 4.7GB.\n")));
}

TEST_F(RecorderCheckTest, WhileAModalDialogIsOpenTheResultComesWithoutTheMessage) {
    addRecorder('E');
    recorderSets.inUse = {u'E'};
    // With a modal dialog open the check still fails for types 1 and 2, but it prompts nothing and
    // leaves no busy pointer open.
    gate.modalDialogOpen = true;
    EXPECT_FALSE(check(1));
    EXPECT_FALSE(check(2));
    EXPECT_TRUE(prompt.requests().empty());
    EXPECT_EQ(busy.open, 0);
}

} // namespace
