/*
 * Tests formatByteSize in its two modes and unsignedFrom32Pair. With false the size is given in
 * whole kilobytes with grouped digits; with true it stays in KB below one megabyte and otherwise
 * shows MB or GB with one decimal. Separators come from the locale installed by
 * ScopedDisplayLocale.
 */
#include "core/texts/SizeText.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedDisplayLocale.h"

#include <gtest/gtest.h>

namespace {

// Kilobytes round up: 1025 bytes is 1.001 KB and shows as 2 KB. 1264640 bytes is 1235 KB exactly
// and 1.206 MB, shown as 1.2 MB. 1048575 bytes, one short of a megabyte, stays in KB in both
// modes.
TEST(FormatByteSize, KilobytesAndUnits) {
    core::ScopedDisplayLocale locale;
    struct Case {
        std::int64_t bytes;
        const char* kilobytes;
        const char* units;
    } cases[] = {
        {0, "0 KB", "0 KB"},
        {-5, "0 KB", "0 KB"},
        {1, "1 KB", "1 KB"},
        {1024, "1 KB", "1 KB"},
        {1025, "2 KB", "2 KB"},
        {1264640, "1,235 KB", "1.2 MB"},
        {1048575, "1,024 KB", "1,024 KB"},
        {1048576, "1,024 KB", "1.0 MB"},
        {720183296, "703,304 KB", "686.8 MB"},
        {730000000, "712,891 KB", "696.2 MB"},
        {1073689395, "1,048,525 KB", "1,023.9 MB"},
        {1073741823, "1,048,576 KB", "1.0 GB"}, // rounds to 1,024.0 MB
        {1073741824, "1,048,576 KB", "1.0 GB"},
        {4689297408, "4,579,392 KB", "4.4 GB"},
        {8531214336, "8,331,264 KB", "7.9 GB"},
        {13207024435, "12,897,485 KB", "12.3 GB"},
        {1099511627776, "1,073,741,824 KB", "1,024.0 GB"},
        {1153433600, "1,126,400 KB", "1.1 GB"}, // 1.0742... GB: 1.07 rounds to 1.1
        {1101004800, "1,075,200 KB", "1.0 GB"}, // 1.0254 GB
        {1127219200, "1,100,800 KB", "1.0 GB"}, // 1.0498 GB
        {1127428916, "1,101,005 KB", "1.1 GB"}, // just above 1.05 GB
        {1310720, "1,280 KB", "1.3 MB"},        // exactly 1.25 MB: half away from zero
    };
    for (const auto& c : cases) {
        // Streaming the byte count names the failing case in the test output.
        EXPECT_EQ(core::formatByteSize(false, c.bytes), QString::fromLatin1(c.kilobytes))
            << c.bytes;
        EXPECT_EQ(core::formatByteSize(true, c.bytes), QString::fromLatin1(c.units)) << c.bytes;
    }
}

// A German locale swaps the marks: a period groups thousands and a comma marks the decimal.
TEST(FormatByteSize, FollowsTheInstalledLocale) {
    core::ScopedDisplayLocale hosts(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(core::formatByteSize(false, 1264640), QStringLiteral("1.235 KB"));
    EXPECT_EQ(core::formatByteSize(true, 4689297408), QStringLiteral("4,4 GB"));
    EXPECT_EQ(core::formatByteSize(true, 1073741823), QStringLiteral("1,0 GB"));

    // The C locale groups digits too, although it omits them by default.
    core::ScopedDisplayLocale cHosts(QLocale::c());
    EXPECT_EQ(core::formatByteSize(false, 1264640), QStringLiteral("1,235 KB"));
}

// Zero and negative counts both come out as 0 KB in either mode; 2048 bytes is exactly 2 KB.
TEST(FormatByteSize, ACountOfZeroOrLessIsZeroKilobytes) {
    core::ScopedDisplayLocale locale;
    EXPECT_EQ(core::formatByteSize(true, 0), QStringLiteral("0 KB"));
    EXPECT_EQ(core::formatByteSize(false, -5), QStringLiteral("0 KB"));
    EXPECT_EQ(core::formatByteSize(false, 2048), QStringLiteral("2 KB"));
}

// The first argument is the high half: (1, -1) is 1 × 2^32 + 4294967295, and the lowest int as low
// half is 2^31.
TEST(UnsignedFrom32Pair, ReadsBothHalvesUnsigned) {
    EXPECT_EQ(core::unsignedFrom32Pair(1, -1), 2.0 * 4294967296.0 - 1.0);
    EXPECT_EQ(core::unsignedFrom32Pair(0, -2147483647 - 1), 2147483648.0);
    EXPECT_EQ(core::unsignedFrom32Pair(0, 5), 5.0);
}

} // namespace
