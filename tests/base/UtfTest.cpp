#include "base/Utf.h"
#include "base/CaseFold.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, RoundTripThroughUtf16KeepsEveryPlane) {
    const std::string samples[] = {"", "plain", "Grüße", "日本語/ファイル", "emoji 😀 end"};
    for (const auto& s : samples)
        EXPECT_EQ(base::utf16ToUtf8(base::utf8ToUtf16(s)), s);
    EXPECT_EQ(base::utf8ToUtf16("😀").size(), 2u); // surrogate pair
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"ok", true},
        {"\xC3\xBC", true},
        {"\xC3", false},             // truncated sequence
        {"\xC0\xAF", false},         // overlong "/"
        {"\xED\xA0\x80", false},     // encoded surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xEF\xBF\xBD", true},      // a real U+FFFD
        {"a\xFFz", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::isValidUtf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(base::utf8ToUtf16("a\xFFz"), u"a\uFFFDz");
    EXPECT_EQ(base::utf16ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy"); // lone surrogate
}

TEST(Utf, CutsFallOnCharacterBoundaries) {
    const std::string text = "aü日😀"; // 1 + 2 + 3 + 4 bytes
    const std::pair<std::size_t, std::string> cases[] = {
        {0, ""},     {1, "a"},    {2, "a"},   {3, "aü"},  {5, "aü"},
        {6, "aü日"}, {9, "aü日"}, {10, text}, {50, text},
    };
    for (const auto& [limit, expected] : cases)
        EXPECT_EQ(base::cutUtf8(text, limit), expected) << limit;
    EXPECT_EQ(base::codePointCount(text), 4u);

    const std::u16string wide = u"ab😀";
    EXPECT_EQ(base::cutUtf16(wide, 3), u"ab"); // never half a surrogate pair
    EXPECT_EQ(base::cutUtf16(wide, 4), wide);
}

TEST(CaseFold, ComparesNamesIgnoringCase) {
    EXPECT_TRUE(base::equalsIgnoreCase("UPPER.TXT", "upper.txt"));
    EXPECT_TRUE(base::equalsIgnoreCase("ÄÖÜ", "äöü"));
    EXPECT_TRUE(base::equalsIgnoreCase("ŁÓDŹ", "łódź"));
    EXPECT_TRUE(base::equalsIgnoreCase("МОСКВА", "москва"));
    EXPECT_FALSE(base::equalsIgnoreCase("abc", "abcd"));
    EXPECT_EQ(base::asciiUpper("straße.txt"), "STRAßE.TXT");
}

} // namespace
