// Bounded random mutation of play lists, the libFuzzer target's seeds: line ends, comments,
// separators, byte order marks and bytes that are not UTF-8 are changed at random, and each
// result is read and imported into a job. The reader answers every one (a small regular file)
// with its lines (no line end or TAB in any, 10,000 at most) or a format error, and the import
// with "M3U file format error!" or items that name existing files once each, never a crash
// (the sanitizers watch).

#include "JobTestFixture.h"

#include "core/files/FileHelpers.h"
#include "job/PlayList.h"
#include "job/PlayListImport.h"
#include "tests/support/ByteMutator.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/MutationRounds.h"

#include <QSet>

namespace job {
namespace {

class PlayListMutation : public JobTest {
protected:
    PlayListMutation() {
        makeFile(QStringLiteral("Music/a.mp3"));
        makeFile(QStringLiteral("Music/b.mp3"));
        makeFile(QStringLiteral("Music/Album/t\u00FCne 01.ogg"));
        makeFile(QStringLiteral("Music/caf\u00E9.mp3"));
        makeFile(QStringLiteral("Music/song.mp3"));
        makeFile(QStringLiteral("Music/last.ogg"));
        makeFolder(QStringLiteral("Music/AFolder"));
        elsewhere = makeFile(QStringLiteral("Elsewhere/a.mp3"));
    }

    // Imports mutations of `base` into a fresh job each time, answering OK or (now and then)
    // Cancel to the duplicate questions.
    void runMutations(const QByteArray& base, int iterations, std::uint32_t seed) {
        testsupport::ByteMutator mutator(
            seed, {'\n', '\r', '\t', '#', '/', '.', ' ', '\0', '\xff', '\xc3', '\xef'},
            {"../", "/", "a.mp3\n", "\xEF\xBB\xBF", "\r\n", "Album/", "#EXTINF:-1,x\n",
             elsewhere.toStdString() + "\n"});
        prompt.onAsk = [&](const core::MessageRequest&) {
            prompt.answerNext(mutator.pick(0, 9) == 0 ? core::MessageAnswer::Cancel
                                                      : core::MessageAnswer::Ok);
        };
        const QString list = path(QStringLiteral("Music/list.m3u"));
        const int rounds = testsupport::mutationRounds(iterations);
        for (int i = 0; i < rounds && !HasFailure(); ++i) {
            SCOPED_TRACE(i);
            const QByteArray bytes = QByteArray::fromStdString(mutator.mutate(base.toStdString()));
            writeTextFile(list, bytes);
            const PlayListRead read = loadListFile(list);
            EXPECT_TRUE(read.problem == PlayListProblem::None ||
                        read.problem == PlayListProblem::Format)
                << "a regular file of a few bytes";
            if (read.problem == PlayListProblem::None)
                expectReadable(read.lines);

            const std::size_t asked = prompt.requests().size();
            BackupJob fresh;
            dialogs.answers << list;
            PlayListImport(services, fresh).importM3UList();
            const std::vector<core::MessageRequest> questions(
                prompt.requests().begin() + static_cast<std::ptrdiff_t>(asked),
                prompt.requests().end());
            EXPECT_FALSE(gate.modalDialogOpen);
            if (read.problem != PlayListProblem::None) {
                ASSERT_EQ(questions.size(), 1u) << bytes.toStdString();
                EXPECT_EQ(questions[0].text, QStringLiteral("M3U file format error!"));
                EXPECT_TRUE(fresh.contents().isEmpty());
                continue;
            }
            for (const core::MessageRequest& question : questions)
                EXPECT_TRUE(question.text.endsWith(
                    QStringLiteral("\nItem name duplicated. It will be excluded.")))
                    << question.text.toStdString();
            expectItemsNameExistingFilesOnce(fresh, read.lines);
        }
    }

    static void expectReadable(const QStringList& lines) {
        EXPECT_FALSE(lines.isEmpty());
        EXPECT_LE(lines.size(), kPlayListMaxLines);
        for (const QString& line : lines) {
            EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r') || line.contains(u'\t'))
                << line.toStdString();
        }
    }

    static void expectItemsNameExistingFilesOnce(BackupJob& job, const QStringList& lines) {
        EXPECT_LE(job.contents().count(), lines.size());
        QSet<QString> names;
        for (const ContentsRow& row : job.contents().rows()) {
            EXPECT_TRUE(core::fileExists(row.sourcePath) && core::isNotFolder(row.sourcePath))
                << row.sourcePath.toStdString();
            EXPECT_TRUE(row.sourcePath.endsWith(u'/' + row.nameOnDisc))
                << row.sourcePath.toStdString();
            EXPECT_FALSE(names.contains(row.nameOnDisc)) << row.nameOnDisc.toStdString();
            names.insert(row.nameOnDisc);
        }
    }

    QString elsewhere;
};

// The seeds end their lines with LF, CRLF after a byte order mark, CR, and a mix of them; one
// is in Latin-1.
TEST_F(PlayListMutation, SeedsWithEveryLineEnd) {
    std::uint32_t seed = 20240701;
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("job/fuzz/seeds/lists")) {
        SCOPED_TRACE(name);
        runMutations(QByteArray::fromStdString(bytes), 150, seed++);
    }
}

} // namespace
} // namespace job
