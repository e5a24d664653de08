// The recorder list: device names from mount identifiers, the scan of the drive letters over
// a fake engine, with the engine calls it makes, and the recorder set the scan gives.

#include "drives/RecorderList.h"
#include "discfs/MountId.h"
#include "drives/testing/FakeEngine.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using drives::FakeDrive;
using drives::FakeEngine;

// Each case pairs an entry as the drive list shows it with the recorder fromEntry is expected to
// give. The first character is always the letter, even with no colon after it. The rest, after an
// optional colon, is trimmed into the name. An empty entry gives a default recorder.
TEST(RecorderSet, ADriveListEntryGivesItsLetterAndTrimmedName) {
    const std::pair<QString, core::Recorder> cases[] = {
        {QStringLiteral("E: VNDR BURNER"), {u'E', QStringLiteral("VNDR BURNER")}},
        {QStringLiteral("E:  VNDR BURNER "), {u'E', QStringLiteral("VNDR BURNER")}},
        {QStringLiteral("E"), {u'E'}},
        {QStringLiteral("E:"), {u'E'}},
        {QStringLiteral("Exyz"), {u'E', QStringLiteral("xyz")}}, // only the letter counts
        {QString(), {}},
    };
    // The failing entry is streamed into both expectations, so a failure names its case.
    for (const auto& [entry, expected] : cases) {
        const core::Recorder recorder = core::Recorder::fromEntry(entry);
        EXPECT_EQ(recorder.letter, expected.letter) << entry.toStdString();
        EXPECT_EQ(recorder.name, expected.name) << entry.toStdString();
    }
}

TEST(RecorderSet, KeepsItsOrderAndComparesDrivesByLetter) {
    // The set keeps the order it was built in and keeps duplicates: adding F again makes three
    // entries, not two.
    core::RecorderSet set{{u'F', QStringLiteral("B")}, {u'E', QStringLiteral("A")}};
    set.add(u'F'); // the settings may name a drive twice
    EXPECT_EQ(set.size(), 3);
    // drives() puts a colon after each letter, in order. entries() gives "letter: name", so the
    // second F, added with no name, comes out as "F: " with a trailing blank.
    EXPECT_EQ(set.drives(), QStringLiteral("F:E:F:"));
    EXPECT_EQ(set.entries(), (QStringList{"F: B", "E: A", "F: "}));
    // find returns a pointer to the first recorder with that letter, or null when there is none.
    // The match is case-sensitive, so a lower-case f is not found.
    ASSERT_NE(set.find(u'F'), nullptr);
    EXPECT_EQ(set.find(u'F')->name, QStringLiteral("B")) << "the first one";
    EXPECT_EQ(set.find(u'f'), nullptr) << "letters are compared as they are";

    // sameDrives compares the whole letter sequence, order and count included. The same letters in
    // another order fail, and so does the sequence with one F fewer.
    EXPECT_TRUE(set.sameDrives(core::RecorderSet{u'F', u'E', u'F'}));
    EXPECT_FALSE(set.sameDrives(core::RecorderSet{u'E', u'F', u'F'}));
    EXPECT_FALSE(set.sameDrives(core::RecorderSet{u'F', u'E'}));
    // containsAll only asks whether each letter is present, not how often. So two Es pass against
    // one E, and an empty set is contained in any set.
    EXPECT_TRUE(set.containsAll(core::RecorderSet{u'E', u'E'}));
    EXPECT_TRUE(set.containsAll(core::RecorderSet{}));
    EXPECT_FALSE(set.containsAll(core::RecorderSet{u'E', u'G'}));
    EXPECT_TRUE(core::RecorderSet{}.drives().isEmpty());
}

// The expectations take the text between the first and second "#", drop the CdRom, &Ven_ and
// &Prod_ markers, turn underscores into blanks and upper-case the result. An &Rev_ field is
// dropped. A run of underscores shrinks to fewer blanks: nine become two, which matches three
// halving passes (9, 5, 3, 2).
TEST(DeviceNameFromMountId, TakesTheMiddlePartWithoutMarkersOrRevision) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("\\??\\SCSI#CdRom&Ven_VNDR&Prod_DRIVE_X1&Rev_1.02#4&1a2b&0&000"),
         QStringLiteral("VNDR DRIVE X1")},
        {QStringLiteral("\\??\\IDE#CdRomVNDR_DRIVE_X1______1.02#5&2c&0&0.0.0#{53f5}"),
         QStringLiteral("VNDR DRIVE X1 1.02")}, // no vendor field: the revision stays
        {QStringLiteral("CdRom&Ven_Acme&Prod_Burner&Rev_2.0"),
         QStringLiteral("ACME BURNER")},                                // no "#": used whole
        {QStringLiteral("X#CdRom&Ven_Solo#y"), QStringLiteral("SOLO")}, // one word stays
        {QStringLiteral("X#CdRom&Ven_A____B&Prod_C#y"), QStringLiteral("A B")},
        {QStringLiteral("X#CdRomA_________B#y"), QStringLiteral("A  B")}, // three passes only
    };
    for (const auto& [mountId, name] : cases)
        EXPECT_EQ(drives::deviceNameFromMountId(mountId), name) << mountId.toStdString();
}

// Identifiers built by synthesizeMountId must lose the whole revision, whether it is empty, holds
// blanks or holds an underscore. Padding blanks in the vendor and product are trimmed. The marker
// characters & and # inside a field come out as blanks.
TEST(DeviceNameFromMountId, DropsTheWholeRevisionOfASynthesisedIdentifier) {
    struct Case {
        const char* vendor;
        const char* product;
        const char* revision;
        const char* name;
    };
    const Case cases[] = {
        {"DWEMU   ", "DVD-RW RECORDER ", "1.00", "DWEMU DVD-RW RECORDER"},
        {"VNDR", "Drive X1", "", "VNDR DRIVE X1"},         // an empty revision
        {"VNDR", "Drive X1", "1.0 beta", "VNDR DRIVE X1"}, // a revision with blanks
        {"VNDR", "Drive", "A_B", "VNDR DRIVE"},
        {"A&B", "X#Y", "2", "A B X Y"},
    };
    // The identifier is built as a std::string and converted to a QString before parsing, as the
    // scan receives it.
    for (const Case& c : cases) {
        const std::string id =
            discfs::synthesizeMountId(c.vendor, c.product, c.revision, "0:0:0:0");
        EXPECT_EQ(drives::deviceNameFromMountId(QString::fromStdString(id)),
                  QString::fromLatin1(c.name))
            << id;
    }
}

// A blank at the first position is never a cut point, so " ABC" stays whole, while a trailing
// blank leaves "AB". Text with no blank, and a null string, come back unchanged. The last two
// cases hold a NUL character inside the text.
TEST(DropLastWord, CutsBeforeTheLastBlankFromTheSecondCharacterOn) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("A B C"), QStringLiteral("A B")},
        {QStringLiteral("ABC"), QStringLiteral("ABC")},
        {QStringLiteral(" ABC"), QStringLiteral(" ABC")}, // the first character is not looked at
        {QStringLiteral("AB "), QStringLiteral("AB")},
        {QString(), QString()},
        {QString::fromLatin1("AB CD\0EF GH", 11), QStringLiteral("AB")},
        {QString::fromLatin1("  AB\0 CD", 8), QStringLiteral("AB")}, // cut, then trimmed
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(drives::dropLastWord(text), expected) << text.toStdString();
}

class EnumerateRecordersTest : public ::testing::Test {
protected:
    // scan runs the enumeration over the fixture's fake engine and returns only the entries,
    // "letter: name", of the recorder set it builds.
    QStringList scan() {
        return drives::enumerateRecorders(engine,
                                          [this](char letter) {
                                              // A letter missing from mountIds gets an empty
                                              // identifier, the same as a letter mapped to an
                                              // empty string.
                                              const auto found = mountIds.find(letter);
                                              return found == mountIds.end() ? std::string()
                                                                             : found->second;
                                          })
            .entries();
    }

    // Every drive built here shares the vendor VNDR, so its expected name is "VNDR " followed by
    // the upper-cased product.
    static std::string cdrom(const char* product) {
        return discfs::synthesizeMountId("VNDR", product, "1.0", "0:0:0:0");
    }

    FakeEngine engine;
    std::map<char, std::string> mountIds;
};

// With no identifier for any letter, the fake engine must not be called at all.
TEST_F(EnumerateRecordersTest, NoDrivesGiveNoEntriesAndNoEngineCall) {
    EXPECT_TRUE(scan().isEmpty());
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(EnumerateRecordersTest, ListsTheRecordersTheEngineConfirmsInLetterOrder) {
    mountIds = {{'D', cdrom("Reader")},
                {'E', cdrom("Burner E")},
                {'F', ""}, // no identifier: no engine call
                {'G', cdrom("Burner G")},
                {'H', cdrom("Unknown")},              // not in the engine's table
                {'I', "\\??\\STORAGE#Volume#{0a1b}"}, // not a CD/DVD drive
                {'J', cdrom("Mute")},                 // does not answer
                {'A', cdrom("Floppy")},
                {'B', cdrom("Floppy")}}; // never looked at
    // operator[] adds a drive with default settings, and those defaults answer as a recorder,
    // which is why E and G are listed.
    engine.drives['D'].burner = false;
    engine.drives['E'];
    engine.drives['G'];
    engine.drives['J'].identifies = false;
    engine.drives['A'];

    EXPECT_EQ(scan(), (QStringList{"E: VNDR BURNER E", "G: VNDR BURNER G"}));
    EXPECT_EQ(engine.calls,
              (std::vector<std::string>{"SelectDeviceByLetter D", "DeviceIsBurner",
                                        "SelectDeviceByLetter E", "DeviceIsBurner", "UnlockMedium",
                                        "SelectDeviceByLetter G", "DeviceIsBurner", "UnlockMedium",
                                        "SelectDeviceByLetter H", "SelectDeviceByLetter J"}));
}

// The scan covers C through Z, so a recorder on every letter there gives exactly 24 entries, first
// C and last Z.
TEST_F(EnumerateRecordersTest, TheLettersCToZHoldAtMostTwentyFourRecorders) {
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        mountIds[letter] = cdrom("Burner");
        engine.drives[letter];
    }
    const QStringList entries = scan();
    ASSERT_EQ(entries.size(), 24);
    EXPECT_EQ(entries.front(), QStringLiteral("C: VNDR BURNER"));
    EXPECT_EQ(entries.back(), QStringLiteral("Z: VNDR BURNER"));
}

} // namespace
