// Bounded random mutation of backup index files: bytes, fields and lengths of archives (every
// encryption) and of plain index texts, the libFuzzer targets' seeds, are changed at random, and
// each result is loaded as the restore page loads it (IndexAsRead.h). The reader answers every
// one with lines or a format error, never a crash (the sanitizers watch), and whatever it
// accepts keeps the promises of the index and of the tree built from it (IndexPromises.h). Names of
// a source tree keep their round trip through the index writer and the reader (IndexRoundTrip.h).

#include "IndexAsRead.h"
#include "IndexFixtures.h"
#include "IndexPromises.h"
#include "IndexRoundTrip.h"

#include "core/program/ProgramWide.h"
#include "core/testing/FakeDiscAccess.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "restore/BackupIndexFile.h"
#include "restore/IndexTextParser.h"
#include "tests/support/ByteMutator.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/MutationRounds.h"

#include <gtest/gtest.h>

namespace {

using namespace restoretest;

const core::DiscPlace kPlace{u'E', QStringLiteral("\\_VORKAN{Photos(2009-12-01-10-30-F)}.bdx")};

// Bytes and pieces the index gives meaning to: separators, line ends, the archive's
// signature, paths that would leave the target, and the UTF-8 forms the reader refuses (the
// lead of a surrogate, an encoded surrogate, an overlong "/", a code point beyond U+10FFFF).
testsupport::ByteMutator indexMutator(std::uint32_t seed) {
    return testsupport::ByteMutator(
        seed, {'\t', '\r', '\n', '\\', '/', '.', '\0', 'P', 'K', '\xff', '\xed'},
        {"..\\", "\\", "\\\\", "/..", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80"});
}

// Loads mutations of `base` (`iterations` in the normal run); the count of those accepted.
int runMutations(const std::string& base, int iterations, std::uint32_t seed) {
    const core::ScopedDisplayLocale locale;
    core::FakeDiscAccess discs;
    discs.insertDisc(u'E', {});
    testsupport::ByteMutator mutator = indexMutator(seed);
    int accepted = 0;
    const int rounds = testsupport::mutationRounds(iterations);
    for (int i = 0; i < rounds && !::testing::Test::HasFailure(); ++i) {
        discs.addFile(u'E', kPlace.pathOnDisc, QByteArray::fromStdString(mutator.mutate(base)));
        IndexAsRead read(core::kRestoreKitInstallerName);
        const restore::IndexFileLoad load = restore::loadBackupIndexFile(
            kPlace, discs, QString::fromStdString(kPassword), read.target());
        EXPECT_TRUE(load.exists);
        if (!load.formatError) {
            ++accepted;
            SCOPED_TRACE(i);
            EXPECT_EQ(brokenIndexPromise(read.lines), "");
            const restore::BuiltTree built = read.buildTree();
            EXPECT_EQ(brokenTreePromise(built), "");
            EXPECT_EQ(brokenNamePromise(built, read.lines), "");
        }
    }
    return accepted;
}

// The seeds of the libFuzzer targets: plain indexes, and archives without a password, with the
// traditional encryption and with AES.
std::string seed(const std::string& name) {
    for (const auto& [seedName, bytes] : testsupport::fuzzSeeds("restore/fuzz/seeds/index"))
        if (seedName == name)
            return bytes;
    ADD_FAILURE() << "no seed " << name;
    return {};
}

// The seeds of names beyond ASCII beside the installer and a split file load as the restore
// page loads them, plain and in every encryption, with their names as written; the one with a
// Latin-1 name, not UTF-8, is refused.
TEST(IndexMutation, TheSeedsOfNamesAreWhatTheySay) {
    const core::ScopedDisplayLocale locale;
    core::FakeDiscAccess discs;
    discs.insertDisc(u'E', {});
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("restore/fuzz/seeds/index")) {
        if (!name.starts_with("names-") && !name.starts_with("refused-"))
            continue;
        SCOPED_TRACE(name);
        discs.addFile(u'E', kPlace.pathOnDisc, QByteArray::fromStdString(bytes));
        IndexAsRead read(core::kRestoreKitInstallerName);
        const restore::IndexFileLoad load = restore::loadBackupIndexFile(
            kPlace, discs, QString::fromStdString(kPassword), read.target());
        EXPECT_EQ(load.formatError, name.starts_with("refused-"));
        if (!load.formatError) {
            EXPECT_EQ(brokenIndexPromise(read.lines), "");
            const restore::BuiltTree built = read.buildTree();
            EXPECT_GT(built.rows.size(), 4u);
            EXPECT_EQ(brokenNamePromise(built, read.lines), "");
        }
    }
}

// The promise of UTF-8 lines is the reader's rule: the reader refuses an index with one of these
// sequences in the header's job name, a name or an origin name exactly when the promise finds a
// line that is not UTF-8 in it.
TEST(IndexPromise, LinesAreUtf8ByTheReadersRule) {
    const struct {
        const char* what;
        std::string sequence;
        bool utf8;
    } cases[] = {
        {"an encoded high surrogate", "\xed\xa0\x80", false},
        {"an encoded low surrogate", "\xed\xbf\xbf", false},
        {"a surrogate pair encoded one by one", "\xed\xa0\xbd\xed\xb3\xb7", false},
        {"an overlong /", "\xc0\xaf", false},
        {"an overlong three-byte form", "\xe0\x80\xaf", false},
        {"an overlong four-byte form", "\xf0\x80\x80\xaf", false},
        {"a code point beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"a five-byte form", "\xf8\x88\x80\x80\x80", false},
        {"a sequence cut short", "\xe2\x82", false},
        {"a stray continuation byte", "\x80", false},
        {"a Latin-1 byte", "\xe9", false},
        {"U+D7FF, before the surrogates", "\xed\x9f\xbf", true},
        {"U+E000, after them", "\xee\x80\x80", true},
        {"the noncharacter U+FFFE", "\xef\xbf\xbe", true},
        {"U+10FFFF", "\xf4\x8f\xbf\xbf", true},
        {"Hangul, Devanagari and a camera", "\xed\x95\x9c\xe0\xa4\xa8\xf0\x9f\x93\xb7", true},
    };
    for (const auto& c : cases) {
        const std::string odd = "a" + c.sequence + "b";
        const std::string header = "VORKAN2.0\tPhotos\t2\t1234\t0\t20091201103000\t0\t0\t2\t1\r\n";
        const std::string texts[] = {
            indexText("Photos " + odd, {"Photos\\", "Photos\\a.jpg"}),
            header + entryLine("Photos\\") + entryLine("Photos\\" + odd + ".jpg"),
            header + entryLine("Photos\\") +
                entryLine("Photos\\LONGNA~1.JPG", "Photos\\long " + odd + ".jpg"),
        };
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(c.what) + " in " + text);
            restore::IndexTextParser parser([](QByteArrayView, const restore::IndexLineBytes&) {});
            const bool accepted = parser.feed(text) && parser.finish();
            EXPECT_EQ(accepted, c.utf8);
            std::vector<QByteArray> lines;
            for (const QByteArray& line : QByteArray::fromStdString(text).split('\n'))
                if (!line.isEmpty())
                    lines.push_back(line.chopped(1)); // without its CR
            EXPECT_EQ(brokenIndexPromise(lines).startsWith("a line that is not UTF-8"), !c.utf8)
                << brokenIndexPromise(lines).toStdString();
        }
    }
}

TEST(IndexMutation, PlainTexts) {
    EXPECT_GT(runMutations(seed("plain.bdx"), 500, 20240601), 0) << "some changes keep the format";
}

// Names, an origin name and a job name in several scripts: changed bytes make the UTF-8 forms
// the reader refuses in each.
TEST(IndexMutation, PlainTextsOfNamesBeyondAscii) {
    EXPECT_GT(runMutations(seed("names-plain.bdx"), 500, 16), 0) << "some changes keep the format";
}

TEST(IndexMutation, ArchivesWithoutEncryption) {
    runMutations(seed("unencrypted.zip"), 1000, 11);
}

TEST(IndexMutation, ArchivesWithTraditionalEncryption) {
    runMutations(seed("traditional.zip"), 600, 12);
}

TEST(IndexMutation, ArchivesWithAes) {
    runMutations(seed("aes.zip"), 300, 13);
}

TEST(IndexMutation, ArchivesOfNamesBeyondAscii) {
    runMutations(seed("names-stored.zip"), 300, 14);
    runMutations(seed("names-aes.zip"), 300, 15);
}

// Names of a source tree through the backup's index writer and the restore's reader
// (IndexRoundTrip.h), from the name lists the libFuzzer target starts from.
TEST(IndexMutation, NamesKeepTheirRoundTrip) {
    testsupport::ByteMutator mutator(20240612, {'\0', '\1', '\2', ' ', '.', '\\', '/', '\t'},
                                     {" ", "..", "\xc3\xa4", "~1"});
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("restore/fuzz/seeds/names")) {
        SCOPED_TRACE(name);
        EXPECT_EQ(brokenRoundTrip(namesOfInput(bytes)), "");
        const int rounds = testsupport::mutationRounds(200);
        for (int i = 0; i < rounds && !::testing::Test::HasFailure(); ++i)
            EXPECT_EQ(brokenRoundTrip(namesOfInput(mutator.mutate(bytes))), "") << "round " << i;
    }
}

} // namespace
