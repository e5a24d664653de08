#include "core/files/ArchiveState.h"
#include "core/testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using core::ArchiveState;

class ArchiveStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("src")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("copy")));
    }
    QString source(int n) const { return dir.filePath(QStringLiteral("src/file%1.dat").arg(n)); }
    static void write(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Copies the store's database and log as a crash would leave them, the log cut to `logBytes`.
    void copyStore(const QString& to, qint64 logBytes = -1) {
        ASSERT_TRUE(QFile::copy(store, to));
        QFile log(store + QStringLiteral("-wal"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        QByteArray bytes = log.readAll();
        if (logBytes >= 0)
            bytes.truncate(logBytes);
        write(to + QStringLiteral("-wal"), bytes);
    }
    qint64 logSize() const { return QFileInfo(store + QStringLiteral("-wal")).size(); }

    QTemporaryDir dir;
    QString store = dir.filePath(QStringLiteral("ArchiveState.db"));
};

TEST_F(ArchiveStateTest, NewClearedAndRewrittenFiles) {
    ArchiveState archive(store);
    ASSERT_TRUE(archive.isOpen());
    write(source(1), "first");
    EXPECT_TRUE(archive.hasArchiveAttribute(source(1))) << "a new file is set";
    archive.clearArchiveAttribute(source(1));
    EXPECT_FALSE(archive.hasArchiveAttribute(source(1))) << "a cleared file is not set";

    write(source(1), "second"); // rewritten in place
    EXPECT_TRUE(archive.hasArchiveAttribute(source(1))) << "a rewritten file is set again";

    archive.clearArchiveAttribute(source(1));
    // Same size, modification time put back: the status change still shows.
    const QByteArray name = QFile::encodeName(source(1));
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    write(source(1), "SECOND");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    EXPECT_TRUE(archive.hasArchiveAttribute(source(1)));

    // Replaced by another file of the same name.
    archive.clearArchiveAttribute(source(1));
    QFile::remove(source(1));
    write(source(2), "SECOND");
    ASSERT_TRUE(QFile::rename(source(2), source(1)));
    EXPECT_TRUE(archive.hasArchiveAttribute(source(1)));

    EXPECT_FALSE(archive.hasArchiveAttribute(source(99))) << "a missing file has no attributes";
    archive.clearArchiveAttribute(source(99));
}

// A differential scan hands over the stat it listed the file with: it answers as the store's
// own stat does.
TEST_F(ArchiveStateTest, TheListingsStampAnswersLikeThePath) {
    ArchiveState archive(store);
    write(source(1), "first");
    const QByteArray name = QFile::encodeName(source(1));
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    const base::FileStamp stamp = base::FileStamp::of(st);
    EXPECT_TRUE(archive.hasArchiveAttribute(name, stamp));
    archive.clearArchiveAttribute(source(1));
    EXPECT_FALSE(archive.hasArchiveAttribute(name, stamp));
    base::FileStamp grown = stamp;
    ++grown.size;
    EXPECT_TRUE(archive.hasArchiveAttribute(name, grown));
}

TEST_F(ArchiveStateTest, ClearsLastAcrossRuns) {
    for (int n = 0; n < 5; ++n)
        write(source(n), "x");
    {
        ArchiveState archive(store);
        archive.clearArchiveAttribute(source(1));
        archive.clearArchiveAttribute(source(3));
    }
    ArchiveState again(store);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(again.hasArchiveAttribute(source(n)), n != 1 && n != 3) << n;
}

TEST_F(ArchiveStateTest, AStoreCutOffMidWriteKeepsWhatWasCommitted) {
    for (int n = 0; n < 200; ++n)
        write(source(n), QByteArray::number(n));
    ArchiveState archive(store);
    for (int n = 0; n < 100; ++n)
        archive.clearArchiveAttribute(source(n));
    ASSERT_TRUE(archive.commit()); // disc 1 done
    const qint64 firstCommit = logSize();
    for (int n = 100; n < 200; ++n)
        archive.clearArchiveAttribute(source(n));
    ASSERT_TRUE(archive.commit()); // disc 2 done
    const qint64 secondCommit = logSize();
    ASSERT_GT(secondCommit, firstCommit);

    // The machine stopped while the second commit was being written.
    const QString cut = dir.filePath(QStringLiteral("copy/cut.db"));
    copyStore(cut, firstCommit + (secondCommit - firstCommit) / 2);
    ArchiveState recovered(cut);
    ASSERT_TRUE(recovered.isOpen());
    for (int n = 0; n < 200; ++n)
        ASSERT_EQ(recovered.hasArchiveAttribute(source(n)), n >= 100) << n;

    // Completely written, both commits are there.
    const QString whole = dir.filePath(QStringLiteral("copy/whole.db"));
    copyStore(whole);
    ArchiveState complete(whole);
    for (int n = 0; n < 200; ++n)
        ASSERT_FALSE(complete.hasArchiveAttribute(source(n))) << n;
}

TEST_F(ArchiveStateTest, ClearsNotYetCommittedAreLostOnACrashAndOnlyThose) {
    for (int n = 0; n < 20; ++n)
        write(source(n), "x");
    ArchiveState archive(store);
    for (int n = 0; n < 10; ++n)
        archive.clearArchiveAttribute(source(n));
    ASSERT_TRUE(archive.commit());
    for (int n = 10; n < 20; ++n)
        archive.clearArchiveAttribute(source(n));
    const QString crashed = dir.filePath(QStringLiteral("copy/crashed.db"));
    copyStore(crashed); // the process dies before the next commit
    ArchiveState recovered(crashed);
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(recovered.hasArchiveAttribute(source(n)), n >= 10) << n;
}

TEST_F(ArchiveStateTest, ADamagedStoreIsSetAsideAndEveryFileBackedUpAgain) {
    write(source(1), "x");
    write(store, QByteArray(8192, 'z'));
    ArchiveState archive(store);
    ASSERT_TRUE(archive.isOpen());
    EXPECT_TRUE(archive.hasArchiveAttribute(source(1)));
    archive.clearArchiveAttribute(source(1));
    EXPECT_FALSE(archive.hasArchiveAttribute(source(1)));
    const QStringList aside =
        QDir(dir.path()).entryList({QStringLiteral("ArchiveState.db.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(QFileInfo(dir.filePath(aside[0])).size(), 8192);
}

// A store another program holds locked is not damaged: it stays in place with its records,
// and this run only counts every file as changed.
TEST_F(ArchiveStateTest, ALockedStoreIsLeftAloneAndKeepsItsRecords) {
    write(source(1), "x");
    write(source(2), "y");
    {
        ArchiveState holder(store);
        ASSERT_TRUE(holder.isOpen());
        holder.clearArchiveAttribute(source(1));
        ASSERT_TRUE(holder.commit());

        ArchiveState locked(store);
        EXPECT_FALSE(locked.isOpen());
        EXPECT_TRUE(locked.hasArchiveAttribute(source(1)));
        locked.clearArchiveAttribute(source(2));
        EXPECT_TRUE(
            QDir(dir.path()).entryList({QStringLiteral("ArchiveState.db.damaged-*")}).isEmpty());
    }
    ArchiveState later(store);
    ASSERT_TRUE(later.isOpen());
    EXPECT_FALSE(later.hasArchiveAttribute(source(1))) << "the holder's clear was kept";
    EXPECT_TRUE(later.hasArchiveAttribute(source(2)));
}

TEST_F(ArchiveStateTest, WithoutAStoreEveryFileCountsAsChanged) {
    write(source(1), "x");
    ArchiveState archive(dir.filePath(QStringLiteral("no/such/folder/ArchiveState.db")));
    EXPECT_FALSE(archive.isOpen());
    archive.clearArchiveAttribute(source(1));
    EXPECT_TRUE(archive.hasArchiveAttribute(source(1)));
    EXPECT_FALSE(archive.commit());
}

TEST_F(ArchiveStateTest, LongRunsCommitOnTheirOwnEvery10000Clears) {
    constexpr int kFiles = 12000;
    for (int n = 0; n < kFiles; ++n)
        write(source(n), QByteArray());
    ArchiveState archive(store);
    for (int n = 0; n < kFiles; ++n)
        archive.clearArchiveAttribute(source(n));
    // The process dies without ever calling commit().
    const QString crashed = dir.filePath(QStringLiteral("copy/crashed.db"));
    copyStore(crashed);
    ArchiveState recovered(crashed);
    int set = 0;
    for (int n = 0; n < kFiles; ++n)
        set += recovered.hasArchiveAttribute(source(n)) ? 1 : 0;
    EXPECT_EQ(set, 2000);
    EXPECT_FALSE(recovered.hasArchiveAttribute(source(9999)));
    EXPECT_TRUE(recovered.hasArchiveAttribute(source(10000)));
}

} // namespace
