#pragma once
// SQLite's file layer for a test, made the default one while a SqliteFileFaults lives: it
// passes every call on to SQLite's own layer until the test makes the reads, or the writes and
// syncs, of one file fail, as a failing disc or a pulled-out stick does. Only databases opened
// while it is the default go through it; they stay valid after it ends (then nothing fails).
// One at a time; link SQLite::SQLite3.

#include <sqlite3.h>

#include <string>
#include <utility>

namespace testsupport {

class SqliteFileFaults {
public:
    SqliteFileFaults() {
        State& s = state();
        s.endFaults();
        sqlite3_vfs_register(&s.vfs, 1);
    }
    ~SqliteFileFaults() {
        State& s = state();
        s.endFaults();
        sqlite3_vfs_register(s.base, 1);
    }
    SqliteFileFaults(const SqliteFileFaults&) = delete;
    SqliteFileFaults& operator=(const SqliteFileFaults&) = delete;

    // From now on the reads of the file named `path` fail with an I/O error.
    void failReads(std::string path) { state().failingReads = std::move(path); }
    // From now on the writes of the file named `path` fail with `error` (an I/O error fails
    // its syncs too); an empty path ends it.
    void failWrites(std::string path, int error = SQLITE_IOERR_WRITE) {
        state().failingWrites = std::move(path);
        state().writeError = error;
    }
    // How many calls failed.
    int failures() const { return state().failures; }

private:
    // The file as SQLite holds it: the default layer's file follows it in the same memory.
    struct File {
        sqlite3_file base;
        const char* name; // SQLite keeps it until the file is closed
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    // Lives as long as the program: databases opened through it may outlive the test's object.
    struct State {
        State() : base(sqlite3_vfs_find(nullptr)), vfs(*base) {
            vfs.zName = "suite-faults";
            vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
            vfs.xOpen = &SqliteFileFaults::open;
        }
        void endFaults() {
            failingReads.clear();
            failingWrites.clear();
            writeError = SQLITE_IOERR_WRITE;
            failures = 0;
        }
        sqlite3_vfs* base;
        sqlite3_vfs vfs;
        std::string failingReads;
        std::string failingWrites;
        int writeError = SQLITE_IOERR_WRITE;
        int failures = 0;
    };

    static State& state() {
        static State s;
        return s;
    }
    static File* of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
    static sqlite3_file* real(sqlite3_file* file) { return of(file)->real(); }
    static bool failing(sqlite3_file* file, const std::string& path) {
        const char* name = of(file)->name;
        if (path.empty() || name == nullptr || path != name)
            return false;
        ++state().failures;
        return true;
    }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        sqlite3_vfs* base = state().base;
        File* wrapped = of(file);
        wrapped->name = name;
        const int opened = base->xOpen(base, name, wrapped->real(), flags, outFlags);
        wrapped->base.pMethods = wrapped->real()->pMethods ? &methods() : nullptr;
        return opened;
    }

    static const sqlite3_io_methods& methods() {
        static const sqlite3_io_methods table = {
            3,
            [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
            [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
                if (failing(f, state().failingReads))
                    return SQLITE_IOERR_READ;
                return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
            },
            [](sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
                if (failing(f, state().failingWrites))
                    return state().writeError;
                return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                return real(f)->pMethods->xTruncate(real(f), size);
            },
            [](sqlite3_file* f, int flags) {
                if ((state().writeError & 0xff) == SQLITE_IOERR &&
                    failing(f, state().failingWrites))
                    return SQLITE_IOERR_FSYNC;
                return real(f)->pMethods->xSync(real(f), flags);
            },
            [](sqlite3_file* f, sqlite3_int64* size) {
                return real(f)->pMethods->xFileSize(real(f), size);
            },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
            [](sqlite3_file* f, int* reserved) {
                return real(f)->pMethods->xCheckReservedLock(real(f), reserved);
            },
            [](sqlite3_file* f, int op, void* argument) {
                return real(f)->pMethods->xFileControl(real(f), op, argument);
            },
            [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
            [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** mapped) {
                return real(f)->pMethods->xShmMap(real(f), page, size, extend, mapped);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
            [](sqlite3_file* f, int remove) {
                return real(f)->pMethods->xShmUnmap(real(f), remove);
            },
            [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** page) {
                return real(f)->pMethods->xFetch(real(f), offset, amount, page);
            },
            [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                return real(f)->pMethods->xUnfetch(real(f), offset, page);
            },
        };
        return table;
    }
};

} // namespace testsupport
