#include "core/texts/AnsiText.h"
#include "core/testing/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiText, ByteLengthCountsUtf8Bytes) {
    EXPECT_EQ(core::ansiByteLength(QString()), 0);
    EXPECT_EQ(core::ansiByteLength(QStringLiteral("Backup #1")), 9);
    EXPECT_EQ(core::ansiByteLength(QString::fromUtf8("Grüße")), 7);
    EXPECT_EQ(core::ansiByteLength(QString::fromUtf8("日本")), 6);
}

TEST(AnsiText, MidBytesCutsOnCharacterBoundaries) {
    struct Case {
        const char* text;
        int start;
        int length; // -1: no length
        const char* expected;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", 1, 16, "ABCDEFGHIJKLMNOP"},
        {"A", 1, 16, ""}, // a one-character result is ""
        {"AB", 1, 16, "AB"},
        {"Weekly backup", 1, 0, ""}, // no length, nothing
        {"Weekly backup", 1, -1, "Weekly backup"},
        {"Weekly backup", 8, -1, "backup"},
        {"Weekly backup", 20, 5, ""},
        {"ABCDEFGHIJKLMNOü", 1, 16, "ABCDEFGHIJKLMNO"}, // ü cut after its first byte
        {"ABCDEFGHIJKLMN日", 1, 16, "ABCDEFGHIJKLMN"},  // 3-byte character cut
        {"Aü", 1, 2, "A"},      // "A" and a cut character make two; the cut one is dropped
        {"üb", 1, 1, ""},       // only a cut character
        {"日本語", 2, 6, "本"}, // starts inside 日, ends inside 語
    };
    for (const auto& c : cases) {
        const auto length = c.length < 0 ? std::nullopt : std::optional<int>(c.length);
        EXPECT_EQ(core::ansiMidBytes(QString::fromUtf8(c.text), c.start, length),
                  QString::fromUtf8(c.expected))
            << c.text << " from " << c.start << " for " << c.length;
    }
}

} // namespace
