/*
 * Tests how play list lines become paths, how a list file is read into lines or a problem, and how
 * the M3U import adds a list's entries to a job. playListEntryPath turns one line into a full
 * path, or an empty string when the line names nothing usable. loadListFile reads the whole file
 * into lines, or reports why it cannot. PlayListImport takes its file from the scripted dialog
 * (each path queued in dialogs.answers answers one dialog), loads the list and adds the files that
 * exist as contents rows. It reports through the prompt, whose recorded requests and queued
 * answers the tests inspect and script.
 */
#include "JobTestFixture.h"

#include "core/settings/IniValues.h"
#include "job/ItemAdder.h"
#include "job/PlayList.h"
#include "job/PlayListImport.h"
#include "tests/support/BoundedRun.h"
#include "tests/support/ScopedWorkingFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace job {
namespace {

// Each case pairs a raw line with the path expected. Blanks around a line are trimmed, and a
// relative entry is joined to the folder with one slash, even when it climbs with "..".
// Backslashes are ordinary characters, so a drive-letter path stays relative and is joined as it
// is. Comment lines, whatever blanks lead them, and blank lines give an empty string.
TEST(PlayList, EntryLinesBecomePaths) {
    const QString folder = QStringLiteral("/home/u/Music");
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"song.mp3", "/home/u/Music/song.mp3"},
        {"  song.mp3  ", "/home/u/Music/song.mp3"},
        {"Album/track 01.ogg", "/home/u/Music/Album/track 01.ogg"},
        {"../Other/x.mp3", "/home/u/Music/../Other/x.mp3"},
        {"/srv/audio/a.flac", "/srv/audio/a.flac"},
        {"C:\\Music\\song.mp3", "/home/u/Music/C:\\Music\\song.mp3"},
        {"#EXTM3U", ""},
        {"#EXTINF:123,Artist - Title", ""},
        {"   # indented comment", ""},
        {"", ""},
        {"    ", ""},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(playListEntryPath(QString::fromUtf8(line), folder), QString::fromUtf8(expected))
            << line;
    // With the root as the list's folder the join yields "/a.mp3", not a doubled slash.
    EXPECT_EQ(playListEntryPath(QStringLiteral("a.mp3"), QStringLiteral("/")),
              QStringLiteral("/a.mp3"));
}

// A relative entry is read against the play list's own folder only: a play list named by no
// full path has no folder to read it against, and the working folder is never one.
TEST(PlayList, ARelativeEntryNeedsTheFullPathOfThePlayListsFolder) {
    // ".", "Music" and "E:\\Music" are not full paths on this platform and "" is no folder at all,
    // so each gives an empty path for a relative entry. An absolute entry passes through unchanged
    // whatever the folder is.
    for (const char* folder : {".", "Music", "", "E:\\Music"}) {
        EXPECT_EQ(playListEntryPath(QStringLiteral("song.mp3"), QString::fromUtf8(folder)),
                  QString())
            << folder;
        EXPECT_EQ(playListEntryPath(QStringLiteral("/srv/a.flac"), QString::fromUtf8(folder)),
                  QStringLiteral("/srv/a.flac"))
            << folder;
    }
}

// Fixture whose import answers the file dialog once with the full path of a file under the test
// folder, then imports into the fixture's job.
class PlayListTest : public JobTest {
protected:
    // Imports the play list at `relative` (the dialog answers with it).
    void import(const QString& relative) {
        dialogs.answers << path(relative);
        PlayListImport(services, job).importM3UList();
    }

    // The rows' names on disc in row order, which the tests read as the order of addition.
    QStringList names() const {
        QStringList out;
        for (const ContentsRow& row : job.contents().rows())
            out << row.nameOnDisc;
        return out;
    }
};

// Each Format case is a different refusal: a file that does not exist, a file of zero bytes, a TAB
// inside any line, and more than 10,000 lines.
TEST_F(PlayListTest, LoadingRefusesEmptyTabbedAndOverlongLists) {
    const auto problem = [](const QString& file) {
        return loadListFile(file).problem;
    };
    EXPECT_EQ(problem(path(QStringLiteral("none.m3u"))), PlayListProblem::Format);
    EXPECT_EQ(problem(makeFile(QStringLiteral("empty.m3u"), "")), PlayListProblem::Format);
    EXPECT_EQ(problem(makeFile(QStringLiteral("tab.m3u"), "a.mp3\nb\t.mp3\n")),
              PlayListProblem::Format);
    QByteArray tooLong;
    for (int i = 0; i < 10001; ++i)
        tooLong += "#\n";
    EXPECT_EQ(problem(makeFile(QStringLiteral("long.m3u"), tooLong)), PlayListProblem::Format);
    // A bare CR ends a line just as LF does, so 10,001 CRs are 10,001 lines and exceed the limit
    // like the 10,001 "#\n" lines above.
    EXPECT_EQ(problem(makeFile(QStringLiteral("longcr.m3u"), QByteArray(10001, '\r'))),
              PlayListProblem::Format);
    // Dropping one "#\n" leaves exactly 10,000 lines, and that list is read, so the line limit is
    // inclusive.
    tooLong.chop(2);
    const PlayListRead max = loadListFile(makeFile(QStringLiteral("max.m3u"), tooLong));
    ASSERT_EQ(max.problem, PlayListProblem::None);
    EXPECT_EQ(max.lines.size(), 10000);
}

TEST_F(PlayListTest, LoadingReadsEveryLineEnding) {
    // The UTF-8 byte order mark is dropped, CRLF, LF and lone CR each end a line, and the last
    // line is kept without a line end.
    const PlayListRead read = loadListFile(makeFile(QStringLiteral("ends.m3u"), "\xEF\xBB\xBF"
                                                                                "a\r\nb\nc\rd"));
    ASSERT_EQ(read.problem, PlayListProblem::None);
    EXPECT_EQ(read.lines, (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                       QStringLiteral("c"), QStringLiteral("d")}));
    // A byte that is not valid UTF-8 makes the reader fall back to Latin-1, so 0xE9 becomes é.
    const PlayListRead latin = loadListFile(makeFile(QStringLiteral("latin.m3u"), "caf\xE9.mp3\n"));
    ASSERT_EQ(latin.problem, PlayListProblem::None);
    EXPECT_EQ(latin.lines.at(0), QStringLiteral("caf\u00E9.mp3"));
}

// Play lists that are no lists: a FIFO no player ever writes to, a link to a device that never
// ends, a folder, a file beyond any list of 10,000 paths, a link that leads to itself. Each is
// refused with its message, which says why, in bounded memory and time, and nothing is added.
TEST_F(PlayListTest, OnlyARegularFileOfBoundedSizeIsRead) {
    // A.mp3 exists and the huge list names it, so a list wrongly read would add a row and fail the
    // emptiness check below.
    makeFile(QStringLiteral("Music/a.mp3"));
    const QString fifo = path(QStringLiteral("Music/fifo.m3u"));
    // The FIFO has no writer, so a reader that opened it and waited for data would block; the
    // bounded run turns such a hang into a failure.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = path(QStringLiteral("Music/zero.m3u"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString huge = makeFile(QStringLiteral("Music/huge.m3u"), "a.mp3\n");
    // One byte past kPlayListMaxBytes, which the expected message below shows as 40.0 MB.
    ASSERT_TRUE(QFile(huge).resize(kPlayListMaxBytes + 1)); // sparse: no disk space taken
    const QString loop = path(QStringLiteral("Music/loop.m3u"));
    // A link to itself makes every open fail with ELOOP, and the expected text ends with that
    // error's system message and a full stop.
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString notRegular =
        QStringLiteral("M3U file open error!\nThe file is not a regular file.");
    const std::pair<QString, QString> cases[] = {
        {fifo, notRegular},
        {zero, notRegular},
        {makeFolder(QStringLiteral("Music/folder.m3u")), notRegular},
        {huge, QStringLiteral("M3U file open error!\nThe file is larger than 40.0 MB.")},
        {loop, QStringLiteral("M3U file open error!\nThe file cannot be read: ") +
                   QString::fromLocal8Bit(std::strerror(ELOOP)) + u'.'},
    };
    for (const auto& [list, text] : cases) {
        SCOPED_TRACE(list.toStdString());
        // The load runs within 256 MiB (256 << 20 bytes) and 20 seconds. The lambda's result, the
        // problem as an int, comes back as exitCode, so finishing alone does not pass: the code
        // must differ from None.
        const testsupport::BoundedRun run = testsupport::runBounded(
            [&list = list] { return static_cast<int>(loadListFile(list).problem); },
            std::size_t(256) << 20, std::chrono::seconds(20));
        EXPECT_FALSE(run.overMemory);
        EXPECT_FALSE(run.overTime);
        ASSERT_TRUE(run.finished);
        EXPECT_NE(run.exitCode, static_cast<int>(PlayListProblem::None));

        // The prompt keeps its requests across loop rounds, so each import is measured from the
        // count before it and must add exactly one message.
        const std::size_t before = prompt.requests().size();
        dialogs.answers << list;
        PlayListImport(services, job).importM3UList();
        ASSERT_EQ(prompt.requests().size(), before + 1);
        const core::MessageRequest& told = prompt.requests().back();
        EXPECT_EQ(told.text, text);
        EXPECT_EQ(told.title, QStringLiteral("Error"));
        EXPECT_EQ(told.icon, core::MessageIcon::Critical);
        EXPECT_TRUE(job.contents().isEmpty());
        EXPECT_FALSE(gate.modalDialogOpen);
    }
}

TEST_F(PlayListTest, TheImportStopsWhenTheJobHoldsItsItems) {
    makeFile(QStringLiteral("Music/a.mp3"));
    makeFile(QStringLiteral("Music/b.mp3"));
    makeFile(QStringLiteral("Music/c.mp3"));
    makeFile(QStringLiteral("Music/list.m3u"), "a.mp3\nmissing.mp3\nb.mp3\nc.mp3\n");
    // Pre-filling to two rows below kContentsRowLimit leaves two free slots. A.mp3 takes one,
    // missing.mp3 is skipped without a message, b.mp3 takes the last, and c.mp3 then raises the
    // single stop message and is not added.
    std::vector<ContentsRow> rows(kContentsRowLimit - 2);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].nameOnDisc = QString::number(i);
    job.contents().replaceAll(std::move(rows));
    import(QStringLiteral("Music/list.m3u"));
    EXPECT_EQ(job.contents().count(), kContentsRowLimit);
    // B.mp3 in the last row shows that the missing entry used no slot.
    EXPECT_EQ(job.contents().row(kContentsRowLimit - 1).nameOnDisc, QStringLiteral("b.mp3"));
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Backup data contents has exceeded maximum 10,000 items limitation."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Stop Adding"));
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Exclamation);
    EXPECT_TRUE(job.jobChanged());
}

TEST_F(PlayListTest, ImportsRelativeAndAbsoluteEntriesThatExist) {
    // 2048 bytes are expected to show as "2 KB". Of the list, only song.mp3, the UTF-8 named file
    // in Album and the absolute path exist as files, so only they are added. The missing file, the
    // folder and the backslash path are skipped without any message.
    makeFile(QStringLiteral("Music/song.mp3"), QByteArray(2048, 'm'));
    makeFile(QStringLiteral("Music/Album/t\u00FCne 01.ogg"));
    const QString elsewhere = makeFile(QStringLiteral("Elsewhere/abs.flac"));
    makeFolder(QStringLiteral("Music/AFolder"));
    makeFile(QStringLiteral("Music/list.m3u"), "#EXTM3U\n"
                                               "#EXTINF:1,Song\n"
                                               "song.mp3\n"
                                               "   # a comment with blanks before it\n"
                                               "\n"
                                               "Album/t\xC3\xBCne 01.ogg\n" +
                                                   elsewhere.toUtf8() +
                                                   "\n"
                                                   "missing.mp3\n"
                                                   "AFolder\n"
                                                   "\\Other\\song.mp3\n");
    // Shown first so the test can see the import hide it.
    job.showEstimateIndicator(true);
    import(QStringLiteral("Music/list.m3u"));

    EXPECT_EQ(names(), (QStringList{QStringLiteral("song.mp3"), QStringLiteral("t\u00FCne 01.ogg"),
                                    QStringLiteral("abs.flac")}));
    const ContentsRow& song = job.contents().row(0);
    EXPECT_EQ(song.kind, ItemKind::File);
    EXPECT_EQ(song.sourcePath, path(QStringLiteral("Music/song.mp3")));
    EXPECT_EQ(song.sizeText, QStringLiteral("2 KB"));
    EXPECT_FALSE(song.hasIncludeBox());
    EXPECT_EQ(job.contents().row(2).sourcePath, elsewhere);
    // The last added row, index 2, becomes the current row.
    EXPECT_EQ(job.contents().current(), 2);
    EXPECT_TRUE(job.jobChanged());
    EXPECT_FALSE(job.estimateIndicatorShown());
    EXPECT_FALSE(gate.modalDialogOpen);
    EXPECT_TRUE(prompt.requests().empty());

    // One dialog was opened; its title and filter are checked against the texts expected.
    const FileDialogRequest& request = dialogs.requests.at(0);
    EXPECT_EQ(request.title, QStringLiteral("Hoardwell to DVD - Import M3U File List"));
    EXPECT_EQ(request.filter, QStringLiteral("Multimedia Playlist File(*.m3u)"));
    // The list's folder is stored under Backup/M3UPath in the settings file.
    EXPECT_EQ(core::readIniValue(QStringLiteral("Backup"), QStringLiteral("M3UPath"), QString(),
                                 context.settingsFile()),
              path(QStringLiteral("Music")));
}

// A play list reached by a relative path ("./list.m3u") adds none of its relative entries, not
// the files of the working folder named like them; its full paths are added.
TEST_F(PlayListTest, TheRelativeEntriesOfARelativePlayListAreNotReadInTheWorkingFolder) {
    // The decoy has the entry's name and sits in the working folder, so adding it would show a
    // relative entry read there.
    const QString elsewhere = makeFile(QStringLiteral("Elsewhere/abs.flac"));
    makeFile(QStringLiteral("cwd/song.mp3"), "decoy");
    makeFile(QStringLiteral("cwd/list.m3u"), "song.mp3\n./song.mp3\n" + elsewhere.toUtf8() + "\n");
    const testsupport::ScopedWorkingFolder working(path(QStringLiteral("cwd")));
    // A relative answer gives no full-path folder, so "song.mp3" and "./song.mp3" both yield empty
    // paths; only the absolute entry is added, and without a question.
    dialogs.answers << QStringLiteral("./list.m3u");
    PlayListImport(services, job).importM3UList();
    EXPECT_EQ(names(), QStringList{QStringLiteral("abs.flac")});
    EXPECT_EQ(job.contents().row(0).sourcePath, elsewhere);
    EXPECT_TRUE(prompt.requests().empty());
}

// On a second import every entry's name is already in the job, so each raises an OK/Cancel
// question. Two Ok answers are queued, so both entries are excluded and the import runs to its
// end. Nothing is added, so the job-changed flag, cleared beforehand, stays false.
TEST_F(PlayListTest, ASecondImportAsksAboutEveryEntry) {
    makeFile(QStringLiteral("Music/a.mp3"));
    makeFile(QStringLiteral("Music/b.mp3"));
    makeFile(QStringLiteral("Music/list.m3u"), "a.mp3\nb.mp3\n");
    import(QStringLiteral("Music/list.m3u"));
    job.setJobChangedFlag(false);

    dialogs.answers << path(QStringLiteral("Music/list.m3u"));
    prompt.answerNext(core::MessageAnswer::Ok);
    prompt.answerNext(core::MessageAnswer::Ok);
    PlayListImport(services, job).importM3UList();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.mp3")}));
    ASSERT_EQ(prompt.requests().size(), 2u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("a.mp3\nItem name duplicated. It will be excluded."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompt.requests()[0].buttons, core::MessageButtons::OkCancel);
    EXPECT_FALSE(job.jobChanged());
}

TEST_F(PlayListTest, CancelAtADuplicateStopsAndKeepsWhatWasAdded) {
    makeFile(QStringLiteral("Music/new.mp3"));
    makeFile(QStringLiteral("Music/old.mp3"));
    makeFile(QStringLiteral("Music/later.mp3"));
    makeFile(QStringLiteral("Music/list.m3u"), "new.mp3\nold.mp3\nlater.mp3\n");
    // Old.mp3 is already a row, its source elsewhere; the duplicate check goes by the name on
    // disc.
    contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("old.mp3"), path("x"));
    job.setJobChangedFlag(false);
    // New.mp3 is added first, the Cancel at old.mp3 ends the import, and later.mp3 is never
    // reached. The row already added stays and marks the job changed.
    prompt.answerNext(core::MessageAnswer::Cancel);
    import(QStringLiteral("Music/list.m3u"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("old.mp3"), QStringLiteral("new.mp3")}));
    EXPECT_TRUE(job.jobChanged());
}

// The duplicate check compares names with case: Song.MP3 is added beside song.mp3 and no question
// is asked.
TEST_F(PlayListTest, ANameDifferingOnlyInCaseIsAdded) {
    makeFile(QStringLiteral("Music/Song.MP3"));
    makeFile(QStringLiteral("Music/list.m3u"), "Song.MP3\n");
    contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("song.mp3"), path("x"));
    import(QStringLiteral("Music/list.m3u"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("song.mp3"), QStringLiteral("Song.MP3")}));
    EXPECT_TRUE(prompt.requests().empty());
}

// A TAB makes loading fail with Format; the import then shows one critical message, adds nothing
// and leaves the job unchanged.
TEST_F(PlayListTest, AListThatCannotBeUsedIsAFormatError) {
    makeFile(QStringLiteral("bad.m3u"), "a\tb\n");
    import(QStringLiteral("bad.m3u"));
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text, QStringLiteral("M3U file format error!"));
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
    EXPECT_TRUE(job.contents().isEmpty());
    EXPECT_FALSE(job.jobChanged());
    EXPECT_FALSE(gate.modalDialogOpen);
}

TEST_F(PlayListTest, ACancelledDialogDoesNothing) {
    // With no dialog answer queued the dialog counts as cancelled: no message is shown and M3UPath
    // is not written, so reading it returns the default given.
    PlayListImport(services, job).importM3UList();
    EXPECT_TRUE(prompt.requests().empty());
    EXPECT_EQ(core::readIniValue(QStringLiteral("Backup"), QStringLiteral("M3UPath"),
                                 QStringLiteral("unset"), context.settingsFile()),
              QStringLiteral("unset"));
}

} // namespace
} // namespace job
