// Benchmark of the restore's file writing, run by hand on a release build:
//   file_restore_bench [files] [parent-folder]
// 1. Per file: a tree of small native files (default 2,000 of 18,750 bytes, 100 to a folder,
//    as a backup of documents) restored into an empty target folder, then again over the
//    files the first run left ("Replace ALL"), the two alternating folder by folder, each file
//    as the restore of one file does it: its folder reached (with its volume's rules), the
//    replace decision (with its look at the target where the mode needs one), the copy through
//    the temporary file, the look at the name at the rename for a file the run wrote under
//    another name, the file kept as written, one flush of each folder. Prints the cost per file of
//    each and their ratio against its ceiling: replacing costs at most 1.5 times a fresh restore.
//    Beside it, the same files written with the bare system calls of a safe replace and nothing
//    else: what the file system itself charges for a replace against a create (freeing the old
//    file), which the restore's ratio cannot go below.
// 2. Joining split pieces: eight native pieces of 16 MiB joined as the restore joins them
//    (the joined file made, each piece appended, the whole flushed and renamed into place)
//    against cat(1) of the same pieces into one file: the appends against cat alone, the
//    whole join against cat alone (which leaves its file unflushed: the join's flush, which a
//    restore needs before it reports the file, is all its own there), and the whole join
//    against cat followed by the same flush (fdatasync of the file, fsync of its folder).
//    Prints the throughput of each and the three ratios against their floor of 0.9.
// Everything is written in a fresh private folder under parent-folder ($TMPDIR or /tmp by
// default; give a folder on the file system restores go to) and removed at the end. Each
// measurement runs three times, alternating; the best of each counts.

#include "core/discs/DiscAccess.h"
#include "restore/FileLibrary.h"
#include "restore/ReplaceDecision.h"
#include "restore/RestoreOptions.h"
#include "restore/WrittenNames.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFilesPerFolder = 100;
constexpr std::int64_t kSmallFileSize = 18'750;
constexpr int kPieces = 8;
constexpr std::int64_t kPieceSize = 16 * 1024 * 1024;
constexpr int kRounds = 3;
constexpr double kReplaceCeiling = 1.5;
constexpr double kJoinFloor = 0.9;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void writeBytes(const fs::path& path, std::int64_t size, char seed) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(seed + static_cast<char>(i % 251));
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
}

// Flushes a file's data and its folder's entry, as the restore does before it reports it.
bool flushFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = fd >= 0 && folder >= 0 && ::fdatasync(fd) == 0 && ::fsync(folder) == 0;
    if (fd >= 0)
        ::close(fd);
    if (folder >= 0)
        ::close(folder);
    return flushed;
}

struct SmallFile {
    QString source;
    QString folder; // below the target folder
    QByteArray name;
};

// Restores every file into `target` as the restore of one file does (mode "Replace ALL",
// the skip options on, as the options start): the seconds taken, or -1 after a failure.
double restoreFiles(const std::vector<SmallFile>& files, const fs::path& target) {
    core::NoDiscAccess nativeOnly; // every source is a native file
    restore::FileLibrary library(nativeOnly);
    const Clock::time_point start = Clock::now();
    const QString targetPath = QString::fromStdString(target.string());
    const base::UniqueFd top = library.openTargetFolder(targetPath);
    const base::VolumeRules targetVolume = library.volumeOf(top.get());
    restore::ReplaceMode mode = restore::ReplaceMode::ReplaceAll;
    const restore::ReplaceRules rules{mode, true, true};
    base::UniqueFd unsynced;
    QString unsyncedPath;
    restore::WrittenNames written; // what this run wrote
    written.beginIn(targetPath, top.get(), library.calls());
    int row = 0;
    for (const SmallFile& file : files) {
        ++row;
        bool onTargetMount = false;
        base::UniqueFd folder = library.openFolder(top.get(), file.folder, &onTargetMount);
        if (folder)
            restore::FileLibrary::deleteTemporaryFile({folder.get(), file.name});
        else
            folder = library.createFolderPath(top.get(), file.folder, nullptr, &onTargetMount);
        const base::VolumeRules volume =
            onTargetMount ? targetVolume : library.volumeOf(folder.get());
        const restore::TargetFile targetFile{
            folder.get(), file.name, {}, {top.get(), file.folder}, volume};
        const restore::ExistingTarget existing = restore::lookAtTarget(targetFile, rules, library);
        bool stop = false;
        if (!folder || !restore::decideRestore(
                           rules, existing, 0, [] { return restore::ReplaceAnswer::Skip; }, stop))
            return -1;
        // The folder is looked for again at the rename, as the restore does, and what stands at
        // the name is looked at once for a file of this run.
        const restore::ReachedFolder reached{folder.get(), file.folder, volume};
        restore::NameLook atName;
        const auto nameRule = [&] {
            if (!written.empty() || !volume.stableNumbers)
                atName = written.look(reached, file.name);
            return atName.owner ? restore::NameTaking::Keep : restore::NameTaking::Replace;
        };
        if (library.copyFileWithProgress(
                file.source, targetFile, kSmallFileSize, [](std::int32_t) { return 0; },
                restore::FolderFlush::ByCaller, nameRule) != 0)
            return -1;
        written.keepFile(reached, file.name, library.committedFile(), row, atName);
        if (unsynced && unsyncedPath != file.folder && library.syncFolder(unsynced.get()) != 0)
            return -1;
        unsynced = std::move(folder);
        unsyncedPath = file.folder;
    }
    if (unsynced && library.syncFolder(unsynced.get()) != 0)
        return -1;
    return secondsSince(start);
}

// The same files written with the bare system calls of a safe replace and nothing else:
// each copied in the kernel into a new temporary file, flushed and renamed over its name, one
// flush of each folder. The file system's own cost of replacing against creating, which no
// restore can go below.
double writeFilesPlainly(const std::vector<SmallFile>& files, const fs::path& target) {
    const Clock::time_point start = Clock::now();
    int folder = -1;
    QString folderPath;
    bool ok = true;
    const auto flushFolder = [&] {
        if (folder >= 0) {
            ok = ::fsync(folder) == 0 && ok;
            ::close(folder);
        }
        folder = -1;
    };
    for (const SmallFile& file : files) {
        if (folder < 0 || folderPath != file.folder) {
            flushFolder();
            const fs::path path = target / file.folder.toStdString();
            fs::create_directories(path);
            folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            folderPath = file.folder;
        }
        const int source = ::open(file.source.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        const int out = ::openat(folder, ".part", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        off_t offset = 0;
        while (source >= 0 && out >= 0 &&
               ::copy_file_range(source, &offset, out, nullptr, kSmallFileSize, 0) > 0) {
        }
        ok = ok && source >= 0 && out >= 0 && offset == kSmallFileSize && ::fdatasync(out) == 0;
        if (source >= 0)
            ::close(source);
        if (out >= 0)
            ::close(out);
        ok = ok && ::renameat(folder, ".part", folder, file.name.constData()) == 0;
        if (!ok)
            break;
    }
    flushFolder();
    return ok ? secondsSince(start) : -1;
}

struct JoinSeconds {
    double appends = -1; // the pieces appended to the joined file
    double whole = -1;   // and the joined file flushed and renamed into place
};

// Joins the pieces into `target` as the restore joins a split file; -1 after a failure.
JoinSeconds joinPieces(const std::vector<fs::path>& pieces, const fs::path& target) {
    core::NoDiscAccess nativeOnly; // every source is a native file
    restore::FileLibrary library(nativeOnly);
    const Clock::time_point start = Clock::now();
    const base::UniqueFd folder =
        library.openTargetFolder(QString::fromStdString(target.parent_path().string()));
    restore::JoinFile joined;
    if (library.createJoinFile({folder.get(), QByteArray::fromStdString(target.filename())},
                               joined) != 0)
        return {};
    for (const fs::path& piece : pieces)
        if (library.appendToJoinFile(QString::fromStdString(piece.string()), joined,
                                     [](std::int32_t) { return 0; }) != 0)
            return {};
    JoinSeconds seconds;
    seconds.appends = secondsSince(start);
    if (library.finishJoinFile(joined, kPieces * kPieceSize, 1'000'000'000) == 0)
        seconds.whole = secondsSince(start);
    return seconds;
}

// cat(1) of the pieces into `target`, then flushed when `flush`: the seconds, or -1.
double catPieces(const std::vector<fs::path>& pieces, const fs::path& target, bool flush) {
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0)
            ::_exit(127);
        std::vector<std::string> args{"cat"};
        for (const fs::path& piece : pieces)
            args.push_back(piece.string());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execvp("cat", argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    if (flush && !flushFile(target))
        return -1;
    return secondsSince(start);
}

double best(const std::vector<double>& seconds) {
    if (std::find_if(seconds.begin(), seconds.end(), [](double s) { return s < 0; }) !=
        seconds.end())
        return -1;
    return *std::min_element(seconds.begin(), seconds.end());
}

bool perFile(const fs::path& work, int count) {
    const fs::path sources = work / "sources";
    std::vector<SmallFile> files;
    for (int i = 0; i < count; ++i) {
        const std::string folder = "docs/f" + std::to_string(i / kFilesPerFolder);
        const std::string name = "file" + std::to_string(i) + ".txt";
        fs::create_directories(sources / folder);
        writeBytes(sources / folder / name, kSmallFileSize, static_cast<char>('a' + i % 26));
        files.push_back({QString::fromStdString((sources / folder / name).string()),
                         QString::fromStdString(folder), QByteArray::fromStdString(name)});
    }
    // Fresh and replacing alternate folder by folder, so that the load of a shared machine
    // falls on both alike; the plain writing of the same folder follows each time.
    enum Road { Fresh, Replacing, PlainFresh, PlainReplacing };
    constexpr int kRoads = PlainReplacing + 1;
    std::vector<double> seconds[kRoads];
    for (int round = 0; round < kRounds; ++round) {
        const fs::path target = work / ("target" + std::to_string(round));
        const fs::path plainTarget = work / ("plain" + std::to_string(round));
        fs::create_directories(target);
        double sums[kRoads] = {};
        for (std::size_t first = 0; first < files.size(); first += kFilesPerFolder) {
            const std::vector<SmallFile> folder(
                files.begin() + static_cast<std::ptrdiff_t>(first),
                files.begin() +
                    static_cast<std::ptrdiff_t>(std::min(files.size(), first + kFilesPerFolder)));
            const double folderSeconds[kRoads] = {
                restoreFiles(folder, target), restoreFiles(folder, target),
                writeFilesPlainly(folder, plainTarget), writeFilesPlainly(folder, plainTarget)};
            for (int road = 0; road < kRoads; ++road)
                sums[road] = folderSeconds[road] < 0 || sums[road] < 0
                                 ? -1
                                 : sums[road] + folderSeconds[road];
        }
        for (int road = 0; road < kRoads; ++road)
            seconds[road].push_back(sums[road]);
        fs::remove_all(target);
        fs::remove_all(plainTarget);
    }
    double each[kRoads] = {};
    for (int road = 0; road < kRoads; ++road) {
        each[road] = best(seconds[road]) / count * 1e6;
        if (each[road] <= 0) {
            std::printf("per file: a restore failed\n");
            return false;
        }
    }
    const double ratio = each[Replacing] / each[Fresh];
    const double plainRatio = each[PlainReplacing] / each[PlainFresh];
    std::printf("per file (%d files of %lld bytes): fresh %.0f us, replacing %.0f us\n", count,
                static_cast<long long>(kSmallFileSize), each[Fresh], each[Replacing]);
    std::printf("  replacing / fresh = %.2f (ceiling %.1f): %s\n", ratio, kReplaceCeiling,
                ratio <= kReplaceCeiling ? "within" : "ABOVE");
    std::printf("  the file system's own (bare calls: a new file copied, fdatasync, rename): "
                "fresh %.0f us, replacing %.0f us, replacing / fresh = %.2f\n",
                each[PlainFresh], each[PlainReplacing], plainRatio);
    return true;
}

bool join(const fs::path& work) {
    std::vector<fs::path> pieces;
    for (int p = 1; p <= kPieces; ++p) {
        char name[32];
        std::snprintf(name, sizeof name, "big.bin.%03d", p);
        pieces.push_back(work / name);
        writeBytes(pieces.back(), kPieceSize, static_cast<char>('A' + p));
    }
    std::vector<double> appended;
    std::vector<double> joined;
    std::vector<double> catFlushed;
    std::vector<double> catAlone;
    for (int round = 0; round < kRounds; ++round) {
        const JoinSeconds join = joinPieces(pieces, work / "joined.bin");
        appended.push_back(join.appends);
        joined.push_back(join.whole);
        fs::remove(work / "joined.bin");
        catFlushed.push_back(catPieces(pieces, work / "cat.bin", true));
        fs::remove(work / "cat.bin");
        catAlone.push_back(catPieces(pieces, work / "cat.bin", false));
        fs::remove(work / "cat.bin");
    }
    const double appendSeconds = best(appended);
    const double joinSeconds = best(joined);
    const double catSeconds = best(catFlushed);
    const double catAloneSeconds = best(catAlone);
    if (appendSeconds <= 0 || joinSeconds <= 0 || catSeconds <= 0 || catAloneSeconds <= 0) {
        std::printf("join: a join or cat failed\n");
        return false;
    }
    const double mib = static_cast<double>(kPieces * kPieceSize) / (1024.0 * 1024.0);
    const double copyRatio = catAloneSeconds / appendSeconds;
    const double plainRatio = catAloneSeconds / joinSeconds;
    const double flushedRatio = catSeconds / joinSeconds;
    std::printf("join (%d pieces of %lld MiB): appends %.0f MiB/s, cat %.0f MiB/s; flushed: "
                "join %.0f MiB/s, cat and flush %.0f MiB/s\n",
                kPieces, static_cast<long long>(kPieceSize / (1024 * 1024)), mib / appendSeconds,
                mib / catAloneSeconds, mib / joinSeconds, mib / catSeconds);
    std::printf("  appends / cat = %.2f (floor %.1f): %s [the copy alone, neither flushed]\n",
                copyRatio, kJoinFloor, copyRatio >= kJoinFloor ? "within" : "BELOW");
    std::printf("  join / cat = %.2f (floor %.1f): %s [the join flushed, cat not]\n", plainRatio,
                kJoinFloor, plainRatio >= kJoinFloor ? "within" : "BELOW");
    std::printf("  join / (cat and flush) = %.2f (floor %.1f): %s [both flushed]\n", flushedRatio,
                kJoinFloor, flushedRatio >= kJoinFloor ? "within" : "BELOW");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path parent = argc > 2 ? fs::path(argv[2]) : fs::path(tmp && *tmp ? tmp : "/tmp");
    if (count <= 0) {
        std::fprintf(stderr, "usage: file_restore_bench [files] [parent-folder]\n");
        return 2;
    }
    std::string pattern = (parent / "file-restore-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = pattern;
    const bool ok = perFile(work, count) && join(work);
    fs::remove_all(work);
    return ok ? 0 : 1;
}
