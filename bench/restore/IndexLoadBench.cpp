// The load of a large backup index into the restore tree against its floor. The bench writes
// an index of a million entries (some 115 bytes of text each) the way a backup writes it (the
// backup's index writer: deflate level 9, AES-256 with the archive password) into a temporary
// folder, then runs, each in a process of its own so that each peak memory is its own:
//   floor: the archive opened with libzip, the entry decrypted and inflated, its text split
//          into lines and fields in a plain loop;
//   load:  the index read and the restore tree built as the restore page does it (the load
//          with its checks, then the build).
// Prints both times, their ratio (goal: at most 2) and the peak memory of each (goal for the
// load: at most 400 MiB). The floor keeps nothing, while the load must fill the memory of a
// tree (its rows and their names, some 170 MiB here); on a virtual machine the first touch of
// that much memory can cost a good part of the floor's whole work. So the load's process, once
// its figures are taken and with the tree still held, measures the tree's memory (its rows,
// each row's leaf name and each folder's path in UTF-16, the texts only some rows have) and
// times writing that much new memory once (in large pages as the tree's; memory another process
// has just given back would be quicker), and the ratio to the floor with it is printed beside
// the first.
//
//   index_load_bench [entries [rounds]]   (default 1000000 entries, 5 rounds; the floor and
//   the load alternate, and the medians are compared)

#include "base/LargePages.h"
#include "bench/restore/QuietRestoreHosts.h"
#include "core/actionlists/ActionGrids.h"
#include "core/interfaces/ActionDrivers.h"
#include "core/interfaces/DriveServices.h"
#include "core/records/DiscRecords.h"
#include "core/settings/ProgramSettings.h"
#include "core/system/EventPump.h"
#include "core/system/FolderPicker.h"
#include "core/system/MessagePrompt.h"
#include "core/testing/CountingCompletionSound.h"
#include "core/testing/FakeClock.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/RecordingMainView.h"
#include "drives/DiscPrompt.h"
#include "drives/testing/FakeEngine.h"
#include "job/plan/BackupIndexWriter.h"
#include "job/plan/IndexNames.h"
#include "restore/FindNameForm.h"
#include "restore/IndexChooserPrompt.h"
#include "restore/JobNameBox.h"
#include "restore/ReplacePrompt.h"
#include "restore/RestorePageModel.h"
#include "restore/RestoreTree.h"
#include "restore/RestoreTreeRow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include <zip.h>

#include <sys/mman.h>

namespace {

using namespace restorebench;

// The backup fits its discs, DVDs of 4.7 GB, as a real one does: the reader refuses a header
// whose total size is beyond what the most discs of a backup hold, and a scan of a megabyte
// each would take a terabyte.
constexpr int kDiscs = 40;
constexpr std::int64_t kScanBytes = 150000; // and up to 7,918 more
constexpr std::int64_t kPieceBytes = 30000000;
constexpr int kPieces = 3;

// Counts the format errors; every other question is answered No.
struct CountingMessages final : core::MessagePrompt {
    core::MessageAnswer ask(const core::MessageRequest&) override {
        ++questions;
        return core::MessageAnswer::No;
    }
    int questions = 0;
};
// Lets the events through and keeps the longest time between two passes.
struct TimedPump final : core::EventPump {
    void processEvents() override {
        if (clock.isValid())
            longestGap = std::max(longestGap, clock.nsecsElapsed());
        clock.start();
        QCoreApplication::processEvents();
    }
    void waitFor(std::chrono::milliseconds) override {}
    QElapsedTimer clock;
    qint64 longestGap = 0;
};

// The processor time of this process: on a loaded machine the fairer measure of the two.
double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The peak resident memory of this process.
long peakMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong() / 1024;
    }
    return -1;
}

std::string padded(int number, int width) {
    std::string digits = std::to_string(number);
    return std::string(
               static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size()))),
               '0') +
           digits;
}

// The plan rows of a survey archive: a top folder, a folder per year, projects of 500 scans
// each; every 5,000th scan is a large file split into three pieces over two discs.
std::vector<job::PlanRow> surveyRows(int entries, job::IndexHeaderRow& header) {
    std::vector<job::PlanRow> rows;
    rows.reserve(static_cast<std::size_t>(entries));
    const auto add = [&rows](std::string name, job::PlanRowType type, std::int64_t size,
                             int disc) -> job::PlanRow& {
        job::PlanRow& row = rows.emplace_back();
        row.name = std::move(name);
        row.type = type;
        row.size = size;
        row.disc = disc;
        row.flag = job::RowFlag::Nested;
        row.modified = 20190612153000;
        return row;
    };
    const auto discOf = [&rows, entries] {
        return static_cast<int>(static_cast<std::int64_t>(rows.size()) * (kDiscs - 1) / entries) +
               1;
    };
    add("Archive\\", job::PlanRowType::Folder, 0, 1).flag = job::RowFlag::TopLevel;
    static const char* const kKinds[] = {"north quay inspection.tif", "harbour wall sonar.xyz",
                                         "dredging survey notes.docx", "tide gauge log.csv"};
    int scan = 0;
    for (int year = 2000; static_cast<int>(rows.size()) < entries; ++year) {
        const std::string yearFolder = "Archive\\" + std::to_string(year) + "\\";
        add(yearFolder, job::PlanRowType::Folder, 0, discOf());
        for (int project = 0; project < 200 && static_cast<int>(rows.size()) < entries; ++project) {
            const std::string projectFolder =
                yearFolder + "Project " + padded(project, 4) + " Harbour Survey\\";
            add(projectFolder, job::PlanRowType::Folder, 0, discOf());
            for (int i = 0; i < 500 && static_cast<int>(rows.size()) < entries; ++i, ++scan) {
                const std::string name =
                    projectFolder + "Scan " + padded(scan, 6) + " " + kKinds[scan % 4];
                const int disc = discOf();
                if (scan % 5000 == 4999 && disc < kDiscs &&
                    static_cast<int>(rows.size()) + 4 <= entries) {
                    job::PlanRow& split = add(name + "\\", job::PlanRowType::SplitSource,
                                              kPieces * kPieceBytes, disc);
                    split.splitNo = kPieces;
                    split.startPos = disc;
                    split.endPos = disc + 1;
                    for (int piece = 1; piece <= kPieces; ++piece) {
                        job::PlanRow& part =
                            add(name + "\\" + padded(piece, 3), job::PlanRowType::Piece,
                                kPieceBytes, piece == kPieces ? disc + 1 : disc);
                        part.splitNo = piece;
                        part.startPos = (piece - 1) * kPieceBytes + 1;
                        part.endPos = piece * kPieceBytes;
                    }
                    header.splitSources += 1;
                    header.pieces += kPieces;
                    header.totalBytes += kPieces * kPieceBytes;
                    continue;
                }
                const std::int64_t size = kScanBytes + scan % 7919;
                add(name, job::PlanRowType::File, size, disc);
                header.totalFileCount += 1;
                header.totalBytes += size;
            }
        }
    }
    header.entries = static_cast<std::int32_t>(rows.size());
    return rows;
}

// Writes the index archive into `folder`; prints its path.
int makeIndex(const QString& folder, int entries) {
    job::IndexHeaderRow header;
    header.jobName = "Harbour survey";
    header.backupTime = 20190612153000;
    header.discCount = kDiscs;
    const std::vector<job::PlanRow> rows = surveyRows(entries, header);
    const job::IndexNames names =
        job::IndexNames::make(header.jobName, 1560346200, false, folder.toStdString());
    const std::string password = core::readArchivePassword(QString()).toStdString();
    job::BackupIndexWriter writer;
    const job::IndexWriteResult written = writer.write({names, rows, &header, password});
    if (!written.complete || !written.compressed) {
        std::fprintf(stderr, "the index was not written: %s\n", written.failure.c_str());
        return 1;
    }
    std::printf("%s\n", names.indexTextPath.c_str());
    return 0;
}

// The floor: decrypt, inflate and split the entry's text by lines and fields.
int floorLoop(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorSeconds();
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return 1;
    const std::string password = core::readArchivePassword(QString()).toStdString();
    zip_file_t* entry = zip_fopen_index_encrypted(archive, 0, 0, password.c_str());
    if (entry == nullptr)
        return 1;
    std::vector<char> buffer(256 * 1024);
    std::int64_t lines = 0;
    std::int64_t fields = 0;
    std::int64_t fieldBytes = 0;
    std::int64_t nameBytes = 0; // of the Name on Disc fields
    std::size_t fieldLength = 0;
    int field = 0; // of its line
    while (true) {
        const zip_int64_t n = zip_fread(entry, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        for (zip_int64_t i = 0; i < n; ++i) {
            const char c = buffer[static_cast<std::size_t>(i)];
            if (c == '\t' || c == '\n') {
                ++fields;
                fieldBytes += static_cast<std::int64_t>(fieldLength);
                nameBytes += field == 1 ? static_cast<std::int64_t>(fieldLength) : 0;
                fieldLength = 0;
                field = c == '\n' ? 0 : field + 1;
                lines += c == '\n';
            } else {
                ++fieldLength;
            }
        }
    }
    zip_fclose(entry);
    zip_discard(archive);
    std::printf("%.3f %.3f %ld %lld %lld %lld %lld\n", seconds(timer),
                processorSeconds() - processorStart, peakMiB(), static_cast<long long>(lines),
                static_cast<long long>(fields), static_cast<long long>(fieldBytes),
                static_cast<long long>(nameBytes));
    return 0;
}

// Writes `bytes` of new memory once, in large pages as the tree's; its time and processor time.
std::pair<double, double> touchMemory(std::int64_t bytes) {
    const auto size = static_cast<std::size_t>(bytes);
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorSeconds();
    void* memory =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        std::exit(1);
    base::preferLargePages(memory, size);
    std::memset(memory, 1, size);
    const std::pair<double, double> times{seconds(timer), processorSeconds() - processorStart};
    ::munmap(memory, size);
    return times;
}

// The bytes of a text in UTF-16 with the NUL after it.
std::int64_t textBytes(const QString& text) {
    return (text.size() + 1) * 2;
}

// The memory the tree's content takes: its rows, each row's leaf name (as the index writes it,
// UTF-8), each folder's path once (the rows in a folder share it), and the texts only some rows
// have.
std::int64_t treeBytesOf(const restore::RestoreTree& tree) {
    std::int64_t bytes =
        static_cast<std::int64_t>(tree.rowCount()) * std::int64_t{sizeof(restore::RestoreTreeRow)};
    for (int r = 1; r <= tree.rowCount(); ++r) {
        const restore::RestoreTreeRow& row = tree.row(r);
        bytes += row.name().toUtf8().size();
        if (row.isFolder())
            bytes += textBytes(row.pathOnDisc());
        if (!row.originName().isEmpty() || !row.pieceDiscs().isEmpty() || !row.iconName().isEmpty())
            bytes += std::int64_t{sizeof(restore::RestoreTreeRowExtras)} +
                     textBytes(row.originName()) + textBytes(row.pieceDiscs()) +
                     textBytes(row.iconName()) + textBytes(row.pathOnDisc());
    }
    return bytes;
}

// The load as the restore page runs it once the index file is found; then, with the tree
// still held (so that the memory is as new as the load's), as many bytes as the tree's content
// takes written once.
int loadIntoTree(const QString& path) {
    CountingMessages prompt;
    TimedPump pump;
    QuietRestorePage quiet(prompt, pump);
    restore::RestorePageModel& page = quiet.page;
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorSeconds();
    pump.clock.start();
    page.indexReading().loadIndexText(path);
    const long readMiB = peakMiB();
    page.buildRestoreTree();
    const double loaded = seconds(timer);
    const double processor = processorSeconds() - processorStart;
    if (prompt.questions != 0 || page.tree().rowCount() == 0)
        return 1;
    const long peak = peakMiB();
    const std::int64_t treeBytes = treeBytesOf(page.tree());
    const auto [touchSeconds, touchProcessor] = touchMemory(treeBytes);
    std::printf("%.3f %.3f %ld %d %.1f %ld %.3f %.3f %lld\n", loaded, processor, peak,
                page.tree().rowCount(), static_cast<double>(pump.longestGap) / 1e6, readMiB,
                touchSeconds, touchProcessor, static_cast<long long>(treeBytes));
    return 0;
}

// Runs this program with `arguments`; its one output line.
QString runPhase(const QStringList& arguments) {
    QProcess phase;
    phase.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    phase.start(QCoreApplication::applicationFilePath(), arguments);
    if (!phase.waitForFinished(-1) || phase.exitCode() != 0) {
        std::fprintf(stderr, "phase %s failed\n", qPrintable(arguments.front()));
        std::exit(1);
    }
    return QString::fromLocal8Bit(phase.readAllStandardOutput()).trimmed();
}

// The phase's output of the round whose time (its first field) is the median of the rounds.
const QStringList& medianBySeconds(std::vector<QStringList>& rounds) {
    std::sort(rounds.begin(), rounds.end(), [](const QStringList& a, const QStringList& b) {
        return a[0].toDouble() < b[0].toDouble();
    });
    return rounds[rounds.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == u"make")
        return makeIndex(arguments[1], arguments[2].toInt());
    if (arguments.size() == 2 && arguments[0] == u"floor")
        return floorLoop(arguments[1]);
    if (arguments.size() == 2 && arguments[0] == u"load")
        return loadIntoTree(arguments[1]);

    const int entries = arguments.isEmpty() ? 1000000 : arguments[0].toInt();
    const int rounds = arguments.size() < 2 ? 5 : std::max(1, arguments[1].toInt());
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    QElapsedTimer timer;
    timer.start();
    const QString archive =
        runPhase({QStringLiteral("make"), folder.path(), QString::number(entries)});
    std::printf("index of %d entries written: %.1f MiB archive, %.1f s\n", entries,
                static_cast<double>(QFile(archive).size()) / (1 << 20), seconds(timer));

    // Single runs on a shared or virtual machine scatter widely: the two phases alternate for
    // a few rounds and the round of the median load is compared with the median floor.
    std::vector<QStringList> floors;
    std::vector<QStringList> loads;
    for (int round = 0; round < rounds; ++round) {
        floors.push_back(runPhase({QStringLiteral("floor"), archive}).split(u' '));
        loads.push_back(runPhase({QStringLiteral("load"), archive}).split(u' '));
        std::printf("round %d: floor %.2f s, load %.2f s, ratio %.2f\n", round + 1,
                    floors.back()[0].toDouble(), loads.back()[0].toDouble(),
                    loads.back()[0].toDouble() / floors.back()[0].toDouble());
    }
    const QStringList& floor = medianBySeconds(floors);
    const QStringList& load = medianBySeconds(loads);
    const double floorSeconds = floor[0].toDouble();
    const double floorProcessor = floor[1].toDouble();
    const double loadSeconds = load[0].toDouble();
    const double loadProcessor = load[1].toDouble();
    std::printf("median of %d rounds:\n", rounds);
    std::printf("floor (decrypt, inflate, split %s lines, %.0f MiB of text, %.0f MiB of it Names "
                "on Disc): %.2f s (processor %.2f s), peak %s MiB\n",
                qPrintable(floor[3]), (floor[4].toDouble() + floor[5].toDouble()) / (1 << 20),
                floor[6].toDouble() / (1 << 20), floorSeconds, floorProcessor,
                qPrintable(floor[2]));
    std::printf("load into the restore tree (%s rows): %.2f s (processor %.2f s), peak %s MiB "
                "(%s MiB once the text is read), longest time between two event passes %s ms\n",
                qPrintable(load[3]), loadSeconds, loadProcessor, qPrintable(load[2]),
                qPrintable(load[5]), qPrintable(load[4]));
    std::printf("ratio load / floor: %.2f, by processor time %.2f (goal <= 2); load peak %s MiB "
                "(goal <= 400)\n",
                loadSeconds / floorSeconds, loadProcessor / floorProcessor, qPrintable(load[2]));
    const double touchSeconds = load[6].toDouble();
    const double touchProcessor = load[7].toDouble();
    std::printf("floor with the tree's memory written once (%.1f MiB, measured on the tree: rows, "
                "leaf names, folder paths; %.2f s, processor %.2f s): ratio load / that floor "
                "%.2f, by processor time %.2f\n",
                load[8].toDouble() / (1 << 20), touchSeconds, touchProcessor,
                loadSeconds / (floorSeconds + touchSeconds),
                loadProcessor / (floorProcessor + touchProcessor));
    return 0;
}
