// The archive-state store with many source paths: clearing them as a backup does,
// reopening the store, and answering every path as a differential scan does. The
// sources are hard links, one file per folder of 1,000, so a million paths cost almost
// no disc space. Each
// phase is printed beside a plain stat() of the same paths, the part no store can save.
// The reopen includes the check of the whole store that every start makes, timed with the
// store's file in the page cache and read from the disc (as at the first start after the
// machine started); the check is also timed alone (SQLite's quick_check, as the store runs it).
//
//   archive_state_bench [paths] [folder]     (default 1000000 paths, a new temporary folder)

#include "core/files/ArchiveState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPerFolder = 1000;

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

QString sourcePath(const QString& root, int n) {
    return QStringLiteral("%1/d%2/source-file-%3.dat").arg(root).arg(n / kPerFolder).arg(n);
}

double statAll(const QString& root, int count) {
    QElapsedTimer timer;
    timer.start();
    struct stat st {};
    for (int n = 0; n < count; ++n)
        ::stat(QFile::encodeName(sourcePath(root, n)).constData(), &st);
    return seconds(timer);
}

// The file's pages dropped from the page cache (it is written and synced): the next read
// comes from the disc, as at the first start after the machine started.
void dropFromPageCache(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// SQLite's check of the whole store as the store runs it when it opens; its time, or -1 when the
// store is not whole.
double checkAlone(const QString& file) {
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    double taken = -1;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW &&
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0)
            taken = seconds(timer);
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return taken;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir temporary;
    const QString root = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    QElapsedTimer timer;
    timer.start();
    QByteArray original;
    for (int n = 0; n < count; ++n) {
        const QByteArray path = QFile::encodeName(sourcePath(root, n));
        if (n % kPerFolder == 0) {
            // File systems limit the links of one file, so each folder has its own.
            QDir(root).mkdir(QStringLiteral("d%1").arg(n / kPerFolder));
            QFile file(QString::fromLocal8Bit(path));
            if (!file.open(QIODevice::WriteOnly) || file.write("content") != 7) {
                std::fprintf(stderr, "cannot write in %s\n", qPrintable(root));
                return 1;
            }
            original = path;
        } else if (::link(original.constData(), path.constData()) != 0) {
            std::perror("link");
            return 1;
        }
    }
    std::printf("%d source paths made in %.2f s\n", count, seconds(timer));

    const QString store = root + QStringLiteral("/ArchiveState.db");
    const double stat1 = statAll(root, count);
    timer.restart();
    {
        core::ArchiveState archive(store);
        for (int n = 0; n < count; ++n) {
            archive.clearArchiveAttribute(sourcePath(root, n));
            if (n % 50000 == 49999)
                archive.commit(); // one commit per disc of about 50,000 files
        }
    }
    const double clear = seconds(timer);
    std::printf("clear all:  %.2f s  (stat alone %.2f s, ratio %.1f)\n", clear, stat1,
                clear / stat1);

    std::printf("store size: %.1f MB\n",
                static_cast<double>(QFile(store).size()) / (1024.0 * 1024.0));
    checkAlone(store); // the store in the page cache
    std::printf("check:      %.3f s (quick_check alone, in the page cache)\n", checkAlone(store));
    dropFromPageCache(store);
    timer.restart();
    { const core::ArchiveState cold(store); }
    const double openCold = seconds(timer);

    timer.restart();
    core::ArchiveState archive(store);
    const double open = seconds(timer);
    const double stat2 = statAll(root, count);
    timer.restart();
    int set = 0;
    for (int n = 0; n < count; ++n)
        set += archive.hasArchiveAttribute(sourcePath(root, n)) ? 1 : 0;
    const double answer = seconds(timer);
    std::printf("reopen:     %.3f s in the page cache, %.3f s read from the disc\n", open,
                openCold);
    std::printf("answer all: %.2f s  (stat alone %.2f s, ratio %.1f), %d set\n", answer, stat2,
                answer / stat2, set);
    return set == 0 ? 0 : 2;
}
