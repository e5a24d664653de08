/*
 * Tests the disc-record and recent-backup stores against their grid files in a temporary folder:
 * order and trimming on append, hidden columns, round trips of awkward text, and how damaged,
 * oversized, half-written or unwritable files are handled. Helpers build records from a number,
 * seed a disc log in the saved grid format, and toggle a folder's immutable flag through the Linux
 * ioctl. Row 0 of each list is the caption row, and the largest files accepted on load are 201 and
 * 101 rows. A file that cannot be read is renamed aside, reported once through the prompt, and
 * replaced by a fresh file on the next save.
 */
#include "core/gridfile/GridFile.h"
#include "core/records/DiscRecords.h"
#include "core/records/OutputGrid.h"
#include "core/records/RecentBackups.h"
#include "core/records/RecordFile.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "tests/core/FileBytes.h"
#include "tests/support/CraftedGridFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using core::DiscRecord;
using core::RecentBackupRecord;

using coretest::readBytes;
using coretest::writeBytes;

// The minute is n modulo 60 in two digits, so 201 gives 21, while the job and label carry n in
// full.
DiscRecord discRecord(int n) {
    return {"E:",
            "",
            QStringLiteral("13:%1 12/23/24").arg(n % 60, 2, 10, QChar(u'0')),
            "Backup",
            QStringLiteral("Job %1").arg(n),
            QStringLiteral("Backup #%1").arg(n),
            "DVD 4.7GB",
            "Success."};
}

// Every recent record starts with the uncompleted note and a job file named after n.
RecentBackupRecord recentRecord(int n) {
    return {QStringLiteral("13:01 12/%1/24").arg(n),
            QStringLiteral("Job %1").arg(n),
            "1200",
            "4.4 GB",
            "DVD 4.7GB",
            "1",
            core::kNoteUncompleted,
            QStringLiteral("/home/u/job%1.jbf").arg(n)};
}

// A disc-records file with records n..1 (newest first), as the program writes it.
void seedDiscLog(const QString& path, int count, int noteLength = 8) {
    // Row 0 is the caption row; records follow from n down to 1, each note being noteLength copies
    // of one letter chosen by n modulo 26.
    core::GridData grid{QStringLiteral("disclog"), DiscRecord::kColumns, {}, {}};
    grid.rows.append(core::GridRow{DiscRecord::captions(), {}, false});
    for (int n = count; n >= 1; --n) {
        DiscRecord record = discRecord(n);
        record.note = QString(noteLength, QChar(u'a' + n % 26));
        QList<QString> cells;
        for (int column = 0; column < DiscRecord::kColumns; ++column)
            cells.append(record.cell(column));
        grid.rows.append(core::GridRow{cells, {}, false});
    }
    ASSERT_TRUE(core::GridFile::save(path, grid));
}

// Makes a folder immutable (nothing in it can be renamed or created) or normal again;
// false where the file system or the user's rights do not allow it.
bool setImmutable(const QString& folder, bool immutable) {
    // O_DIRECTORY makes the open fail on anything but a folder.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    // The flags are read first so only the immutable bit changes; the descriptor is closed whether
    // or not the calls succeed.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

struct RecordStores : ::testing::Test {
    core::ScopedDisplayLocale locale;
    QTemporaryDir dir;
    core::ScriptedMessagePrompt prompt;
    QString discLog = dir.filePath(QStringLiteral("DiscLog.dat"));
    QString recentFile = dir.filePath(QStringLiteral("RecentBackup.dat"));
};

TEST_F(RecordStores, TheNewestDiscRecordComesFirstTrimmedAndThe201stPushesOutTheOldest) {
    // 199 records plus the caption make 200 rows, so the first append reaches 201 and the second
    // must drop Backup #1 to stay there.
    seedDiscLog(discLog, 199);
    core::DiscRecords records(discLog, QString());
    records.loadDiscRecord(prompt);
    core::OutputGrid output(core::ActionPage::Backup);
    for (int n = 200; n <= 201; ++n) {
        DiscRecord record = discRecord(n);
        // The padding is trimmed on store, as the check of row 1 shows.
        record.labelId = QStringLiteral("  ") + record.labelId + QStringLiteral(" ");
        records.appendDiscRecord(output, output.append(record));
        EXPECT_EQ(records.rows(), 201);
    }
    EXPECT_EQ(records.text(1, 5), "Backup #201");
    EXPECT_EQ(records.text(200, 5), "Backup #2");
    // An append makes the new row 1 current at column 0.
    EXPECT_EQ(records.currentRow(), 1);
    EXPECT_EQ(records.currentColumn(), 0);

    core::DiscRecords reloaded(discLog, QString());
    reloaded.loadDiscRecord(prompt);
    ASSERT_EQ(reloaded.rows(), 201);
    for (int column = 0; column < DiscRecord::kColumns; ++column)
        EXPECT_EQ(reloaded.text(1, column), records.text(1, column));
    EXPECT_EQ(reloaded.text(200, 4), "Job 2");
    EXPECT_TRUE(prompt.requests().empty());
}

TEST_F(RecordStores, TheStartPageShowsDiscRecordsWithoutDriveAndDiscNumber) {
    const core::DiscRecords records(discLog, QString());
    // Columns 0 and 1 are hidden; widths are in characters, one per column in order.
    const int widths[] = {5, 6, 20, 14, 44, 16, 20, 97};
    for (int column = 0; column < DiscRecord::kColumns; ++column) {
        EXPECT_EQ(records.column(column).hidden, column < 2);
        EXPECT_EQ(records.column(column).widthChars, widths[column]);
        EXPECT_EQ(records.text(0, column), DiscRecord::captions()[column]);
    }
    EXPECT_EQ(records.column(4).align, core::ColumnAlign::Default);
}

TEST_F(RecordStores, With100RecentBackupsTheNextLeaves99) {
    {
        // An empty path lets the list take 100 records with no file behind it, which RecordFile
        // then writes in one go.
        core::RecentBackups unsaved{QString()}; // filled without a save each time
        for (int n = 1; n <= 100; ++n)
            unsaved.insertNewest(recentRecord(n));
        ASSERT_EQ(unsaved.rows(), 101);
        core::RecordFile file(recentFile, core::RecentBackups::fileKind(), QString());
        ASSERT_TRUE(file.save(unsaved));
    }
    core::RecentBackups recent(recentFile);
    recent.loadRecentBackups(prompt);
    ASSERT_EQ(recent.rows(), 101);
    recent.insertNewest(recentRecord(101));
    // The 101-row file loads in full, but the insert trims to 100 rows: the caption and 99 records
    // from Job 101 down to Job 3, so Jobs 1 and 2 are gone.
    ASSERT_EQ(recent.rows(), 100);
    EXPECT_EQ(recent.text(1, 1), "Job 101");
    EXPECT_EQ(recent.text(99, 1), "Job 3"); // the newest and the 98 after it

    core::RecentBackups reloaded(recentFile);
    reloaded.loadRecentBackups(prompt);
    EXPECT_EQ(reloaded.rows(), 100);
}

TEST_F(RecordStores, RecentBackupsBeyondTheListAreSetAside) {
    // 102 rows is one past what a recent file may hold, so the whole file is refused and renamed
    // aside with its bytes unchanged.
    const QByteArray bytes = testsupport::craftedGridFile("recent", 8, "{}", 102);
    writeBytes(recentFile, bytes);
    core::RecentBackups recent(recentFile);
    recent.loadRecentBackups(prompt);
    EXPECT_EQ(recent.rows(), 1);
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_TRUE(prompt.requests()[0].text.startsWith(
        QStringLiteral("The recent backups file cannot be read (the file has more than 101 "
                       "rows). It was renamed to")))
        << prompt.requests()[0].text.toStdString();
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("RecentBackup.dat.*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readBytes(dir.filePath(aside[0])), bytes);
}

TEST_F(RecordStores, ARecentBackupIsCompletedWhenItEnds) {
    core::RecentBackups recent(recentFile);
    // With only the caption row there is no newest record, so no file is written.
    recent.setNewestNote(RecentBackupRecord::completedNote(false)); // nothing to complete
    EXPECT_FALSE(QFile::exists(recentFile));

    const RecentBackupRecord started =
        RecentBackupRecord::started(QDateTime(QDate(2024, 12, 23), QTime(13, 1, 5)), "Weekly", 1200,
                                    4724464025LL, "DVD 4.7GB", 2, "");
    // 4,724,464,025 bytes over 1,073,741,824 is about 4.40, shown as 4.4 GB; time, counts and note
    // become the cell texts checked here.
    EXPECT_EQ(started.lastRunTime, "13:01 12/23/24");
    EXPECT_EQ(started.size, "4.4 GB");
    EXPECT_EQ(started.files, "1200");
    EXPECT_EQ(started.discs, "2");
    EXPECT_EQ(started.note, "* Uncompleted.");
    recent.insertNewest(started);
    recent.insertNewest(recentRecord(5));
    // Only row 1, the later record, takes the new note; the started record below it keeps its
    // uncompleted note.
    recent.setNewestNote(RecentBackupRecord::completedNote(true));

    core::RecentBackups reloaded(recentFile);
    reloaded.loadRecentBackups(prompt);
    EXPECT_EQ(reloaded.text(1, 6), "Differential backup.");
    EXPECT_EQ(reloaded.text(2, 6), "* Uncompleted.");
}

TEST_F(RecordStores, EveryCellAndTheHiddenJobColumnSurviveTheFile) {
    core::RecentBackups recent(recentFile);
    RecentBackupRecord odd = recentRecord(1);
    // Quotes, a non-ASCII letter, a tab, a newline and backslashes must all come back unchanged.
    odd.backupJob = QStringLiteral("Fotos \"Ü\"\tTab\nNew line \\ end");
    odd.jobFile = QStringLiteral("/home/u/Jobs/Fotos\\2024.jbf");
    recent.insertNewest(odd);

    core::RecentBackups reloaded(recentFile);
    reloaded.loadRecentBackups(prompt);
    ASSERT_EQ(reloaded.rows(), 2);
    for (int column = 0; column < RecentBackupRecord::kColumns; ++column)
        EXPECT_EQ(reloaded.text(1, column), odd.cell(column));
    EXPECT_TRUE(reloaded.column(core::RecentBackups::kJobFileColumn).hidden);

    // The raw grid shows all 8 columns on disc, the caption row first and the job-file column
    // flagged hidden.
    const core::GridLoadResult raw =
        core::GridFile::load(recentFile, core::RecentBackups::fileKind());
    ASSERT_EQ(raw.status, core::GridLoadStatus::Loaded);
    EXPECT_EQ(raw.data.columns, 8);
    EXPECT_EQ(raw.data.rows[0].cells[0], "Last Run Time");
    EXPECT_TRUE(raw.data.hiddenColumns[7]);
}

TEST_F(RecordStores, AnUnreadableFileIsSetAsideOnceAndTheNextSaveStartsAfresh) {
    // The messages give the limits: 201 rows, 8 columns, 8192 characters a cell and 4.0 MB a file;
    // 4 << 20 added spaces pass that size, and with a thousand columns and 100000 rows the row
    // count is the reason given.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason = ""; // part of the message
    } cases[] = {
        {"truncated", QByteArray("{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"disc")},
        {"not a grid", QByteArray("\x00\x01garbage", 9)},
        {"another kind", QByteArray("{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":"
                                    "\"job\",\"columns\":1,\"rows\":[]}")},
        // Beyond what the disc records hold: each is refused, not loaded in part.
        {"more rows than the records keep",
         testsupport::craftedGridFile("disclog", 8, "{\"cells\":[\"E:\"]}", 202),
         "(the file has more than 201 rows)"},
        {"wider than a disc record", testsupport::craftedGridFile("disclog", 9, "{}", 5),
         "(the file has 9 columns instead of 8)"},
        {"a thousand columns of empty rows",
         testsupport::craftedGridFile("disclog", 1000, "{}", 100000),
         "(the file has more than 201 rows)"},
        {"a note longer than a record keeps",
         testsupport::craftedGridFile("disclog", 8,
                                      "{\"cells\":[\"E:\",\"\",\"\",\"\",\"\",\"\",\"\",\"" +
                                          QByteArray(9000, 'n') + "\"]}",
                                      2),
         "(a cell of the file is longer than 8192 characters)"},
        {"larger than a records file",
         testsupport::craftedGridFile("disclog", 8, "{}", 2) + QByteArray(4 << 20, ' '),
         "(the file is larger than 4.0 MB)"},
    };
    // Each case gets its own folder and prompt, so exactly one set-aside copy and one message can
    // match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("DiscLog.dat"));
        writeBytes(path, c.bytes);
        core::ScriptedMessagePrompt told;
        core::DiscRecords records(path, QString());
        records.loadDiscRecord(told);

        // The list falls back to its caption row, the message names the reason and the set-aside
        // file, and the damaged path is gone.
        EXPECT_EQ(records.rows(), 1);
        ASSERT_EQ(told.requests().size(), 1u);
        EXPECT_EQ(told.requests()[0].title, "Error");
        EXPECT_TRUE(told.requests()[0].text.contains(QStringLiteral("disc records")));
        EXPECT_TRUE(told.requests()[0].text.contains(QString::fromUtf8(c.reason)))
            << told.requests()[0].text.toStdString();
        const QStringList aside =
            QDir(folder.path()).entryList({QStringLiteral("DiscLog.dat.damaged-*")});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(told.requests()[0].text.contains(aside[0]));
        EXPECT_EQ(readBytes(folder.filePath(aside[0])), c.bytes);
        EXPECT_FALSE(QFile::exists(path));

        // The next append writes a fresh file of the caption and one record without asking again
        // or touching the set-aside copy.
        records.appendDiscRecord(discRecord(7));
        core::DiscRecords reloaded(path, QString());
        reloaded.loadDiscRecord(told);
        EXPECT_EQ(reloaded.rows(), 2);
        EXPECT_EQ(told.requests().size(), 1u);
        EXPECT_EQ(readBytes(folder.filePath(aside[0])), c.bytes);
    }
}

TEST_F(RecordStores, AnUnreadableFileThatCannotBeSetAsideIsNeverOverwritten) {
    const QByteArray damaged("{\"format\":\"VORKAN2-grid\",\"vers");
    writeBytes(discLog, damaged);
    if (!setImmutable(dir.path(), true))
        GTEST_SKIP() << "the file system does not make folders immutable here";
    core::DiscRecords records(discLog, QString());
    records.loadDiscRecord(prompt);
    // The flag is cleared before any assertion can end the test, so the temporary folder can still
    // be removed.
    ASSERT_TRUE(setImmutable(dir.path(), false));

    ASSERT_EQ(prompt.requests().size(), 1u);
    // As the file could not be renamed, the message says the records are not saved; later appends
    // change only the rows in memory while the damaged bytes stay.
    EXPECT_TRUE(prompt.requests()[0].text.contains(QStringLiteral("not saved")));
    records.appendDiscRecord(discRecord(1));
    EXPECT_EQ(records.rows(), 2);
    EXPECT_EQ(readBytes(discLog), damaged);
}

TEST_F(RecordStores, AMissingFileLeavesTheCaptionRowSilently) {
    core::DiscRecords records(discLog, QString());
    core::RecentBackups recent(recentFile);
    records.loadDiscRecord(prompt);
    recent.loadRecentBackups(prompt);
    EXPECT_EQ(records.rows(), 1);
    EXPECT_EQ(recent.rows(), 1);
    EXPECT_TRUE(prompt.requests().empty());
}

TEST_F(RecordStores, DeletingWithoutACurrentRecordStillSaves) {
    core::RecentBackups recent(recentFile);
    recent.insertNewest(recentRecord(1));
    recent.insertNewest(recentRecord(2));
    QFile::remove(recentFile);
    // No record is current yet, so nothing is removed, but the list is still written and the file
    // comes back.
    recent.deleteCurrent();
    EXPECT_EQ(recent.rows(), 3);
    EXPECT_TRUE(QFile::exists(recentFile));

    // Row 2 is Job 1, the older of the two.
    ASSERT_TRUE(recent.setCurrentCell(2, 1));
    recent.deleteCurrent();
    ASSERT_EQ(recent.rows(), 2);
    EXPECT_EQ(recent.text(1, 1), "Job 2");
    EXPECT_EQ(recent.currentRow(), 1); // the row that took the deleted one's place
}

TEST_F(RecordStores, TheBackgroundPictureShowsBehindShortListsOnly) {
    const QString picture = dir.filePath(QStringLiteral("vorkan.jpg"));
    writeBytes(picture, "jpeg");
    core::DiscRecords records(discLog, picture);
    // With only the caption row the picture is shown; ten records hide it, clearing shows it
    // again, and a picture path that does not exist gives none.
    records.loadDiscRecordBackground();
    EXPECT_EQ(records.background(), picture);
    for (int n = 1; n <= 10; ++n)
        records.appendDiscRecord(discRecord(n));
    records.loadDiscRecordBackground();
    EXPECT_EQ(records.background(), "");
    records.clearAll();
    records.loadDiscRecordBackground();
    EXPECT_EQ(records.background(), picture);

    core::DiscRecords withoutPicture(discLog, dir.filePath(QStringLiteral("missing.jpg")));
    withoutPicture.loadDiscRecordBackground();
    EXPECT_EQ(withoutPicture.background(), "");
}

// A process that dies while it saves leaves the previous records or the new ones,
// never a mix: the program is killed in the middle of a stream of saves.
TEST_F(RecordStores, AKilledSaveLeavesACompleteFile) {
    seedDiscLog(discLog, 200, 1000); // about half a megabyte per save
    core::DiscRecords records(discLog, QString());
    records.loadDiscRecord(prompt);
    // The pipe lets the parent wait until the child has finished its first save before killing it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // The child saves without end and only stops by the signal; _exit on a failed write keeps
        // it out of the test framework's code.
        for (int n = 0;; ++n) {
            records.appendDiscRecord(discRecord(1000 + n));
            if (n == 0 && write(ready[1], "s", 1) != 1)
                _exit(2);
        }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so the child gets no chance to finish the save it is in.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    core::DiscRecords reloaded(discLog, QString());
    reloaded.loadDiscRecord(prompt);
    // No message means the file parsed, and a "Job 10" prefix on row 1 shows it holds at least one
    // of the child's saves, whose jobs are numbered from 1000.
    EXPECT_TRUE(prompt.requests().empty());
    ASSERT_EQ(reloaded.rows(), 201);
    EXPECT_TRUE(reloaded.text(1, 4).startsWith(QStringLiteral("Job 10")));
}

TEST_F(RecordStores, AnUnfinishedSaveLeavesThePreviousFile) {
    core::DiscRecords records(discLog, QString());
    records.appendDiscRecord(discRecord(1));
    const QByteArray before = readBytes(discLog);
    {
        QSaveFile interrupted(discLog); // the way every save writes, stopped before commit
        ASSERT_TRUE(interrupted.open(QIODevice::WriteOnly));
        interrupted.write("{\"format\":\"VORKAN2-grid\",\"rows\":[");
    }
    // The QSaveFile was destroyed without commit, so its partial text never replaced the file.
    EXPECT_EQ(readBytes(discLog), before);

    // A save that cannot be written is passed over; the list keeps its rows.
    QFile::remove(discLog);
    ASSERT_TRUE(QDir().mkdir(discLog)); // a folder in the way makes the save fail
    // The append still adds a row, 3 with the caption, and an explicit save then reports false.
    records.appendDiscRecord(discRecord(2));
    EXPECT_EQ(records.rows(), 3);
    EXPECT_FALSE(records.saveDiscRecord());
}

} // namespace
