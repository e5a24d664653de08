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

// The check one code point at a time, through decodeUtf8: what the quick check must agree with.
bool isValidUtf8ByCodePoints(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t before = pos;
        // A genuine U+FFFD in the text is three bytes long; a malformed byte is one.
        if (base::decodeUtf8(text, pos) == base::kReplacementChar && pos - before == 1)
            return false;
    }
    return true;
}

// The quick check passes ASCII over a word at a time: every sequence is put at every place in
// and around two words, after and before ASCII, and at the very end.
TEST(Utf, ValidityAgreesWithTheCheckByCodePointsAtEveryWordBoundary) {
    struct Case {
        std::string_view bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {std::string_view("\0", 1), true}, // NUL
        {"\x7F", true},                    // the last ASCII character
        {"\xC2\x80", true},                // U+0080, the first two-byte character
        {"\xC3\xBC", true},                // ü
        {"\xDF\xBF", true},                // U+07FF
        {"\xE0\xA0\x80", true},            // U+0800, the first three-byte character
        {"\xE6\x97\xA5", true},            // 日
        {"\xED\x9F\xBF", true},            // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", true},            // U+E000, just above them
        {"\xEF\xBF\xBD", true},            // a real U+FFFD
        {"\xEF\xBF\xBF", true},            // U+FFFF
        {"\xF0\x90\x80\x80", true},        // U+10000, the first four-byte character
        {"\xF0\x9F\x98\x80", true},        // 😀
        {"\xF4\x8F\xBF\xBF", true},        // U+10FFFF, the last character
        {"\xC0\xAF", false},               // overlong "/"
        {"\xC1\xBF", false},               // overlong U+007F
        {"\xE0\x80\xAF", false},           // overlong "/" in three bytes
        {"\xE0\x9F\xBF", false},           // overlong U+07FF
        {"\xF0\x80\x80\xAF", false},       // overlong "/" in four bytes
        {"\xF0\x8F\xBF\xBF", false},       // overlong U+FFFF
        {"\xED\xA0\x80", false},           // surrogate U+D800
        {"\xED\xBF\xBF", false},           // surrogate U+DFFF
        {"\xF4\x90\x80\x80", false},       // U+110000
        {"\xF5\x80\x80\x80", false},       // a lead byte beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},   // a five-byte form
        {"\xFF", false},
        {"\x80", false}, // a continuation byte alone
        {"\xBF\xBF", false},
        {"\xC3", false},         // truncated: two bytes
        {"\xE6\x97", false},     // truncated: three bytes
        {"\xF0\x9F\x98", false}, // truncated: four bytes
        {"\xC3\x41", false},     // a lead byte before ASCII
        {"\xE6\x41\xA5", false},
        {"\xF0\x9F\x41\x80", false},
        {"\xE6\x97\xA5\xA5", false}, // one continuation byte too many
    };
    const std::string ascii = "abcdefghijklmnopq"; // more than two words
    for (const Case& c : cases) {
        for (std::size_t before = 0; before <= ascii.size(); ++before) {
            for (const std::size_t after :
                 {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9}}) {
                const std::string text =
                    ascii.substr(0, before) + std::string(c.bytes) + ascii.substr(0, after);
                SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(text) << " ("
                                                  << before << " before, " << after << " after)");
                EXPECT_EQ(isValidUtf8ByCodePoints(text), c.valid);
                EXPECT_EQ(base::isValidUtf8(text), c.valid);
            }
        }
    }
    // Two sequences in a row, the first across the end of a word.
    for (const Case& first : cases) {
        for (const Case& second : cases) {
            const std::string text =
                "abcdefg" + std::string(first.bytes) + std::string(second.bytes);
            EXPECT_EQ(base::isValidUtf8(text), isValidUtf8ByCodePoints(text))
                << ::testing::PrintToString(text);
        }
    }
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
