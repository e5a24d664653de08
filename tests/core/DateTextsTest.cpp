#include "core/texts/DateTexts.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedDisplayLocale.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDateString, ShortDateAndTimeWithoutSecondsFromTheDigits) {
    struct Case {
        QLocale locale;
        const char* stamp;
        const char* text;
    } cases[] = {
        // A 12-hour locale keeps its "PM" and loses only the seconds.
        {QLocale(QLocale::English, QLocale::UnitedStates), "20241223140559",
         "12/23/24 2:05\u202fPM"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "20240102030405", "1/2/24 3:04\u202fAM"},
        // A 24-hour locale: the date followed by 14:05.
        {QLocale(QLocale::German, QLocale::Germany), "20241223140559", "23.12.24 14:05"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "20240102030405", "02/01/2024 03:04"},
    };
    for (const Case& c : cases) {
        core::ScopedDisplayLocale hosts(c.locale);
        const QString text = core::fileDateText(QString::fromLatin1(c.stamp));
        // Qt versions differ in the blank before AM/PM; compare with plain blanks.
        EXPECT_EQ(QString(text).replace(QChar(0x202f), u' '),
                  QString::fromUtf8(c.text).replace(QChar(0x202f), u' '))
            << c.stamp << " " << c.locale.name().toStdString();
    }
}

TEST(FileDateString, NothingForAStampThatIsNotAMoment) {
    core::ScopedDisplayLocale locale;
    for (const char* stamp : {"", "2024", "2024122314055", "20241323140559", "20240230000000",
                              "2024122314055x", "20241223240000"})
        EXPECT_TRUE(core::fileDateText(QString::fromLatin1(stamp)).isEmpty()) << stamp;
}

} // namespace
