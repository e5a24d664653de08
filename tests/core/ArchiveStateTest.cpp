#include "core/files/ArchiveState.h"
#include "core/records/ArchiveStateNotice.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "tests/support/SqliteFileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace {

using core::ArchiveState;
using core::ArchiveStateOpening;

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
    // A store of `files` cleared sources, whole in its file (its log checkpointed on close).
    QByteArray filledStore(int files) {
        const QString filled = dir.filePath(QStringLiteral("copy/filled.db"));
        {
            ArchiveState archive(filled);
            for (int n = 0; n < files; ++n) {
                write(source(n), "x");
                archive.clearArchiveAttribute(source(n));
            }
        }
        EXPECT_FALSE(QFileInfo::exists(filled + QStringLiteral("-wal"))) << "checkpointed on close";
        QFile file(filled);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Pages 4 to 8 of the store at `at` overwritten, its header page whole.
    static void overwriteLaterPages(const QString& at) {
        QFile file(at);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GE(file.size(), 8 * kPage);
        ASSERT_TRUE(file.seek(3 * kPage));
        ASSERT_EQ(file.write(QByteArray(5 * kPage, 'Z')), 5 * kPage);
    }
    // The stores set aside in `folder` (their logs beside them not counted).
    static QStringList setAside(const QString& folder) {
        QStringList stores = QDir(folder).entryList({QStringLiteral("ArchiveState.db.damaged-*")});
        stores.removeIf([](const QString& name) { return name.endsWith(QStringLiteral("-wal")); });
        return stores;
    }

    static constexpr qint64 kPage = 4096;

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
    // Listed again on a volume that gave it other numbers since (a new mount, exFAT).
    base::FileStamp renumbered = stamp;
    ++renumbered.device;
    renumbered.inode += 7;
    EXPECT_FALSE(archive.hasArchiveAttribute(name, renumbered));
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
        EXPECT_EQ(locked.opening(), ArchiveStateOpening::Unavailable);
        EXPECT_EQ(locked.problem(), QStringLiteral("another program is using it"));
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

// What cannot be the store is said: a damaged file is renamed aside and a new store begun;
// something that is no file of ours (a FIFO, which must not hold the start, a folder, a link)
// stays where it is and the run goes without a store. Each says so in one message.
TEST_F(ArchiveStateTest, AStoreThatCannotBeUsedIsSaidWithItsReason) {
    const QByteArray whole = filledStore(3000);
    ASSERT_GT(whole.size(), 100'000);
    const QString good = dir.filePath(QStringLiteral("copy/good.db"));
    write(good, whole);

    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        ArchiveStateOpening opening;
        QString problem;
    };
    const Case cases[] = {
        {"cut short", [&](const QString& at) { write(at, whole.left(whole.size() / 2)); },
         ArchiveStateOpening::SetAside, QStringLiteral("database disk image is malformed")},
        {"garbage", [](const QString& at) { write(at, QByteArray(8192, 'z')); },
         ArchiveStateOpening::SetAside, QStringLiteral("file is not a database")},
        // The header page whole: it opens, and only the check finds the damage.
        {"later pages overwritten",
         [&](const QString& at) {
             write(at, whole);
             overwriteLaterPages(at);
         },
         ArchiveStateOpening::SetAside, QStringLiteral("database disk image is malformed")},
        {"fifo",
         [](const QString& at) { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0); },
         ArchiveStateOpening::Unavailable, QStringLiteral("it is not a regular file")},
        {"folder", [](const QString& at) { ASSERT_TRUE(QDir().mkdir(at)); },
         ArchiveStateOpening::Unavailable, QStringLiteral("it is a folder")},
        {"link", [&](const QString& at) { ASSERT_TRUE(QFile::link(good, at)); },
         ArchiveStateOpening::Unavailable, QStringLiteral("it is a link")},
    };
    for (const Case& c : cases) {
        const QString folder = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString at = folder + QStringLiteral("/ArchiveState.db");
        c.make(at);
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(at).constData(), &before), 0);

        ArchiveState archive(at);
        EXPECT_EQ(archive.opening(), c.opening) << c.name;
        EXPECT_EQ(archive.problem(), c.problem) << c.name;
        EXPECT_TRUE(archive.hasArchiveAttribute(source(1))) << c.name;
        const QStringList aside =
            QDir(folder).entryList({QStringLiteral("ArchiveState.db.damaged-*")});
        const std::optional<core::MessageRequest> message = core::archiveStateNotice(archive);
        ASSERT_TRUE(message.has_value()) << c.name;
        EXPECT_EQ(message->title, QStringLiteral("Error"));
        if (c.opening == ArchiveStateOpening::SetAside) {
            EXPECT_TRUE(archive.isOpen()) << c.name;
            ASSERT_EQ(aside.size(), 1) << c.name;
            EXPECT_EQ(archive.setAsidePath(), folder + u'/' + aside[0]);
            EXPECT_EQ(message->text,
                      QStringLiteral("The differential backup marks file cannot be read (") +
                          c.problem + QStringLiteral("). It was renamed to \"") +
                          archive.setAsidePath() +
                          QStringLiteral("\" and the marks start empty: the next differential "
                                         "backup takes every file."))
                << c.name;
            archive.clearArchiveAttribute(source(1));
            EXPECT_FALSE(archive.hasArchiveAttribute(source(1))) << "a new store: " << c.name;
        } else {
            EXPECT_FALSE(archive.isOpen()) << c.name;
            EXPECT_TRUE(aside.isEmpty()) << c.name;
            struct stat after {};
            ASSERT_EQ(::lstat(QFile::encodeName(at).constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "left in its place: " << c.name;
            EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
            EXPECT_EQ(message->text,
                      QStringLiteral("The differential backup marks file \"") + at +
                          QStringLiteral("\" cannot be opened (") + c.problem +
                          QStringLiteral("). Until the program starts again, every "
                                         "differential backup takes every file and no marks "
                                         "are cleared."))
                << c.name;
        }
    }
    // The store the link led to is untouched and keeps its records.
    ArchiveState again(good);
    EXPECT_EQ(again.opening(), ArchiveStateOpening::Opened);
    EXPECT_FALSE(again.hasArchiveAttribute(source(1)));
}

// Damage that a look-up, a clear or a commit meets after the store opened: the store is set
// aside, the run goes on as without one (every file counts as changed, no clear is kept, the
// commit says so) and the damage is said once. The next start begins a new store.
TEST_F(ArchiveStateTest, DamageMetAfterTheOpenSetsTheStoreAsideForTheRun) {
    constexpr int kFiles = 3000;
    const QByteArray whole = filledStore(kFiles);
    // New files whose names fall between those of the store, all over its pages.
    const auto fresh = [this](int n) {
        return source(n) + QStringLiteral(".new");
    };
    for (int n = 0; n < kFiles; n += 10)
        write(fresh(n), "new");
    enum class Damage { OverwrittenPages, FailingReads, FailingLogWrites };
    enum class Use { LookUps, Clears, Commit };
    struct Case {
        const char* name;
        Damage damage;
        Use use;
        QString problem;
    };
    const QString malformed = QStringLiteral("database disk image is malformed");
    const QString ioError = QStringLiteral("disk I/O error");
    const Case cases[] = {
        {"look-ups meet overwritten pages", Damage::OverwrittenPages, Use::LookUps, malformed},
        {"look-ups meet read errors", Damage::FailingReads, Use::LookUps, ioError},
        {"clears meet overwritten pages", Damage::OverwrittenPages, Use::Clears, malformed},
        {"a commit meets write errors", Damage::FailingLogWrites, Use::Commit, ioError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString at = folder + QStringLiteral("/ArchiveState.db");
        write(at, whole);
        core::ScriptedMessagePrompt prompt;
        {
            testsupport::SqliteFileFaults faults;
            // A cache smaller than the store: its pages are read again as the look-ups go, as
            // those of a large store are.
            const bool smallCache = c.damage != Damage::FailingLogWrites;
            ArchiveState archive(at, smallCache ? 40 : ArchiveState::kCacheKiB);
            ASSERT_EQ(archive.opening(), ArchiveStateOpening::Opened);
            ASSERT_FALSE(archive.hasArchiveAttribute(source(0)));
            switch (c.damage) {
            case Damage::OverwrittenPages:
                overwriteLaterPages(at);
                break;
            case Damage::FailingReads:
                faults.failReads(QFile::encodeName(at).toStdString());
                break;
            case Damage::FailingLogWrites:
                faults.failWrites(QFile::encodeName(at + QStringLiteral("-wal")).toStdString());
                break;
            }
            switch (c.use) {
            case Use::LookUps:
                for (int n = 0; n < kFiles; ++n)
                    archive.hasArchiveAttribute(source(n));
                break;
            case Use::Clears:
                for (int n = 0; n < kFiles; n += 10)
                    archive.clearArchiveAttribute(fresh(n));
                break;
            case Use::Commit:
                for (int n = 0; n < kFiles; n += 10)
                    archive.clearArchiveAttribute(fresh(n));
                EXPECT_FALSE(archive.commit()) << "the clears were not kept";
                break;
            }
            EXPECT_TRUE(archive.damagedSinceOpened());
            EXPECT_FALSE(archive.isOpen());
            EXPECT_EQ(archive.problem(), c.problem);
            const QStringList aside = setAside(folder);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(archive.setAsidePath(), folder + u'/' + aside[0]);
            EXPECT_FALSE(QFileInfo::exists(at));
            EXPECT_EQ(archive.opening(), ArchiveStateOpening::Opened) << "how it came up";
            EXPECT_FALSE(core::archiveStateNotice(archive).has_value()) << "said at start";

            // The rest of the run: every file counts as changed, no clear is kept.
            EXPECT_TRUE(archive.hasArchiveAttribute(source(0)));
            archive.clearArchiveAttribute(fresh(0));
            EXPECT_FALSE(archive.commit());
            EXPECT_TRUE(archive.hasArchiveAttribute(fresh(0)));

            const std::optional<core::MessageRequest> message =
                core::archiveStateDamageNotice(archive);
            ASSERT_TRUE(message.has_value());
            EXPECT_EQ(message->title, QStringLiteral("Error"));
            EXPECT_EQ(message->text,
                      QStringLiteral("The differential backup marks file cannot be read (") +
                          c.problem + QStringLiteral("). It was renamed to \"") +
                          archive.setAsidePath() +
                          QStringLiteral("\" and the marks start empty when the program starts "
                                         "again; until then every differential backup takes "
                                         "every file and no marks are cleared."));
            core::tellArchiveStateDamage(archive, prompt);
            core::tellArchiveStateDamage(archive, prompt);
        }
        ASSERT_EQ(prompt.requests().size(), 1u) << "said once";

        // The next start.
        ArchiveState next(at);
        EXPECT_EQ(next.opening(), ArchiveStateOpening::Opened);
        EXPECT_TRUE(next.hasArchiveAttribute(source(0)));
    }
}

// Clears that cannot be written for want of space are not damage: the store stays. The
// automatic commit of a long run fails unseen by the caller, so the next commit() says that
// clears since the last one were not kept, even though it commits the later ones.
TEST_F(ArchiveStateTest, ClearsThatCannotBeWrittenAreSaidByTheNextCommit) {
    constexpr int kFiles = 10050; // past the automatic commit after 10,000 clears
    for (int n = 0; n < kFiles; ++n)
        write(source(n), QByteArray());
    testsupport::SqliteFileFaults faults;
    ArchiveState archive(store);
    faults.failWrites(QFile::encodeName(store + QStringLiteral("-wal")).toStdString(), SQLITE_FULL);
    for (int n = 0; n < 10000; ++n)
        archive.clearArchiveAttribute(source(n));
    EXPECT_GT(faults.failures(), 0) << "the automatic commit met the full disc";
    faults.failWrites({});
    for (int n = 10000; n < kFiles; ++n)
        archive.clearArchiveAttribute(source(n));
    EXPECT_FALSE(archive.commit());
    EXPECT_TRUE(archive.isOpen());
    EXPECT_FALSE(archive.damagedSinceOpened());
    EXPECT_TRUE(setAside(dir.path()).isEmpty());
    EXPECT_TRUE(archive.hasArchiveAttribute(source(0)));
    EXPECT_TRUE(archive.hasArchiveAttribute(source(9999)));
    EXPECT_FALSE(archive.hasArchiveAttribute(source(10000))) << "kept after the space came back";
    EXPECT_TRUE(archive.commit()) << "nothing lost since";
}

TEST_F(ArchiveStateTest, AStoreThatOpensAsItWasIsNotSaid) {
    ArchiveState fresh(store);
    EXPECT_EQ(fresh.opening(), ArchiveStateOpening::Opened);
    EXPECT_FALSE(core::archiveStateNotice(fresh).has_value());
}

} // namespace
