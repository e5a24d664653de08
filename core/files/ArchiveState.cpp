#include "ArchiveState.h"

#include "core/files/SetAside.h"

#include <QDateTime>
#include <QFile>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace core {

namespace {

constexpr int kClearsPerCommit = 10000;

// Why what stands at `path` cannot be the store, found without opening it: a FIFO could hold
// the open or a read until another program writes, and a link or folder is no file of ours.
// Empty for a regular file, or when nothing is there yet. Should something else take the
// file's place between this look and SQLite's open, SQLite follows no link, and reads on a
// FIFO fail at once (it reads at offsets), so the open still fails instead of waiting.
QString notAStoreFile(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a folder");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link");
    return QStringLiteral("it is not a regular file");
}

// Renames the damaged store and its log aside; the new name, or empty when it could not be
// renamed.
QString setAside(const QString& file) {
    const QString target =
        renameAside(file, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    if (target.isEmpty())
        return {};
    QFile::rename(file + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    return target;
}

// Errors that tell the file is damaged, or that its pages cannot be read or written, rather
// than that it is busy or the machine short of memory or space.
bool isDamage(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_IOERR;
}

// Reads the file once from start to end, so that its pages are in the system's cache: the check
// reads them in the order of the tree, which in a store filled in no order jumps all over the
// file, and where the file is not cached yet (the first start after the machine started) each
// jump would wait for the disc. Read in the file's order first, the check of a store of a
// million files there waits about a second instead of several.
void readThrough(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::vector<char> buffer(std::size_t{1} << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

// A system error's text as the middle of a sentence: "permission denied".
QString systemErrorText(int error) {
    QString text = QString::fromLocal8Bit(std::strerror(error));
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

void ArchiveState::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

void ArchiveState::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

ArchiveState::ArchiveState(const QString& file, int cacheKiB) : file_(file) {
    const Opening first = open(file, cacheKiB);
    if (first == Opening::Opened)
        return;
    close();
    opening_ = ArchiveStateOpening::Unavailable;
    // Only a file that is not a store is set aside: one that is locked or cannot be read
    // now still holds every record and must stay where it is.
    if (first != Opening::Damaged)
        return;
    setAsidePath_ = setAside(file);
    if (setAsidePath_.isEmpty()) {
        problem_ += QStringLiteral(", and it could not be renamed");
        return;
    }
    const QString damage = problem_;
    if (open(file, cacheKiB) != Opening::Opened) {
        close();
        return;
    }
    opening_ = ArchiveStateOpening::SetAside;
    problem_ = damage;
}

ArchiveState::~ArchiveState() {
    commit();
    close();
}

void ArchiveState::close() {
    find_.reset();
    record_.reset();
    db_.reset();
    inTransaction_ = false;
    pendingClears_ = 0;
}

bool ArchiveState::execute(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

ArchiveState::Opening ArchiveState::failure() {
    sqlite3* db = db_.get();
    const int code = sqlite3_errcode(db) & 0xff;
    problem_ = QString::fromUtf8(sqlite3_errmsg(db));
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        return Opening::Damaged;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        problem_ = QStringLiteral("another program is using it");
    else if (const int error = db ? sqlite3_system_errno(db) : 0; error != 0)
        problem_ = systemErrorText(error);
    return Opening::Unavailable;
}

ArchiveState::Opening ArchiveState::open(const QString& file, int cacheKiB) {
    const QByteArray path = QFile::encodeName(file);
    if (QString why = notAStoreFile(path); !why.isEmpty()) {
        problem_ = std::move(why);
        return Opening::Unavailable;
    }
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(path.constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    db_.reset(db);
    if (opened != SQLITE_OK)
        return failure();
    // SQLite opens a file it may not write for reading only: clears would be lost unsaid.
    if (sqlite3_db_readonly(db, "main") == 1) {
        problem_ = systemErrorText(EACCES);
        return Opening::Unavailable;
    }
    // Bounds the wait for another program that holds the store.
    sqlite3_busy_timeout(db, 2000);
    // Every statement below fails on a file that is not a database.
    // A differential scan asks for every source file: one program owns the store, so it
    // holds the lock for its run instead of taking it for each question, and keeps the
    // pages cached.
    execute("PRAGMA locking_mode=EXCLUSIVE");
    execute(QByteArray("PRAGMA cache_size=-" + QByteArray::number(cacheKiB)).constData());
    if (!execute("PRAGMA journal_mode=WAL") || !execute("PRAGMA synchronous=FULL") ||
        !execute("CREATE TABLE IF NOT EXISTS cleared("
                 " path BLOB PRIMARY KEY, device INTEGER, inode INTEGER, size INTEGER,"
                 " modified INTEGER, changed INTEGER) WITHOUT ROWID"))
        return failure();
    readThrough(path);
    if (const Opening checked = check(); checked != Opening::Opened)
        return checked;
    sqlite3_stmt* find = nullptr;
    sqlite3_stmt* record = nullptr;
    const bool prepared =
        sqlite3_prepare_v2(db,
                           "SELECT device, inode, size, modified, changed FROM cleared"
                           " WHERE path = ?1",
                           -1, &find, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO cleared VALUES(?1, ?2, ?3, ?4, ?5, ?6)", -1,
                           &record, nullptr) == SQLITE_OK;
    find_.reset(find);
    record_.reset(record);
    return prepared ? Opening::Opened : failure();
}

// A store whose first page is whole opens, whatever its other pages hold: only the look-up
// that reads a damaged page would fail. The check reads every page once, at each start.
ArchiveState::Opening ArchiveState::check() {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), "PRAGMA quick_check(1)", -1, &raw, nullptr) != SQLITE_OK)
        return failure();
    const Statement statement(raw);
    const int stepped = sqlite3_step(raw);
    if (stepped != SQLITE_ROW)
        return failure();
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (verdict && std::strcmp(verdict, "ok") == 0)
        return Opening::Opened;
    // Its rows name pages and cells; the user is told what SQLite says of any damage.
    problem_ = QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT));
    return Opening::Damaged;
}

void ArchiveState::failed(int code) {
    if (!db_)
        return;
    // A statement that failed may have ended the transaction.
    inTransaction_ = sqlite3_get_autocommit(db_.get()) == 0;
    if (!isDamage(code))
        return;
    problem_ = QString::fromUtf8(sqlite3_errstr(code));
    // Closed as it is: nothing more is written into the damaged file, and its log goes aside
    // with it.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    damagedSinceOpened_ = true;
    setAsidePath_ = setAside(file_);
    if (setAsidePath_.isEmpty())
        problem_ += QStringLiteral(", and it could not be renamed");
}

bool ArchiveState::takeUnsaidDamage() {
    if (!damagedSinceOpened_ || damageSaid_)
        return false;
    damageSaid_ = true;
    return true;
}

std::optional<base::FileStamp> ArchiveState::currentState(const QByteArray& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return base::FileStamp::of(st);
}

bool ArchiveState::changedSinceCleared(const QByteArray& key, const base::FileStamp& now) {
    if (!db_)
        return true;
    // One read transaction for a whole scan: outside one, SQLite checks its file again for
    // every question (a stat of its own for each file asked about). The next commit ends it.
    if (!inTransaction_ && execute("BEGIN"))
        inTransaction_ = true;
    sqlite3_stmt* find = find_.get();
    sqlite3_reset(find);
    sqlite3_bind_blob(find, 1, key.constData(), static_cast<int>(key.size()), SQLITE_STATIC);
    bool changed = true;
    const int stepped = sqlite3_step(find);
    if (stepped == SQLITE_ROW) {
        const base::FileStamp stored{sqlite3_column_int64(find, 0), sqlite3_column_int64(find, 1),
                                     sqlite3_column_int64(find, 2), sqlite3_column_int64(find, 3),
                                     sqlite3_column_int64(find, 4)};
        changed = !now.unchangedSince(stored);
    }
    sqlite3_reset(find);
    sqlite3_clear_bindings(find);
    // A look-up that fails counts the file as changed: it is backed up rather than left out.
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
        failed(stepped);
    return changed;
}

bool ArchiveState::hasArchiveAttribute(const QString& path) {
    const QByteArray key = QFile::encodeName(path);
    const auto now = currentState(key);
    return now && changedSinceCleared(key, *now);
}

bool ArchiveState::hasArchiveAttribute(const QByteArray& path, const base::FileStamp& now) {
    return changedSinceCleared(path, now);
}

void ArchiveState::clearArchiveAttribute(const QString& path) {
    if (!db_)
        return;
    const QByteArray key = QFile::encodeName(path);
    if (const auto now = currentState(key))
        recordState(key, *now);
}

void ArchiveState::clearArchiveAttribute(const QString& path, std::uint64_t collected) {
    if (!db_)
        return;
    const QByteArray key = QFile::encodeName(path);
    const auto now = currentState(key);
    if (now && now->digest() == collected)
        recordState(key, *now);
}

void ArchiveState::recordState(const QByteArray& key, const base::FileStamp& now) {
    // A look-up that met damage has closed the store.
    if (!changedSinceCleared(key, now) || !db_)
        return;
    if (!inTransaction_) {
        if (!execute("BEGIN IMMEDIATE")) {
            clearsLost_ = true;
            failed(sqlite3_extended_errcode(db_.get()));
            return;
        }
        inTransaction_ = true;
    }
    sqlite3_stmt* insert = record_.get();
    sqlite3_reset(insert);
    sqlite3_bind_blob(insert, 1, key.constData(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert, 2, now.device);
    sqlite3_bind_int64(insert, 3, now.inode);
    sqlite3_bind_int64(insert, 4, now.size);
    sqlite3_bind_int64(insert, 5, now.modified);
    sqlite3_bind_int64(insert, 6, now.changed);
    const int stepped = sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    if (stepped != SQLITE_DONE) {
        clearsLost_ = true;
        failed(stepped);
        return;
    }
    if (++pendingClears_ >= kClearsPerCommit && !endTransaction())
        clearsLost_ = true;
}

bool ArchiveState::endTransaction() {
    if (!inTransaction_)
        return true;
    inTransaction_ = false;
    pendingClears_ = 0;
    if (execute("COMMIT"))
        return true;
    const int code = sqlite3_extended_errcode(db_.get());
    execute("ROLLBACK");
    failed(code);
    return false;
}

bool ArchiveState::commit() {
    const bool kept = endTransaction() && !clearsLost_;
    clearsLost_ = false;
    // Without a store, or with one that met damage by now, nothing was kept.
    return kept && db_ != nullptr;
}

QString archiveStateFile(const QString& dataFolder) {
    return dataFolder + QStringLiteral("/ArchiveState.db");
}

} // namespace core
