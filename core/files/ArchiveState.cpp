#include "ArchiveState.h"

#include <QDateTime>
#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>

namespace core {

namespace {

constexpr int kClearsPerCommit = 10000;

} // namespace

namespace {

void setAside(const QString& file) {
    const QString suffix = QStringLiteral(".damaged-") +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::rename(file, file + suffix);
    QFile::rename(file + QStringLiteral("-wal"), file + suffix + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
}

} // namespace

void ArchiveState::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

void ArchiveState::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

ArchiveState::ArchiveState(const QString& file) {
    const Opening first = open(file);
    if (first == Opening::Opened)
        return;
    close();
    // Only a file that is not a store is set aside: one that is locked or cannot be read
    // now still holds every record and must stay where it is.
    if (first == Opening::Damaged && QFile::exists(file)) {
        setAside(file);
        if (open(file) != Opening::Opened)
            close();
    }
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

ArchiveState::Opening ArchiveState::failure() const {
    const int code = sqlite3_errcode(db_.get()) & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? Opening::Damaged
                                                           : Opening::Unavailable;
}

ArchiveState::Opening ArchiveState::open(const QString& file) {
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    db_.reset(db);
    if (opened != SQLITE_OK)
        return failure();
    sqlite3_busy_timeout(db, 2000);
    // Every statement below fails on a file that is not a database.
    // A differential scan asks for every source file: one program owns the store, so it
    // holds the lock for its run instead of taking it for each question, and keeps the
    // pages cached.
    execute("PRAGMA locking_mode=EXCLUSIVE");
    execute("PRAGMA cache_size=-65536");
    if (!execute("PRAGMA journal_mode=WAL") || !execute("PRAGMA synchronous=FULL") ||
        !execute("CREATE TABLE IF NOT EXISTS cleared("
                 " path BLOB PRIMARY KEY, device INTEGER, inode INTEGER, size INTEGER,"
                 " modified INTEGER, changed INTEGER) WITHOUT ROWID"))
        return failure();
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
    if (sqlite3_step(find) == SQLITE_ROW) {
        const base::FileStamp stored{sqlite3_column_int64(find, 0), sqlite3_column_int64(find, 1),
                                     sqlite3_column_int64(find, 2), sqlite3_column_int64(find, 3),
                                     sqlite3_column_int64(find, 4)};
        changed = stored != now;
    }
    sqlite3_reset(find);
    sqlite3_clear_bindings(find);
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
    if (!changedSinceCleared(key, now))
        return;
    if (!inTransaction_) {
        if (!execute("BEGIN IMMEDIATE"))
            return;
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
    sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    if (++pendingClears_ >= kClearsPerCommit)
        commit();
}

bool ArchiveState::commit() {
    if (!db_)
        return false;
    if (!inTransaction_)
        return true;
    inTransaction_ = false;
    pendingClears_ = 0;
    if (execute("COMMIT"))
        return true;
    execute("ROLLBACK");
    return false;
}

QString archiveStateFile(const QString& dataFolder) {
    return dataFolder + QStringLiteral("/ArchiveState.db");
}

} // namespace core
