// Bounded random mutation of backup index files: bytes, fields and lengths of archives (every
// encryption) and of plain index texts are changed at random, and each result is loaded. The
// reader answers every one with lines or a format error, never a crash (the sanitizers
// watch), and whatever it accepts passes the format check: ten fields at most, the "VORKAN"
// header, and entry names that stay below the target folder.

#include "IndexFixtures.h"

#include "core/testing/FakeDiscAccess.h"
#include "core/testing/ScopedHelperHosts.h"
#include "restore/BackupIndexFile.h"
#include "restore/IndexEntryNames.h"
#include "tests/support/ByteMutator.h"
#include "tests/support/MutationRounds.h"
#include "tests/support/TempDir.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace restoretest;

const QString kPath = QStringLiteral("E:\\_VORKAN{Photos(2009-12-01-10-30-F)}.bdx");

// Bytes and pieces the index gives meaning to: separators, line ends, the archive's
// signature, and paths that would leave the target.
testsupport::ByteMutator indexMutator(std::uint32_t seed) {
    return testsupport::ByteMutator(seed,
                                    {'\t', '\r', '\n', '\\', '/', '.', '\0', 'P', 'K', '\xff'},
                                    {"..\\", "\\", "\\\\", "/.."});
}

// Checks what a load accepted against the format it promises.
void expectWellFormed(const QStringList& lines) {
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("VORKAN")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        EXPECT_LE(fields.size(), 10) << i;
        if (i == 0)
            continue;
        EXPECT_TRUE(restore::IsRestorableIndexPath(fields.value(1))) << lines[i].toStdString();
        if (!fields.value(2).isEmpty()) {
            EXPECT_TRUE(restore::IsRestorableIndexPath(fields.value(2))) << lines[i].toStdString();
        }
    }
}

// Loads mutations of `base` (`iterations` in the normal run); the count of those accepted.
int runMutations(const std::string& base, int iterations, std::uint32_t seed) {
    auto discs = std::make_shared<core::FakeDiscAccess>();
    core::HelperHosts withDiscs = core::ScopedHelperHosts::testHosts();
    withDiscs.discs = discs;
    const core::ScopedHelperHosts hosts(withDiscs);
    discs->insertDisc(u'E', {});
    testsupport::ByteMutator mutator = indexMutator(seed);
    int accepted = 0;
    const int rounds = testsupport::mutationRounds(iterations);
    for (int i = 0; i < rounds && !::testing::Test::HasFailure(); ++i) {
        discs->addFile(u'E', kPath.mid(2), QByteArray::fromStdString(mutator.mutate(base)));
        QStringList lines;
        const restore::IndexFileLoad load =
            restore::LoadBackupIndexFile(kPath, QString::fromStdString(kPassword),
                                         [&](QStringView line) { lines.append(line.toString()); });
        EXPECT_TRUE(load.exists);
        if (!load.formatError) {
            ++accepted;
            SCOPED_TRACE(i);
            expectWellFormed(lines);
        }
    }
    return accepted;
}

std::string archiveOf(const std::string& text, Encryption encryption) {
    testsupport::TempDir dir;
    const std::string path = (dir / "index.zip").string();
    writeArchive(path, "_VORKAN{Photos(2009-12-01-10-30-F)}.bdx", text, encryption);
    return readBytes(path);
}

const std::string kText = indexText("Photos", {"Photos\\", "Photos\\a.jpg", "Photos\\2020\\",
                                               "Photos\\2020\\b c.txt", "_Mendloft_Installer.exe"});

TEST(IndexMutation, PlainTexts) {
    EXPECT_GT(runMutations(kText, 1000, 20240601), 0) << "some changes keep the format";
}

TEST(IndexMutation, ArchivesWithoutEncryption) {
    runMutations(archiveOf(kText, Encryption::None), 1000, 11);
}

TEST(IndexMutation, ArchivesWithTraditionalEncryption) {
    runMutations(archiveOf(kText, Encryption::Traditional), 600, 12);
}

TEST(IndexMutation, ArchivesWithAes) {
    runMutations(archiveOf(kText, Encryption::Aes256), 300, 13);
}

} // namespace
