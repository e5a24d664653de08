// Bounded random mutation of job files, the libFuzzer target's seeds: brackets, quotes, escapes,
// digits and cells of the grid file are changed at random, and each result is read as a job.
// Whatever is read as a job keeps the job file's promises (JobFilePromises.h): the signature, a
// clean job name, an option string that decodes and encodes to itself, the job written again
// reads back the same, and each item's source becomes a place by the rules of a disc place and
// of a full path, or none. The items' source paths are also damaged on their own, where a drive
// letter stands.

#include "tests/job/JobFilePromises.h"
#include "tests/support/ByteMutator.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/MutationRounds.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(JobFileMutation, SeedsKeepTheJobFilesPromises) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.jbf"));
    const QString again = dir.filePath(QStringLiteral("again.jbf"));
    testsupport::ByteMutator mutator(20240613, {'"', '\\', '[', ']', ',', '0', '9', ' ', '\n'},
                                     {"\\u0000", "\\\"", "99999999999", "\"VORKAN2\""});
    int loaded = 0;
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("job/fuzz/seeds/jobs")) {
        SCOPED_TRACE(name);
        const int rounds = testsupport::mutationRounds(400);
        for (int i = 0; i <= rounds && !::testing::Test::HasFailure(); ++i) {
            const std::string input = i == 0 ? bytes : mutator.mutate(bytes);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(input.data(), static_cast<qint64>(input.size()));
            file.close();
            if (i == 0) {
                EXPECT_EQ(
                    job::JobFile::read(path, jobtest::kJobSignature, jobtest::kRefusedNameChars)
                        .status,
                    job::JobFileStatus::Loaded)
                    << "the seed is a job file";
            }
            EXPECT_EQ(jobtest::brokenJobFilePromise(path, again), "") << "round " << i;
            loaded += job::JobFile::read(path, jobtest::kJobSignature, jobtest::kRefusedNameChars)
                          .status == job::JobFileStatus::Loaded;
        }
    }
    EXPECT_GT(loaded, 2) << "some changes keep a job";
}

// The source paths of the seeds' items with their first three characters drawn at random from
// what could make or fake a drive letter (ASCII letters, letters that become ASCII only in upper
// or lower case, fullwidth letters, the neighbours of "A" to "Z" and "a" to "z", ":", "\\", "/",
// "."), written as a job and read back: places on discs, full paths and texts that name no place.
TEST(JobFileMutation, SourcePathsBecomePlacesByTheRuleOfADiscPlace) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.jbf"));
    const QString again = dir.filePath(QStringLiteral("again.jbf"));
    const QStringList firsts = QString::fromUtf8("E e Z a K k \u0131 \u017f \u212a \u0130 \uff25 "
                                                 "\uff45 \u00c4 @ [ ` { 1 / \\ : .")
                                   .split(u' ');
    const QStringList seconds = {QStringLiteral(":"), QStringLiteral(":"), QStringLiteral(":"),
                                 QStringLiteral(";"), QStringLiteral("\\")};
    const QStringList thirds = {QStringLiteral("\\"), QStringLiteral("\\"), QString(),
                                QStringLiteral("/"), QStringLiteral("x")};
    std::mt19937 random(20260114);
    const auto pick = [&random](const QStringList& from) {
        return from[std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(random)];
    };
    int disc = 0;
    int native = 0;
    int none = 0;
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("job/fuzz/seeds/jobs")) {
        QFile seed(path);
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        seed.write(bytes.data(), static_cast<qint64>(bytes.size()));
        seed.close();
        const job::JobFileRead read =
            job::JobFile::read(path, jobtest::kJobSignature, jobtest::kRefusedNameChars);
        ASSERT_EQ(read.status, job::JobFileStatus::Loaded) << name;
        const int rounds = testsupport::mutationRounds(40);
        for (int i = 0; i < rounds && !::testing::Test::HasFailure(); ++i) {
            std::vector<job::ContentsRow> rows = read.job.rows;
            for (job::ContentsRow& row : rows) {
                row.sourcePath =
                    pick(firsts) + pick(seconds) + pick(thirds) + row.sourcePath.mid(3);
                ++(jobtest::namesADiscPlace(row.sourcePath)    ? disc
                   : jobtest::namesANativePath(row.sourcePath) ? native
                                                               : none);
            }
            job::JobOptions options;
            options.jobName = read.job.jobName;
            ASSERT_TRUE(job::JobFile::write(path, jobtest::kJobSignature, options, rows));
            EXPECT_EQ(jobtest::brokenJobFilePromise(path, again), "") << name << ", round " << i;
        }
    }
    EXPECT_GT(disc, 20) << "places on discs were read";
    EXPECT_GT(native, 20) << "paths of this machine were read";
    EXPECT_GT(none, 200) << "texts that name no place were read";
}

} // namespace
