#pragma once
// The archive attribute of source files, which Linux does not have, kept in a store
// in the data folder. A file counts as "archive set" (changed since its last backup)
// when the store has no record of it or its size, modification time or status-change
// time differ from the record; clearing the attribute records the current values. The
// device and inode numbers a record also holds are not compared: exFAT, FAT, FUSE and
// network volumes renumber their files, and a removable volume comes back under another
// device number at every mount (base::FileStamp).
//
// The store is an SQLite database in write-ahead-log mode: a crash or a cut-off write
// never damages it and it keeps every record committed before. Clears are committed
// by commit() (the disc writer calls it once per disc) and every 10,000 clears; a
// clear lost to a crash only means the file is backed up again.
//
// Damage of the file itself (a bad sector, another program writing into it) shows only
// on the pages it hit: unchecked, a look-up there would fail and count the file as
// changed, and a clear would be lost, at every run, unsaid. So the store is checked
// whole when it opens, and damage a look-up, clear or commit meets later (a damaged
// page, a file that is no longer a store, an I/O error) sets it aside for the rest of
// the run, which then goes on as without a store.

#include "base/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace core {

// How the store came up, for the one message at start.
enum class ArchiveStateOpening {
    Opened,     // as it was, or new
    SetAside,   // damaged: renamed aside, a new store begun
    Unavailable // nothing open: every file counts as archive set, clears are not kept
};

class ArchiveState {
public:
    // The page cache, unless a test asks for another: a differential scan keeps the pages
    // of a large store in memory.
    static constexpr int kCacheKiB = 65536;

    // Opens the store at `file`, creating it when missing, and checks it. A file that is
    // not a store (or a damaged one) is set aside under the name file + ".damaged-" +
    // date and time, and a new store begun. When no store can be opened (a FIFO, folder
    // or link in its place, no permission, another program holding it locked) every file
    // counts as archive set and clears are not kept; what stands in its place is left as
    // it is. `cacheKiB`: the page cache; pages beyond it are read from the file again
    // when they are needed (tests give a small one to meet damage made after the open).
    explicit ArchiveState(const QString& file, int cacheKiB = kCacheKiB);
    ~ArchiveState(); // commits
    ArchiveState(const ArchiveState&) = delete;
    ArchiveState& operator=(const ArchiveState&) = delete;

    bool isOpen() const { return db_ != nullptr; }

    ArchiveStateOpening opening() const { return opening_; }
    // Why the store was set aside or could not be opened ("file is not a database", "it is
    // a folder"); empty when it opened as it was.
    const QString& problem() const { return problem_; }
    // The name the damaged store was given (SetAside, or damage met later); empty when it
    // could not be renamed.
    const QString& setAsidePath() const { return setAsidePath_; }
    const QString& file() const { return file_; }

    // A look-up, clear or commit met damage after the store opened: it was closed and set
    // aside (problem() says why), and until the program starts again every file counts as
    // archive set and no clear is kept.
    bool damagedSinceOpened() const { return damagedSinceOpened_; }
    // True the first time it is asked after that damage was met, so that it is said once.
    bool takeUnsaidDamage();

    // True when the file's attributes can be read and it changed since it was last
    // cleared (or never was); false when the file cannot be read.
    bool hasArchiveAttribute(const QString& path);
    // The same for a file whose attributes the caller has just read (`now`). The questions
    // of a scan share one transaction, which the next commit() ends.
    bool hasArchiveAttribute(const QByteArray& path, const base::FileStamp& now);

    // When the file exists and its archive attribute is set, records its current state.
    void clearArchiveAttribute(const QString& path);
    // The same for a file a backup took, only while it is still in the state the backup
    // collected it in (`collected`: base::FileStamp::digest() of that state). A file changed
    // since may not be on the disc as it is now: it keeps its attribute, so the next
    // differential backup takes it again.
    void clearArchiveAttribute(const QString& path, std::uint64_t collected);

    // Makes every clear so far durable; false when a clear since the last commit() could
    // not be kept (not written, not committed, or no store).
    bool commit();

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    static std::optional<base::FileStamp> currentState(const QByteArray& path);
    bool changedSinceCleared(const QByteArray& key, const base::FileStamp& now);
    void recordState(const QByteArray& key, const base::FileStamp& now);
    // Ends the open transaction; false when it could not be committed.
    bool endTransaction();

    enum class Opening { Opened, Damaged, Unavailable };
    // Sets problem_ unless it opens.
    Opening open(const QString& file, int cacheKiB);
    Opening check();   // SQLite's own check of every page
    Opening failure(); // why the last step of open() failed
    bool execute(const char* sql);
    // After a statement failed with `code`: damage sets the store aside.
    void failed(int code);
    void close();

    QString file_;
    ArchiveStateOpening opening_ = ArchiveStateOpening::Opened;
    QString problem_;
    QString setAsidePath_;
    std::unique_ptr<sqlite3, DbCloser> db_;
    Statement find_;
    Statement record_;
    bool inTransaction_ = false;
    int pendingClears_ = 0;
    // A clear since the last commit() was not kept.
    bool clearsLost_ = false;
    bool damagedSinceOpened_ = false;
    bool damageSaid_ = false;
};

// The store's file in the program's data folder.
QString archiveStateFile(const QString& dataFolder);

} // namespace core
