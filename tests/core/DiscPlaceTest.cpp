// Places on discs: the text "X:\..." (or "X:/...") read once where it enters, and a source that
// may stand on this machine or on a disc looked at through the disc access.

#include "core/discs/DiscPlace.h"
#include "core/discs/SourcePlace.h"
#include "core/testing/FakeDiscAccess.h"
#include "core/testing/QtPrinters.h"
#include "tests/support/ScopedWorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DiscPlace, RecognisesOnlyTheDriveForms) {
    struct DriveCase {
        const char* path;
        bool isDrive;
        char16_t letter;
        const char* onDisc;
    } cases[] = {
        {"E:", true, u'E', "\\"},
        {"e:\\", true, u'E', "\\"},
        {"E:\\Photos\\a.jpg", true, u'E', "\\Photos\\a.jpg"},
        {"E:/", true, u'E', "\\"},
        {"e:/Photos/a.jpg", true, u'E', "\\Photos\\a.jpg"},
        {"E:\\Photos/a.jpg", true, u'E', "\\Photos\\a.jpg"},
        {"/home/u", false, 0, ""},
        {"E:relative", false, 0, ""},
        {"1:\\x", false, 0, ""},
        {"E", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const auto& c : cases) {
        const auto parsed = core::DiscPlace::parse(QString::fromUtf8(c.path));
        ASSERT_EQ(parsed.has_value(), c.isDrive) << c.path;
        if (parsed) {
            EXPECT_EQ(parsed->letter, QChar(c.letter)) << c.path;
            EXPECT_EQ(parsed->pathOnDisc, QString::fromUtf8(c.onDisc)) << c.path;
        }
    }
    EXPECT_EQ(core::DiscPlace::rootOf(u'E').text(), QStringLiteral("E:\\"));
    EXPECT_EQ(core::DiscPlace::parse(QStringLiteral("e:\\Photos"))->text(),
              QStringLiteral("E:\\Photos"));
}

// A drive letter is an ASCII letter and nothing else: not a letter whose upper case is one
// ("ı" is "I", "ſ" is "S"), not one whose lower case is one (the Kelvin sign is "k"), not a
// fullwidth letter, nor the characters beside "A" to "Z" and "a" to "z".
TEST(DiscPlace, ADriveLetterIsAnAsciiLetter) {
    struct LetterCase {
        char16_t letter;
        bool isDrive;
        char16_t upper;
    } cases[] = {
        {u'A', true, u'A'},    {u'Z', true, u'Z'},    {u'a', true, u'A'},    {u'z', true, u'Z'},
        {u'e', true, u'E'},    {u'K', true, u'K'},    {u'\u0131', false, 0}, {u'\u017F', false, 0},
        {u'\u212A', false, 0}, {u'\u0130', false, 0}, {u'\uFF25', false, 0}, {u'\uFF45', false, 0},
        {u'\uFF3A', false, 0}, {u'0', false, 0},      {u'9', false, 0},      {u'@', false, 0},
        {u'[', false, 0},      {u'`', false, 0},      {u'{', false, 0},      {u'\u00C4', false, 0},
        {u':', false, 0},
    };
    for (const LetterCase& c : cases) {
        const QChar letter(c.letter);
        const auto code = static_cast<int>(c.letter);
        EXPECT_EQ(core::isDriveLetter(letter), c.isDrive) << code;
        const QString text = QString(letter) + QStringLiteral(":\\x.txt");
        const auto parsed = core::DiscPlace::parse(text);
        ASSERT_EQ(parsed.has_value(), c.isDrive) << code;
        if (parsed) {
            EXPECT_EQ(parsed->letter, QChar(c.upper)) << code;
            EXPECT_EQ(parsed->pathOnDisc, QStringLiteral("\\x.txt")) << code;
        } else {
            // Not a drive: never a disc's place, nor a path of this machine.
            EXPECT_FALSE(core::sourcePlaceOf(text)) << code;
        }
        EXPECT_EQ(core::DiscPlace::parse(QString(letter) + u':').has_value(), c.isDrive) << code;
    }
}

// A full path of this machine or a place on a disc; any other text names no place, however the
// working folder would read it.
TEST(SourcePlace, TextBecomesANativePathOrAPlaceOnADiscOrNothing) {
    for (const char* native : {"/home/u/a.txt", "/", "//server/share"}) {
        const auto place = core::sourcePlaceOf(QString::fromUtf8(native));
        ASSERT_TRUE(place && std::holds_alternative<QString>(*place)) << native;
        EXPECT_EQ(core::textOf(*place), QString::fromUtf8(native));
        EXPECT_TRUE(core::isNativePath(QString::fromUtf8(native))) << native;
    }
    for (const char* none : {"relative/a.txt", "a.txt", "./a.txt", "../a.txt", "", " /home/u",
                             "E:relative", "\\\\server\\share\\a.txt", "\\a.txt", "~/a.txt"}) {
        EXPECT_FALSE(core::sourcePlaceOf(QString::fromUtf8(none))) << none;
        EXPECT_FALSE(core::isNativePath(QString::fromUtf8(none))) << none;
    }
    for (const char* text : {"E:\\Photos\\a.jpg", "E:/Photos/a.jpg"}) {
        const auto disc = core::sourcePlaceOf(QString::fromUtf8(text));
        ASSERT_TRUE(disc) << text;
        EXPECT_EQ(*disc,
                  core::SourcePlace(core::DiscPlace{u'E', QStringLiteral("\\Photos\\a.jpg")}));
        EXPECT_EQ(core::textOf(*disc), QStringLiteral("E:\\Photos\\a.jpg"));
    }
}

TEST(SourcePlace, PlacesOnADiscAreAnsweredByTheDiscInTheDrive) {
    core::FakeDiscAccess discs;
    discs.insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
    discs.addEntry(u'E', QStringLiteral("\\Photos"), {true, 0});
    discs.addEntry(u'E', QStringLiteral("\\Photos\\a.jpg"), {false, 123456});
    struct Case {
        const char* text;
        bool exists;
        bool folder;
        std::int64_t size;
    } cases[] = {
        {"E:\\photos\\A.JPG", false, false, 0}, // names are found as they were written
        {"e:\\Photos\\a.jpg", true, false, 123456},
        {"E:\\Photos", true, true, 0},
        {"E:", true, true, 0},
        {"E:\\", true, true, 0},
        {"E:\\Photos\\b.jpg", false, false, 0},
        {"E:/Photos/a.jpg", true, false, 123456},
        {"E:/Photos", true, true, 0},
        {"F:", false, false, 0},
    };
    for (const Case& c : cases) {
        const auto place = core::sourcePlaceOf(QString::fromUtf8(c.text));
        ASSERT_TRUE(place) << c.text;
        const auto found = core::entryAt(*place, discs);
        ASSERT_EQ(found.has_value(), c.exists) << c.text;
        if (found) {
            EXPECT_EQ(found->isFolder, c.folder) << c.text;
            EXPECT_EQ(found->size, c.size) << c.text;
        }
    }
    core::NoDiscAccess none;
    EXPECT_FALSE(core::entryAt(*core::sourcePlaceOf(QStringLiteral("D:\\")), none));
}

TEST(SourcePlace, NativePlacesAreThisMachinesFiles) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("data");
    out.close();
    core::FakeDiscAccess discs; // never asked
    const auto found = core::entryAt(file, discs);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->isFolder);
    EXPECT_EQ(found->size, 4);
    const auto folder = core::entryAt(dir.path(), discs);
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isFolder);
    EXPECT_EQ(folder->size, 0);
    EXPECT_FALSE(core::entryAt(dir.filePath(QStringLiteral("none")), discs));
    EXPECT_FALSE(core::entryAt(QString(), discs));
}

// A native place given text that is no full path answers nothing, whatever stands in the
// working folder under that name.
TEST(SourcePlace, ARelativeNativePlaceNamesNothingOfTheWorkingFolder) {
    QTemporaryDir dir;
    QFile decoy(dir.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
    decoy.write("decoy");
    decoy.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const testsupport::ScopedWorkingFolder working(dir.path());
    core::FakeDiscAccess discs; // never asked
    for (const char* text : {"a.txt", "./a.txt", "sub", "."})
        EXPECT_FALSE(core::entryAt(QString::fromUtf8(text), discs)) << text;
}

} // namespace
