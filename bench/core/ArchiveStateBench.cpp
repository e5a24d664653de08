// The archive-state store with many source paths: clearing them as a backup does,
// reopening the store, and answering every path as a differential scan does. The
// sources are hard links, one file per folder of 1,000, so a million paths cost almost
// no disc space. Each
// phase is printed beside a plain stat() of the same paths, the part no store can save.
//
//   archive_state_bench [paths] [folder]     (default 1000000 paths, a new temporary folder)

#include "core/files/ArchiveState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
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

    timer.restart();
    core::ArchiveState archive(store);
    const double open = seconds(timer);
    const double stat2 = statAll(root, count);
    timer.restart();
    int set = 0;
    for (int n = 0; n < count; ++n)
        set += archive.hasArchiveAttribute(sourcePath(root, n)) ? 1 : 0;
    const double answer = seconds(timer);
    std::printf("reopen:     %.3f s\n", open);
    std::printf("answer all: %.2f s  (stat alone %.2f s, ratio %.1f), %d set\n", answer, stat2,
                answer / stat2, set);
    std::printf("store size: %.1f MB\n",
                static_cast<double>(QFile(store).size()) / (1024.0 * 1024.0));
    return set == 0 ? 0 : 2;
}
