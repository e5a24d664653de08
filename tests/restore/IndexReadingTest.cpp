// The index reading of the restore page over discs in fake drives: the search of the drives'
// roots, one index opened directly, the chooser for several, the first-disc prompt when none
// is found, the messages, and the tree built once with its questions.

#include "IndexFixtures.h"
#include "IndexReadingFakes.h"
#include "core/testing/ContextPaths.h"

#include "core/program/ActionRun.h"
#include "core/testing/FakeDiscAccess.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "restore/IndexReading.h"
#include "restore/IndexSearch.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace restoretest;
using core::MessageAnswer;

// Tests the restore page's reading of a backup index from discs in fake drives, through the
// IndexReadingRig fakes, which all write to one shared log. Each test puts zipped index files on
// fake discs in D and E and scripts the user's answers: the message answer, the chooser's row, and
// the load-disc prompt's cancel or its disc loading. It then presses the read or load button and
// compares the log, the messages and the page's fields. The last test checks on its own which file
// name restore::indexFilePlace picks for a found index.
const QString kWeeklyNov = QStringLiteral("Weekly(2009-11-09-20-40-F)");
const QString kWeeklyDec = QStringLiteral("Weekly(2009-12-01-10-30-D)");

// The fixture inherits the rig, so each test reaches the log, page, prompts and fake discs by
// name.
class IndexReadingTest : public ::testing::Test, protected IndexReadingRig {
protected:
    IndexReadingTest() {
        // Both drive letters are in use; this is why the not-found message names "(D:E:)".
        state.recorders.inUse = {u'D', u'E'};
        core::setContextPath(state.context, &core::ProgramPaths::settingsFile,
                             QString::fromStdString((dir / "VORKAN2.dat").string()));
    }

    // A disc with index files (id -> name prefix "_" or "") in the drive.
    void insertDisc(QChar letter, const std::vector<std::pair<QString, QString>>& indexes,
                    const std::string& text = indexText()) {
        // Every disc gets the same label and a Photos folder. The fake discs are reached through
        // discsInUse, because the rig is built without a disc reader.
        discs.insertDisc(letter, {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
        discs.addEntry(letter, QStringLiteral("\\Photos"), {true, 0, 0});
        for (const auto& [id, prefix] : indexes) {
            const QString name = prefix + QStringLiteral("VORKAN{") + id + QStringLiteral("}.bdx");
            // One archive path in the temporary folder is rewritten for each index, and its bytes
            // become the index file on the disc.
            const std::string archive = (dir / "archive.zip").string();
            writeArchive(archive, name.toStdString(), text);
            discs.addFile(letter, u'\\' + name, QByteArray::fromStdString(readBytes(archive)));
        }
    }

    testsupport::TempDir dir;
    core::ScopedDisplayLocale locale;
};

TEST_F(IndexReadingTest, OneIndexOnTheSecondDriveOpensWithoutTheChooser) {
    // Only E holds an index. Yes is scripted for the Select All question, so "select all" is
    // logged. The target is empty, so "choose folder" follows.
    insertDisc(u'E', {{kWeeklyDec, QStringLiteral("_")}});
    prompt.answerNext(MessageAnswer::Yes);
    reading.readIndexFromDiscs();

    // The log has no chooser and no prompt: one found index is opened directly.
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("check drives 0"),
                           QStringLiteral("build tree of 4 lines"), QStringLiteral("select all"),
                           QStringLiteral("choose folder"), QStringLiteral("focus tree")}));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Select All ?: Do you want to restore all "
                                                     "backup items?")});
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Question);
    // While lines are appended, the title names the drive and the busy flag is set. Both are put
    // back once the load ends.
    EXPECT_EQ(page.titleWhileLoading, QStringLiteral("Open backup index in (E:)..."));
    EXPECT_EQ(page.title, QStringLiteral("Backup Index")) << "the title is put back";
    EXPECT_TRUE(page.busyWhileLoading);
    EXPECT_FALSE(state.gate.actionBusy);
    // The index text matches the next test's, so the differential flag follows from the backup id:
    // the id ending in D gives true, the next test's id ending in F gives false.
    EXPECT_TRUE(page.differential);
    EXPECT_EQ(core::textOf(reading.lastIndex()),
              QStringLiteral("E:\\_VORKAN{") + kWeeklyDec + QStringLiteral("}.bdx"));
    // The found-index list is left empty once the reading ends.
    EXPECT_TRUE(reading.foundIndexList().empty());
}

TEST_F(IndexReadingTest, NoSelectionAndAKnownTargetAskNothingMore) {
    insertDisc(u'D', {{kWeeklyNov, QStringLiteral("_")}});
    // A target is set and No is answered, so neither "select all" nor "choose folder" is logged.
    page.target = QStringLiteral("/home/user/restored");
    prompt.answerNext(MessageAnswer::No);
    reading.readIndexFromDiscs();
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("check drives 0"),
                           QStringLiteral("build tree of 4 lines"), QStringLiteral("focus tree")}));
    EXPECT_FALSE(page.differential);
}

// Both names of one backup on one drive: two records, and either row opens the file without
// the underscore.
TEST_F(IndexReadingTest, BothNamesOnOneDriveOpenTheChooser) {
    insertDisc(u'D', {{kWeeklyNov, QStringLiteral("_")}, {kWeeklyNov, QString()}});
    // The chooser is run once for each row. The log is cleared first, so each pass's first three
    // entries can be compared.
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        log.clear();
        chooser.pick = row;
        reading.readIndexFromDiscs();
        EXPECT_EQ(log.mid(0, 3), (QStringList{QStringLiteral("check drives 0"),
                                              QStringLiteral("chooser with 2 rows, modal 1"),
                                              QStringLiteral("build tree of 4 lines")}));
        // Either row opens the name without the underscore, because indexFilePlace tries that name
        // first (see the last test).
        EXPECT_EQ(core::textOf(reading.lastIndex()),
                  QStringLiteral("D:\\VORKAN{") + kWeeklyNov + QStringLiteral("}.bdx"));
        EXPECT_FALSE(state.gate.modalDialogOpen);
    }
}

TEST_F(IndexReadingTest, IndexesOnSeveralDrivesAreOfferedNewestLast) {
    insertDisc(u'D', {{kWeeklyNov, QStringLiteral("_")}});
    insertDisc(u'E', {{QStringLiteral("Weekly(2009-11-02-21-15-F)"), QStringLiteral("_")},
                      {kWeeklyDec, QStringLiteral("_")}});
    // Three indexes on two drives. Row 2 is the last row, which holds the latest time key.
    chooser.pick = 2;
    reading.readIndexFromDiscs();
    ASSERT_EQ(chooser.rows.size(), 3u);
    // The rows are sorted by time key, oldest first, whichever drive they are on, so D's single
    // index falls in the middle.
    EXPECT_EQ(chooser.rows[0].timeKey, QStringLiteral("2009-11-02-21-15"));
    EXPECT_EQ(chooser.rows[1].drive, QStringLiteral("D:"));
    EXPECT_EQ(chooser.rows[2].timeKey, QStringLiteral("2009-12-01-10-30"));
    EXPECT_EQ(core::textOf(reading.lastIndex()),
              QStringLiteral("E:\\_VORKAN{") + kWeeklyDec + QStringLiteral("}.bdx"));
    EXPECT_TRUE(page.differential);

    // Cancel opens nothing: no tree, no question.
    log.clear();
    // With -1 the chooser opens nothing, and the tree is still focused.
    chooser.pick = -1;
    reading.readIndexFromDiscs();
    EXPECT_EQ(log, (QStringList{QStringLiteral("check drives 0"),
                                QStringLiteral("chooser with 3 rows, modal 1"),
                                QStringLiteral("focus tree")}));
}

// Job names are taken whole: a ";" splits nothing, outer blanks stay in the file's name.
TEST_F(IndexReadingTest, JobNamesWithSeparatorsAndBlanksOpenTheirFile) {
    for (const QString& id : {QStringLiteral(" A;B (x) (2009-11-09-20-40-F)"),
                              QStringLiteral("  lead(2009-11-09-20-40-F)"),
                              QStringLiteral("trail  (2009-11-09-20-40-F)")}) {
        SCOPED_TRACE(id.toStdString());
        // The disc is ejected first, so each pass finds only the index of its own id.
        discs.ejectDisc(u'D');
        insertDisc(u'D', {{id, QStringLiteral("_")}});
        log.clear();
        reading.readIndexFromDiscs();
        EXPECT_EQ(core::textOf(reading.lastIndex()),
                  QStringLiteral("D:\\_VORKAN{") + id + QStringLiteral("}.bdx"));
        EXPECT_TRUE(log.contains(QStringLiteral("build tree of 4 lines")));
    }
}

TEST_F(IndexReadingTest, NoIndexAsksForTheFirstDiscThenNamesTheDrives) {
    // D holds a disc with no index, and E holds no disc. The first-disc prompt returns loaded, but
    // nothing is added, so the search finds nothing again.
    insertDisc(u'D', {});
    reading.readIndexFromDiscs();
    EXPECT_EQ(log, (QStringList{QStringLiteral("check drives 0"),
                                QStringLiteral("prompt kind 3 variant 0 first, stop 0"),
                                QStringLiteral("focus tree"), QStringLiteral("focus tree")}));
    // The message comes once. "focus tree" is logged twice: once by the search nested after the
    // prompt, and once by the outer one.
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "Read Index: Backup index file not found in drive (D:E:).")});
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
    EXPECT_FALSE(state.gate.actionBusy);

    // Cancel at the prompt: nothing more.
    log.clear();
    // With cancel at the prompt, no new message is added. The one request counted is the earlier
    // not-found message.
    discPrompt.cancel = true;
    reading.readIndexFromDiscs();
    EXPECT_EQ(log, (QStringList{QStringLiteral("check drives 0"),
                                QStringLiteral("prompt kind 3 variant 0 first, stop 0"),
                                QStringLiteral("focus tree")}));
    EXPECT_EQ(prompt.requests().size(), 1u);
}

// The disc loaded at the prompt is read by the nested search; the tree is built and the
// question asked once.
TEST_F(IndexReadingTest, TheDiscLoadedAtThePromptIsRead) {
    // The user's disc load is simulated inside the prompt: an index without the underscore goes
    // into E.
    discPrompt.onPrompt = [this] {
        EXPECT_FALSE(state.gate.actionBusy) << "the prompt runs outside the search's busy span";
        insertDisc(u'E', {{kWeeklyNov, QString()}});
    };
    reading.readIndexFromDiscs();
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("check drives 0"),
                           QStringLiteral("prompt kind 3 variant 0 first, stop 0"),
                           QStringLiteral("build tree of 4 lines"), QStringLiteral("choose folder"),
                           QStringLiteral("focus tree"), QStringLiteral("focus tree")}));
    // The Select All question is asked once, even though both the nested and the outer search end.
    // The log shows no "select all", and "choose folder" follows because the target is empty.
    EXPECT_EQ(prompt.requests().size(), 1u) << "one Select All question";
}

TEST_F(IndexReadingTest, LoadDiscAsksForTheFirstDiscFirst) {
    insertDisc(u'D', {{kWeeklyNov, QStringLiteral("_")}});
    {
        // An earlier action requests a stop and leaves its scope. The prompt below still logs
        // "stop 0", because the stop belonged to that action only.
        core::RecordingEventLog earlierLog;
        core::ActionRun earlier(earlierLog);
        const core::RunningAction running(earlier);
        core::RunningAction::requestStop(); // an earlier action's stop stays with it
    }
    // loadDiscs prompts for the first disc before searching, even though D already holds an index.
    // It also drives the event pump at least once.
    reading.loadDiscs();
    EXPECT_EQ(log.mid(0, 3), (QStringList{QStringLiteral("check drives 0"),
                                          QStringLiteral("prompt kind 3 variant 0 first, stop 0"),
                                          QStringLiteral("build tree of 4 lines")}));
    EXPECT_GE(pump.passes(), 1);

    // None found after the prompt: the message at once, no second prompt.
    discs.ejectDisc(u'D');
    log.clear();
    reading.loadDiscs();
    EXPECT_EQ(log, (QStringList{QStringLiteral("check drives 0"),
                                QStringLiteral("prompt kind 3 variant 0 first, stop 0"),
                                QStringLiteral("focus tree")}));
    EXPECT_EQ(messages().back(),
              QStringLiteral("Read Index: Backup index file not found in drive (D:E:)."));
}

TEST_F(IndexReadingTest, TheButtonsWaitForTheDrivesAndForOtherWork) {
    insertDisc(u'D', {{kWeeklyNov, QStringLiteral("_")}});
    // While an action is busy or a modal dialog is open, both buttons return before the drive
    // check, so nothing is logged.
    for (bool* flag : {&state.gate.actionBusy, &state.gate.modalDialogOpen}) {
        *flag = true;
        reading.loadDiscs();
        reading.readIndexFromDiscs();
        *flag = false;
    }
    EXPECT_TRUE(log.isEmpty());

    // A failed drive check opens the device settings; without a drive nothing is read.
    drives.drivesFit = false;
    state.recorders.inUse = {};
    reading.loadDiscs();
    reading.readIndexFromDiscs();
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("check drives 0"), QStringLiteral("device settings"),
                           QStringLiteral("check drives 0"), QStringLiteral("device settings")}));

    // A drive configured in the settings is read.
    log.clear();
    // Once the settings leave D in use, D is read even though the drive check still fails.
    state.recorders.inUse = {u'D'};
    reading.readIndexFromDiscs();
    EXPECT_EQ(log.mid(0, 3),
              (QStringList{QStringLiteral("check drives 0"), QStringLiteral("device settings"),
                           QStringLiteral("build tree of 4 lines")}));
}

TEST_F(IndexReadingTest, AFormatErrorIsToldAndLoadsNothing) {
    // The first nine characters of the index text are replaced with a lower-case header, which the
    // reader refuses as a format error.
    insertDisc(u'D', {{kWeeklyNov, QStringLiteral("_")}}, "vorkan2.0" + indexText().substr(9));
    reading.readIndexFromDiscs();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Error: Backup index file format error.")});
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
    // Nothing reaches the page, and no tree is built.
    EXPECT_TRUE(page.lines.isEmpty());
    EXPECT_EQ(log, (QStringList{QStringLiteral("check drives 0"), QStringLiteral("focus tree")}));
}

TEST_F(IndexReadingTest, AHeaderOnlyIndexLoadsOneLineAndNoTree) {
    // An index with only a header loads one line. No tree is built and no question is asked.
    insertDisc(u'D', {{kWeeklyNov, QStringLiteral("_")}},
               "VORKAN2.0\tWeekly\t0\t0\t0\t20091109204000\t0\t0\t0\t1\r\n");
    reading.readIndexFromDiscs();
    EXPECT_TRUE(prompt.requests().empty());
    EXPECT_EQ(page.lines.size(), 1);
    EXPECT_EQ(log, (QStringList{QStringLiteral("check drives 0"), QStringLiteral("focus tree")}));
}

TEST_F(IndexReadingTest, APathThatDoesNotExistIsReadSilently) {
    // A line is set beforehand to show that reading a path absent from the discs leaves the page's
    // text alone.
    page.lines = QStringList{QStringLiteral("kept")};
    reading.loadIndexText(
        *core::sourcePlaceOf(QStringLiteral("D:\\VORKAN{none(2009-11-09-20-40-F)}.bdx")));
    // The path is still remembered as the last index, even though nothing could be read.
    EXPECT_EQ(core::textOf(reading.lastIndex()),
              QStringLiteral("D:\\VORKAN{none(2009-11-09-20-40-F)}.bdx"));
    EXPECT_TRUE(prompt.requests().empty());
    EXPECT_EQ(page.lines, QStringList{QStringLiteral("kept")});
}

// Names on the disc are found as they were written: a look-alike in another letter case is not
// the file; a file the search matched in another case is opened under its listed name.
TEST(IndexFilePath, TheNameWithoutUnderscoreIsTriedFirst) {
    core::FakeDiscAccess discs;
    // Drive D holds an empty disc, so the found name with the underscore is returned as it is.
    discs.insertDisc(u'D', {});
    const job::FoundIndex found{'D', "_VORKAN{ X (2009-11-09-20-40-F)}.bdx",
                                " X (2009-11-09-20-40-F)"};
    EXPECT_EQ(restore::indexFilePlace(found, discs).text(),
              QStringLiteral("D:\\_VORKAN{ X (2009-11-09-20-40-F)}.bdx"));
    // The look-alike name differs in letter case from the name without the underscore, so it does
    // not count as that file.
    discs.addFile(u'D', QStringLiteral("\\vorkan{ x (2009-11-09-20-40-F)}.bdx"), "x");
    EXPECT_EQ(restore::indexFilePlace(found, discs).text(),
              QStringLiteral("D:\\_VORKAN{ X (2009-11-09-20-40-F)}.bdx"));
    // Once the name without the underscore exists exactly as written, it is preferred.
    discs.addFile(u'D', QStringLiteral("\\VORKAN{ X (2009-11-09-20-40-F)}.bdx"), "x");
    EXPECT_EQ(restore::indexFilePlace(found, discs).text(),
              QStringLiteral("D:\\VORKAN{ X (2009-11-09-20-40-F)}.bdx"));

    const job::FoundIndex lower{'D', "_vorkan{ y (2009-11-09-20-40-F)}.bdx",
                                " y (2009-11-09-20-40-F)"};
    // A found name in lower case is opened under the name listed on the disc.
    discs.addFile(u'D', QStringLiteral("\\_vorkan{ y (2009-11-09-20-40-F)}.bdx"), "y");
    EXPECT_EQ(restore::indexFilePlace(lower, discs).text(),
              QStringLiteral("D:\\_vorkan{ y (2009-11-09-20-40-F)}.bdx"));
}

} // namespace
