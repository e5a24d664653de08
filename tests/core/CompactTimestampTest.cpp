/*
 * Tests that formatting a fourteen-digit stamp only moves its characters into "MM/dd/yyyy
 * hh:mm:ss" slots without checking them, while parsing accepts only fourteen digits that form a
 * real moment, and turning that moment back gives the same stamp.
 */
#include "core/texts/CompactTimestamp.h"
#include "core/testing/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(CompactTimestamp, FormatRearrangesByPosition) {
    EXPECT_EQ(core::formatCompactTimestamp(QStringLiteral("20241223130105")),
              QStringLiteral("12/23/2024 13:01:05"));
    EXPECT_EQ(core::formatCompactTimestamp(QStringLiteral("19991301250000")),
              QStringLiteral("13/01/1999 25:00:00")); // no validation
    // Only the year slot gets characters from a four-character input, so just the separators
    // remain around it.
    EXPECT_EQ(core::formatCompactTimestamp(QStringLiteral("2024")), QStringLiteral("//2024 ::"));
}

TEST(CompactTimestamp, ParseReadsTheDigitsNotALocaleText) {
    const auto moment = core::parseCompactTimestamp(QStringLiteral("20240102030405"));
    ASSERT_TRUE(moment.has_value());
    EXPECT_EQ(moment->date(), QDate(2024, 1, 2)); // never read as February 1st
    EXPECT_EQ(moment->time(), QTime(3, 4, 5));
    EXPECT_EQ(core::toCompactTimestamp(*moment), QStringLiteral("20240102030405"));

    // Each entry breaks one rule: empty, thirteen or fifteen characters, a non-digit, month 13,
    // February 30, hour 25, a leading blank.
    const char* invalid[] = {"",
                             "2024010203040",
                             "202401020304056",
                             "2024010203040x",
                             "20241302030405",
                             "20240230000000",
                             "20240102250000",
                             " 0240102030405"};
    for (const char* stamp : invalid)
        EXPECT_FALSE(core::parseCompactTimestamp(QString::fromLatin1(stamp)).has_value()) << stamp;
}

} // namespace
