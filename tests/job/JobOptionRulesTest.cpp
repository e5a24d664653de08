/*
 * Checks the option rules as free functions: how the day box reads a number, how filter texts are
 * cut to 260 bytes without splitting a character, how outside job names are cleaned and cut to 50
 * characters, which typed characters a name refuses, and the filter presets and caption text.
 */
#include "job/JobOptionRules.h"

#include "core/testing/QtPrinters.h"
#include "core/texts/AnsiText.h"

#include <gtest/gtest.h>

namespace job {
namespace {

// Every one of these characters is dropped from a cleaned name and refused as a typed name key, so
// a name made only of dots cleans to empty.
const QString kInvalidChars = QStringLiteral("./\\:*?\"<>|");

// The number is rounded toward minus infinity, so "-7.9" gives -8 while "7.9" gives 7; text with
// no leading digits gives 0, a leading space is skipped and an exponent is not read, so "1e3"
// gives 1.
TEST(JobOptionRules, DayBoxTakesTheLeadingNumberRoundedDown) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"0", 0},  {"45", 45},     {"45x", 45}, {"12a", 12}, {"7.9", 7},
        {"-", 0},  {"", 0},        {"abc", 0},  {"-7", -7},  {"-7.9", -8},
        {".5", 0}, {"9999", 9999}, {" 12", 12}, {"1e3", 1},  {"7.", 7},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(dayBoxValue(QString::fromUtf8(text)), value) << text;
}

TEST(JobOptionRules, FilterTextsAreCutTo260BytesOnACharacterBoundary) {
    const QString ascii(300, u'a');
    EXPECT_EQ(cutFilterText(ascii), QString(260, u'a'));
    EXPECT_EQ(cutFilterText(QString(260, u'b')), QString(260, u'b'));

    // 260 / 3 = 86.67, so 86 euro signs (258 bytes) fit and an 87th would reach 261.
    const QString euros(100, QChar(0x20AC)); // 3 bytes each: 300 bytes
    const QString cut = cutFilterText(euros);
    EXPECT_EQ(cut, QString(86, QChar(0x20AC)));
    EXPECT_LE(core::ansiByteLength(cut), 260);

    // The expected result shows the accented letter takes more than one byte, so with 259 bytes
    // already used it cannot fit, and the cut drops it and the tail after it.
    const QString mixed = QString(259, u'x') + QChar(0x00E9) + QStringLiteral("tail");
    EXPECT_EQ(cutFilterText(mixed), QString(259, u'x'));
}

// Names are trimmed and lose control characters such as tab, newline and DEL besides the invalid
// set, while non-ASCII letters are kept.
TEST(JobOptionRules, JobNamesFromOutsideAreCleanedAndCut) {
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("Weekly"), QStringLiteral("Weekly")},
        {QStringLiteral("  Weekly  "), QStringLiteral("Weekly")},
        {QStringLiteral("a/b\\c:d*e?f\"g<h>i|j.k"), QStringLiteral("abcdefghijk")},
        {QStringLiteral("tab\there\nnew\x7F"), QStringLiteral("tabherenew")},
        {QStringLiteral("Sicherung \u00FCber \u65E5\u672C"),
         QStringLiteral("Sicherung \u00FCber \u65E5\u672C")},
        {QString(60, u'n'), QString(50, u'n')},
        {QStringLiteral("..."), QString()},
    };
    for (const auto& [raw, clean] : cases)
        EXPECT_EQ(cleanJobName(raw, kInvalidChars), clean) << raw.toStdString();
}

TEST(JobOptionRules, NamesAreCutInCharactersNotInHalvesOfThem) {
    // 49 letters plus the clef are 51 UTF-16 units but 50 characters, so the 50-character cut
    // keeps the whole surrogate pair and drops only "zz".
    const QString clef = QString::fromUcs4(U"\U0001D11E"); // two UTF-16 units
    const QString name = QString(49, u'a') + clef + QStringLiteral("zz");
    EXPECT_EQ(cleanJobName(name, kInvalidChars), QString(49, u'a') + clef);
    EXPECT_EQ(leftCharacters(clef + clef, 1), clef);
}

TEST(JobOptionRules, NameKeysRefuseTheInvalidCharacters) {
    for (QChar c : kInvalidChars)
        EXPECT_TRUE(isRefusedNameCharacter(c, kInvalidChars)) << QString(c).toStdString();
    EXPECT_FALSE(isRefusedNameCharacter(u'a', kInvalidChars));
    EXPECT_FALSE(isRefusedNameCharacter(u' ', kInvalidChars));
}

TEST(JobOptionRules, EveryPresetPatternIsSeparatedBySemicolons) {
    for (const QString& preset : includeFilterPresets() + excludeFilterPresets())
        EXPECT_FALSE(preset.contains(u',')) << preset.toStdString();
    EXPECT_EQ(includeFilterPresets().last(), QStringLiteral("*"));
}

TEST(JobOptionRules, SplitAndSpanCaption) {
    EXPECT_EQ(splitAndSpanCaption(false), QStringLiteral("Split-and-Span = OFF"));
    EXPECT_EQ(splitAndSpanCaption(true), QStringLiteral("Split-and-Span = ON"));
}

} // namespace
} // namespace job
