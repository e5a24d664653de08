/*
 * Checks the fixed-width text form of job options: encoding writes thirteen ten-digit fields in a
 * set order, and decoding reads them back over a base set of options. The tests pin the exact text
 * for a custom and a default job, round-trip every disc type and list index, and splice single
 * fields into a default string to see how out-of-range values fall back. Name and filter texts are
 * not part of the string and come from the base; a string cut short reads its missing trailing
 * fields as zero.
 */
#include "job/JobOptionString.h"

#include "core/testing/QtPrinters.h"

#include <gtest/gtest.h>

namespace job {
namespace {

// Concatenates the fields with no separator, so each expected string is the thirteen fields side
// by side.
QString joined(std::initializer_list<const char*> fields) {
    QString text;
    for (const char* field : fields)
        text += QString::fromLatin1(field);
    return text;
}

// Field 3 holds the four attribute ticks as digits followed by six zeros, and fields 7 and 8 hold
// the sizes in megabytes rather than the list indexes.
TEST(JobOptionString, EncodesEveryFieldInPlace) {
    JobOptions options;
    options.backupType = BackupType::Differential;
    options.dateFilter = true;
    options.dateFilterDays = 30;
    options.attributes = {true, false, false, true};
    options.discType = DiscType::Dvd47;
    options.finalizeDisc = true;
    options.autoErase = false;
    options.fileSizeIndex = 6; // 100 MB
    options.discSizeIndex = 5; // 10 MB
    options.skipError = true;
    options.fileSystem = FileSystemChoice::Udf150;
    options.burnBackupIndex = true;
    options.splitAndSpan = true;
    options.burnMendloft = false;
    EXPECT_EQ(encodeJobOptionString(options),
              joined({"0000000001", "0000000030", "1001000000", "0000000001", "0000000001",
                      "0000000000", "0000000100", "0000000010", "0000000001", "0000000001",
                      "0000000001", "0000000001", "0000000000"}));
}

// Read field by field, a default job is a full backup with no date filter, all four attributes
// ticked, disc code 1, 20 MB files, 10 MB disc space, skipped errors, file system code 0 and the
// index box ticked.
TEST(JobOptionString, DefaultJobEncodesAsAResetJobWithFreshSettings) {
    EXPECT_EQ(encodeJobOptionString(JobOptions()),
              joined({"0000000000", "0000000000", "1111000000", "0000000001", "0000000000",
                      "0000000000", "0000000020", "0000000010", "0000000001", "0000000000",
                      "0000000001", "0000000000", "0000000000"}));
}

// A day count is written only when the box is ticked and the count is positive; either way the
// string keeps its fixed length, and reading back zeros leaves the box unticked with a count of 0.
TEST(JobOptionString, DayCountsWithoutATenDigitFormAreWrittenAsNoDateFilter) {
    JobOptions negative;
    negative.dateFilter = true;
    negative.dateFilterDays = -5;
    EXPECT_EQ(encodeJobOptionString(negative).mid(10, 10), QStringLiteral("0000000000"));
    EXPECT_EQ(encodeJobOptionString(negative).size(), kJobOptionStringLength);

    JobOptions unticked;
    unticked.dateFilter = false;
    unticked.dateFilterDays = 30;
    EXPECT_EQ(encodeJobOptionString(unticked).mid(10, 10), QStringLiteral("0000000000"));

    const JobOptions read = decodeJobOptionString(encodeJobOptionString(negative), JobOptions());
    EXPECT_FALSE(read.dateFilter);
    EXPECT_EQ(read.dateFilterDays, 0);
}

// Day counts reach 12 * 769 = 9228, under the 10000 that decoding turns into no date filter, and
// disc size indexes run 2 to 14, so every value stays in range and must survive unchanged. The
// options themselves are passed as the base so that the name, which the string does not carry,
// compares equal.
TEST(JobOptionString, RoundTripsEveryChoice) {
    for (int disc = 0; disc < 3; ++disc) {
        for (int size = 0; size < 13; ++size) {
            JobOptions options;
            options.discType = static_cast<DiscType>(disc);
            options.fileSizeIndex = size;
            options.discSizeIndex = size + 2;
            options.backupType = static_cast<BackupType>(size % 2);
            options.fileSystem = static_cast<FileSystemChoice>((size + 1) % 2);
            options.dateFilter = size > 0;
            options.dateFilterDays = size > 0 ? size * 769 : 0;
            options.attributes = {size % 2 == 0, size % 3 == 0, size % 4 == 0, size % 5 == 0};
            options.finalizeDisc = size % 2 == 1;
            options.autoErase = size % 3 == 1;
            options.skipError = size % 4 == 1;
            options.burnBackupIndex = size % 5 == 1;
            options.splitAndSpan = size % 6 == 1;
            options.burnMendloft = size % 7 == 1;
            options.jobName = QStringLiteral("kept");
            EXPECT_EQ(decodeJobOptionString(encodeJobOptionString(options), options), options)
                << "disc " << disc << " size " << size;
        }
    }
}

struct DecodeCase {
    const char* what;
    int field;         // 1-based
    const char* value; // the field's ten characters
    // what the read options must show
    std::function<bool(const JobOptions&)> check;
};

// Invalid values fall back: backup types other than 1 read as full, day counts outside 1 to 9999
// clear the date box, megabyte values missing from the size lists read as 20 MB and 10 MB, and an
// unknown file system code reads as Joliet. A plain box reads 9 as ticked, while split-and-span
// reads 3 as off.
TEST(JobOptionString, OutOfRangeFieldsTakeTheirReplacements) {
    const std::vector<DecodeCase> cases = {
        {"backup type 2 reads as full", 1, "0000000002",
         [](const JobOptions& o) {
             return o.backupType == BackupType::Full;
         }},
        {"backup type 1 reads as differential", 1, "0000000001",
         [](const JobOptions& o) {
             return o.backupType == BackupType::Differential;
         }},
        {"negative backup type reads as full", 1, "-000000001",
         [](const JobOptions& o) {
             return o.backupType == BackupType::Full;
         }},
        {"day count 10000 reads as no date filter", 2, "0000010000",
         [](const JobOptions& o) {
             return !o.dateFilter && o.dateFilterDays == 0;
         }},
        {"day count 9999 ticks the date box", 2, "0000009999",
         [](const JobOptions& o) {
             return o.dateFilter && o.dateFilterDays == 9999;
         }},
        {"stored negative day count reads as no date filter", 2, "-000000007",
         [](const JobOptions& o) {
             return !o.dateFilter && o.dateFilterDays == 0;
         }},
        {"disc type 7 reads as CD", 4, "0000000007",
         [](const JobOptions& o) {
             return o.discType == DiscType::Cd700;
         }},
        {"disc type 2 reads as DVD+R DL", 4, "0000000002",
         [](const JobOptions& o) {
             return o.discType == DiscType::DvdPlusRDl;
         }},
        {"file size 3 reads as 20 MB", 7, "0000000003",
         [](const JobOptions& o) {
             return o.splitFileSizeMegabytes() == 20;
         }},
        {"file size 800 reads as 20 MB", 7, "0000000800",
         [](const JobOptions& o) {
             return o.splitFileSizeMegabytes() == 20;
         }},
        {"file size 15 (not a list entry) reads as 20 MB", 7, "0000000015",
         [](const JobOptions& o) {
             return o.splitFileSizeMegabytes() == 20;
         }},
        {"file size 700 is kept", 7, "0000000700",
         [](const JobOptions& o) {
             return o.fileSizeIndex == 12;
         }},
        {"disc space 0 reads as 10 MB", 8, "0000000000",
         [](const JobOptions& o) {
             return o.splitDiscSpaceMegabytes() == 10;
         }},
        {"disc space 7 (not a list entry) reads as 10 MB", 8, "0000000007",
         [](const JobOptions& o) {
             return o.splitDiscSpaceMegabytes() == 10;
         }},
        {"disc space 500 is kept", 8, "0000000500",
         [](const JobOptions& o) {
             return o.discSizeIndex == 14;
         }},
        {"file system 5 reads as Joliet", 10, "0000000005",
         [](const JobOptions& o) {
             return o.fileSystem == FileSystemChoice::Joliet;
         }},
        {"split and span 3 reads as off", 12, "0000000003",
         [](const JobOptions& o) {
             return !o.splitAndSpan;
         }},
        {"a box above 1 is ticked", 5, "0000000009",
         [](const JobOptions& o) {
             return o.finalizeDisc;
         }},
    };
    const QString base = encodeJobOptionString(JobOptions());
    for (const DecodeCase& c : cases) {
        QString text = base;
        // Fields are 1-based and ten characters wide, so field 7 starts at character 60.
        text.replace((c.field - 1) * 10, 10, QString::fromLatin1(c.value));
        EXPECT_TRUE(c.check(decodeJobOptionString(text, JobOptions()))) << c.what;
    }
}

TEST(JobOptionString, AttributeDigitsAreReadOneByOne) {
    QString text = encodeJobOptionString(JobOptions());
    // Each of the first four digits is read on its own and any nonzero digit ticks its attribute,
    // so 0, 2, 0, 9 gives off, on, off, on.
    text.replace(20, 10, QStringLiteral("0209000000"));
    const JobOptions read = decodeJobOptionString(text, JobOptions());
    EXPECT_EQ(read.attributes, (std::array<bool, 4>{false, true, false, true}));
}

TEST(JobOptionString, AStringOfNinetyCharactersReadsItsLastFourFieldsAsZero) {
    JobOptions options;
    options.fileSystem = FileSystemChoice::Udf150;
    options.burnBackupIndex = true;
    options.splitAndSpan = true;
    options.burnMendloft = true;
    // Ninety characters hold fields 1 to 9; fields 10 to 13 are then read as zero rather than
    // taken from the base, which has them all set.
    const QString shortString = encodeJobOptionString(options).left(90);
    const JobOptions read = decodeJobOptionString(shortString, options);
    EXPECT_EQ(read.fileSystem, FileSystemChoice::Joliet);
    EXPECT_FALSE(read.burnBackupIndex);
    EXPECT_FALSE(read.splitAndSpan);
    EXPECT_FALSE(read.burnMendloft);
    EXPECT_TRUE(read.skipError); // field 9 is still in the string
}

TEST(JobOptionString, LeavesTheNameAndFiltersOfTheBase) {
    JobOptions base;
    base.jobName = QStringLiteral("Weekly");
    base.includeFilter = QStringLiteral("*.doc");
    base.excludeFilter = QStringLiteral("*.tmp");
    // The default string is decoded over a base with its own name and filters, which must come
    // through untouched.
    const JobOptions read = decodeJobOptionString(encodeJobOptionString(JobOptions()), base);
    EXPECT_EQ(read.jobName, QStringLiteral("Weekly"));
    EXPECT_EQ(read.includeFilter, QStringLiteral("*.doc"));
    EXPECT_EQ(read.excludeFilter, QStringLiteral("*.tmp"));
}

} // namespace
} // namespace job
