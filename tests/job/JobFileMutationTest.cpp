// Bounded random mutation of job files, the libFuzzer target's seeds: brackets, quotes, escapes,
// digits and cells of the grid file are changed at random, and each result is read as a job.
// Whatever is read as a job keeps the job file's promises (JobFilePromises.h): the signature, a
// clean job name, an option string that decodes and encodes to itself, and the job written
// again reads back the same.

#include "tests/job/JobFilePromises.h"
#include "tests/support/ByteMutator.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/MutationRounds.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
