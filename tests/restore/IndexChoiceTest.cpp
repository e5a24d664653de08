// The index chooser's rows: drive, job name, type and time of each found index file, sorted
// by backup time with the newest preselected, and the opening of a row's index file.

#include "restore/IndexChoice.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedDisplayLocale.h"

#include <gtest/gtest.h>

namespace {

using restore::IndexChoice;

job::FoundIndex found(char letter, const std::string& id) {
    return {letter, "_VORKAN{" + id + "}.bdx", id};
}

QString plainBlanks(QString text) {
    return text.replace(QChar(0x202f), u' ');
}

// Rows are sorted ascending by their time key, whatever the drive or the order given. So the
// 2009-11-02 index on E: comes first and the December differential comes last, where it is
// preselected.
TEST(IndexChoice, RowsAreSortedByBackupTimeNewestLast) {
    const core::ScopedDisplayLocale locale;
    // The second argument is the callback for opening a row. It stays empty here because nothing
    // is opened.
    const IndexChoice choice({found('D', "Photos(2009-11-09-20-40-F)"),
                              found('E', "Photos(2009-11-02-21-15-F)"),
                              found('E', "Photos(2009-12-01-10-30-D)")},
                             {});
    ASSERT_EQ(choice.rows().size(), 3u);
    QStringList order;
    for (const restore::IndexChoiceRow& row : choice.rows())
        order << row.drive + u' ' + row.timeKey + u' ' + row.type;
    EXPECT_EQ(order, (QStringList{QStringLiteral("E: 2009-11-02-21-15 Full"),
                                  QStringLiteral("D: 2009-11-09-20-40 Full"),
                                  QStringLiteral("E: 2009-12-01-10-30 Differential")}));
    EXPECT_EQ(choice.preselectedRow(), 2);
    // Row 0, after sorting, is the 2009-11-02 index on E:, so the text names drive E: rather than
    // D:.
    EXPECT_EQ(choice.loadingText(0), QStringLiteral("Open backup index in drive (E:)..."));
    // An index one past the last row (3 of 3) gives an empty text.
    EXPECT_EQ(choice.loadingText(3), QString());
}

// A job name may hold "(", ")", ";" and blanks; only the stamp part at its end is cut off.
TEST(IndexChoice, JobNamesAreTheIdLessItsStampPart) {
    // The German locale fixes the date form used in every expected time below, for example
    // 09.11.09 20:40.
    const core::ScopedDisplayLocale hosts(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* id;
        const char* jobName;
        const char* key;
        const char* time;
        const char* type;
    } cases[] = {
        {"Photos(2009-11-09-20-40-F)", "Photos", "2009-11-09-20-40", "09.11.09 20:40", "Full"},
        {" A;B (x) (2009-11-09-20-40-D)", "A;B (x)", "2009-11-09-20-40", "09.11.09 20:40",
         "Differential"},
        {"Ärger(2010-01-02-03-04-X)", "Ärger", "2010-01-02-03-04", "02.01.10 03:04", "Full"},
        {"(2009-11-09-20-40-F)", "", "2009-11-09-20-40", "09.11.09 20:40", "Full"},
        // Too short for its layout: what there is, and no time.
        {"Photos", "", "", "", "Full"},
        {"", "", "", "", "Full"},
        {"x(2009-13-09-20-40-F)", "x", "2009-13-09-20-40", "", "Full"},
    };
    // Only the stamp part is cut off, and the blank before it and any leading blank go as well. An
    // unknown type letter (X) reads Full, and month 13 keeps its key but gives no time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const restore::IndexChoiceRow row = restore::makeIndexChoiceRow(found('D', c.id));
        EXPECT_EQ(row.jobName, QString::fromUtf8(c.jobName));
        EXPECT_EQ(row.timeKey, QString::fromUtf8(c.key));
        EXPECT_EQ(row.time, QString::fromUtf8(c.time));
        EXPECT_EQ(row.type, QString::fromUtf8(c.type));
        // The row keeps the found index unchanged, id included, for opening it later.
        EXPECT_EQ(row.found.id, c.id);
    }
}

// Each locale's short date and time form is used without seconds, for example 11/9/09 8:40 PM in
// the United States.
TEST(IndexChoice, TheTimeFollowsTheLocaleWithoutSeconds) {
    const struct {
        QLocale locale;
        const char* text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "11/9/09 8:40 PM"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "09/11/2009 20:40"},
    };
    for (const auto& c : cases) {
        const core::ScopedDisplayLocale hosts(c.locale);
        EXPECT_EQ(plainBlanks(restore::formatIndexTime(QStringLiteral("2009-11-09-20-40"))),
                  QString::fromUtf8(c.text));
    }
    const core::ScopedDisplayLocale locale;
    // A key that is empty, lacks its minutes, names 31 November or hour 25 formats to an empty
    // text.
    for (const char* key : {"", "2009-11-09-20", "2009-11-31-20-40", "2009-11-09-25-40"})
        EXPECT_EQ(restore::formatIndexTime(QString::fromLatin1(key)), QString()) << key;
}

TEST(IndexChoice, OpeningARowReadsItsIndexFile) {
    std::vector<job::FoundIndex> read;
    // The callback needs the choice it is handed to, so the pointer is set after construction.
    IndexChoice* self = nullptr;
    IndexChoice choice(
        {found('E', "Photos(2009-11-09-20-40-F)"), found('E', "Photos(2009-11-02-21-15-F)")},
        [&](const job::FoundIndex& index) {
            read.push_back(index);
            EXPECT_TRUE(self->openingIndex());
            // A second open while the first is still running must be ignored, so the read list
            // gains nothing.
            self->openSelectedIndex(0); // no second read while one runs
        });
    self = &choice;
    choice.openSelectedIndex(1);
    // Row 2 of two rows and row -1 are out of range, and neither reads anything.
    choice.openSelectedIndex(2);
    choice.openSelectedIndex(-1);
    EXPECT_FALSE(choice.openingIndex());
    // Exactly one read took place. Row 1, after sorting, is the 2009-11-09 index, which is the
    // first one given to the constructor.
    EXPECT_EQ(read, std::vector<job::FoundIndex>{found('E', "Photos(2009-11-09-20-40-F)")});
}

} // namespace
