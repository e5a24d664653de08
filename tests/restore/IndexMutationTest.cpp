// Bounded random mutation of backup index files: bytes, fields and lengths of archives (every
// encryption) and of plain index texts are changed at random, and each result is loaded. The
// reader answers every one with lines or a format error, never a crash (the sanitizers
// watch), and whatever it accepts passes the format check: ten fields at most, the "VORKAN"
// header with 1 to 100 discs, entry names that stay below the target folder, sizes and discs
// within their bounds, and every split file followed by exactly its pieces.

#include "IndexFixtures.h"

#include "core/testing/FakeDiscAccess.h"
#include "core/testing/ScopedHelperHosts.h"
#include "restore/BackupIndexFile.h"
#include "restore/IndexContentCheck.h"
#include "restore/IndexEntryNames.h"
#include "restore/IndexTable.h"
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
    const std::int64_t discs = restore::LeadingNumber64(lines[0].section(u'\t', 9, 9));
    EXPECT_TRUE(discs >= 1 && discs <= 100) << discs;
    std::int64_t piecesToCome = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        EXPECT_LE(fields.size(), 10) << i;
        if (i == 0)
            continue;
        SCOPED_TRACE(lines[i].toStdString());
        const auto number = [&fields](int field) {
            return restore::LeadingNumber64(fields.value(field));
        };
        EXPECT_TRUE(restore::IsRestorableIndexPath(fields.value(1)));
        if (!fields.value(2).isEmpty()) {
            EXPECT_TRUE(restore::IsRestorableIndexPath(fields.value(2)));
        }
        EXPECT_TRUE(number(3) >= 0 && number(3) <= restore::kMaxIndexedSize);
        EXPECT_TRUE(number(9) >= 1 && number(9) <= discs);
        if (number(4) == 4) {
            EXPECT_GT(piecesToCome--, 0) << "a piece of no split file";
        } else {
            EXPECT_EQ(piecesToCome, 0) << "pieces missing";
            piecesToCome = number(4) == 3 ? number(6) : 0;
        }
    }
    EXPECT_EQ(piecesToCome, 0) << "pieces missing at the end";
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

const std::string kText =
    indexText("Photos", {"Photos\\", "Photos\\a.jpg", "Photos\\2020\\", "Photos\\2020\\b c.txt",
                         "_Mendloft_Installer.exe"}) +
    "2\tPhotos\\big.iso\\\t\t3000\t3\t20091130080100\t2\t1\t1\t1\r\n"
    "2\tPhotos\\big.iso\\big.iso\t\t2048\t4\t\t1\t1\t2048\t1\r\n"
    "2\tPhotos\\big.iso\\big.iso\t\t952\t4\t\t2\t2049\t3000\t1\r\n";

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
