// Reading backup discs in emulated drives through the programs' disc access, side by side in
// one run:
//  - verify-style: every file of one folder looked for with its size, as the verification
//    after a burn does, in a folder of 10,000 files and in one of 40,000: the cost per file
//    should not grow with the folder (goal: 40,000 at most 1.3 x 10,000);
//  - restore-style: every file of those folders copied as the restore copies it (the flushes
//    to the disk left out, as they would hide the reading);
//  - a split file's pieces joined from an emulated disc as the restore joins them, against
//    `cat` of the same pieces as files (goal: at least 0.8 x the speed of cat).
//
// Both goals are ratios measured in the same run, the runs of either side taken in turns.
//
//   disc_read_bench [empty work folder]   (a release build; default: a new folder in /dev/shm,
//                                          removed at the end; about 600 MiB)

#include "core/discs/DiscPlace.h"
#include "core/discs/DiscfsAccess.h"
#include "emulator/EmulatedDrive.h"
#include "emulator/Emulator.h"
#include "engine/image/ImageProducer.h"
#include "engine/image/PosixSourceFiles.h"
#include "engine/object/ImageEngine.h"
#include "restore/FileLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSmallFolder = 10'000;
constexpr int kLargeFolder = 40'000;
constexpr std::size_t kSmallFileBytes = 300;
constexpr int kPieces = 4;
constexpr std::size_t kPieceBytes = std::size_t{32} << 20;
constexpr int kRounds = 5;

void require(bool ok, const std::string& what) {
    if (!ok)
        throw std::runtime_error(what);
}

double secondsOf(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Best {
    double first = 1e30;
    double second = 1e30;
};

// The shortest of kRounds runs of each, taken in turns after one of each that warms the caches.
Best bestInTurns(const std::function<void()>& first, const std::function<void()>& second) {
    first();
    second();
    Best best;
    for (int round = 0; round < kRounds; ++round) {
        best.first = std::min(best.first, secondsOf(first));
        best.second = std::min(best.second, secondsOf(second));
    }
    return best;
}

std::string fileName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "file-%05d.dat", i);
    return name;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    require(out.good(), "cannot write " + path.string());
}

struct SkipNothing final : dw::SourceErrorHandler {
    bool skipUnreadable(const std::string& path, int) override {
        throw std::runtime_error("cannot read " + path);
    }
};

// The image of the engine's layout in a file, as a burn would write it.
void writeImage(dw::ImageEngine& engine, const fs::path& image) {
    require(engine.prepare() != 0, "the layout cannot be prepared");
    dw::PosixSourceFiles files;
    SkipNothing errors;
    dw::ImageProducer producer(engine.layout(), engine.plan(), {},
                               {engine.volumeId().narrow(), engine.volumeId().wide()},
                               std::time(nullptr), files, errors);
    std::ofstream out(image, std::ios::binary);
    std::vector<std::uint8_t> chunk(std::size_t{256} * 2048);
    while (producer.produced() < producer.sectors()) {
        const std::size_t sectors = static_cast<std::size_t>(
            std::min<std::uint64_t>(256, producer.sectors() - producer.produced()));
        require(producer.produce(std::span(chunk).first(sectors * 2048)), "image production");
        out.write(reinterpret_cast<const char*>(chunk.data()),
                  static_cast<std::streamsize>(sectors * 2048));
    }
    require(out.good() && producer.complete(), "cannot write " + image.string());
}

// A disc of what `fill` lays out, put into a new drive `letter`.
void insertDisc(emu::Emulator& emulator, char letter, const fs::path& image,
                const std::function<void(dw::ImageEngine&)>& fill) {
    dw::ImageEngine engine;
    engine.volumeId().set("Bench");
    fill(engine);
    writeImage(engine, image);
    emu::DriveConfig config;
    config.letter = letter;
    config.model = "dvd-rw";
    emu::EmulatedDrive(emulator.addDrive(config).folder)
        .insert(emu::MediumSource::image(image, emu::MediumKind::DvdRom));
    fs::remove(image); // the drive keeps a copy
}

void fillSmallFiles(dw::ImageEngine& engine, const fs::path& sources, int count) {
    require(engine.createDir(u"\\", u"many") != 0, "createDir");
    for (int i = 0; i < count; ++i) {
        const std::string name = fileName(i);
        require(engine.insertFileWithName(u"\\many", {(sources / name).string(), false},
                                          std::u16string(name.begin(), name.end()), u"", {}) != 0,
                "insert " + name);
    }
}

core::DiscPlace discFile(char letter, const std::string& relative) {
    return {QChar::fromLatin1(letter), u'\\' + QString::fromStdString(relative)};
}

// Verification: the file is there with its planned size, in one look-up as the backup's own
// verification makes it.
void verifyEach(core::DiscAccess& discs, char letter, int count) {
    for (int i = 0; i < count; ++i) {
        const core::DiscPlace file = discFile(letter, "many\\" + fileName(i));
        const std::optional<core::DiscEntry> entry = discs.entry(file.letter, file.pathOnDisc);
        require(entry && !entry->isFolder &&
                    entry->size == static_cast<std::int64_t>(kSmallFileBytes),
                "verify " + file.text().toStdString());
    }
}

restore::FileLibrary unflushedLibrary(core::DiscAccess& discs) {
    restore::FileCalls calls;
    calls.dataSync = [](int) {
        return 0;
    };
    calls.folderSync = [](int) {
        return 0;
    };
    return restore::FileLibrary(discs, std::move(calls));
}

void copyEach(core::DiscAccess& discs, char letter, int count, int targetFolder) {
    restore::FileLibrary files = unflushedLibrary(discs);
    for (int i = 0; i < count; ++i) {
        const core::DiscPlace file = discFile(letter, "many\\" + fileName(i));
        require(files.copyFileWithProgress(file, {targetFolder, "copy.dat"},
                                           static_cast<std::int64_t>(kSmallFileBytes), {}) == 0,
                "copy " + file.text().toStdString());
    }
}

std::string pieceName(int n) {
    return "big.00" + std::to_string(n);
}

void joinFromDisc(core::DiscAccess& discs, char letter, int targetFolder) {
    restore::FileLibrary files = unflushedLibrary(discs);
    restore::JoinFile joined;
    require(files.createJoinFile({targetFolder, "joined"}, joined) == 0, "create the join file");
    for (int n = 1; n <= kPieces; ++n)
        require(files.appendToJoinFile(discFile(letter, "pieces\\" + pieceName(n)), joined, {}) ==
                    0,
                "append " + pieceName(n));
    require(files.finishJoinFile(joined, static_cast<std::int64_t>(kPieces * kPieceBytes),
                                 1'700'000'000) == 0,
            "finish the join");
}

void catPieces(const fs::path& pieces, const fs::path& target) {
    std::vector<std::string> arguments{"cat"};
    for (int n = 1; n <= kPieces; ++n)
        arguments.push_back((pieces / pieceName(n)).string());
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, target.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "cat", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    require(spawned == 0, "cannot start cat");
    int status = 0;
    require(::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0,
            "cat failed");
}

void printScaling(const char* what, const Best& seconds) {
    const double smallPerFile = seconds.first / kSmallFolder * 1e6;
    const double largePerFile = seconds.second / kLargeFolder * 1e6;
    std::printf("%-14s per file: %7.1f us at %d files, %7.1f us at %d files; ratio %.2f "
                "(goal: at most 1.30)\n",
                what, smallPerFile, kSmallFolder, largePerFile, kLargeFolder,
                largePerFile / smallPerFile);
}

int run(const fs::path& work) {
    const fs::path sources = work / "sources";
    const fs::path pieces = work / "pieces";
    const fs::path target = work / "target";
    for (const fs::path& folder : {sources, pieces, target})
        fs::create_directories(folder);
    std::printf("making the discs in %s ...\n", work.c_str());
    std::fflush(stdout);
    for (int i = 0; i < kLargeFolder; ++i)
        writeFile(sources / fileName(i),
                  std::string(kSmallFileBytes, static_cast<char>('a' + i % 26)));
    std::string piece(kPieceBytes, '\0');
    for (int n = 1; n <= kPieces; ++n) {
        for (std::size_t i = 0; i < piece.size(); ++i)
            piece[i] = static_cast<char>((i * 131 + static_cast<std::size_t>(n) * 7) >> 3);
        writeFile(pieces / pieceName(n), piece);
    }
    piece = {};

    emu::Emulator emulator(work / "emulator");
    insertDisc(emulator, 'E', work / "small.iso",
               [&](dw::ImageEngine& e) { fillSmallFiles(e, sources, kSmallFolder); });
    insertDisc(emulator, 'F', work / "large.iso",
               [&](dw::ImageEngine& e) { fillSmallFiles(e, sources, kLargeFolder); });
    insertDisc(emulator, 'G', work / "pieces.iso", [&](dw::ImageEngine& e) {
        require(e.createDir(u"\\", u"pieces") != 0, "createDir");
        for (int n = 1; n <= kPieces; ++n) {
            const std::string name = pieceName(n);
            require(e.insertFileWithName(u"\\pieces", {(pieces / name).string(), false},
                                         std::u16string(name.begin(), name.end()), u"", {}) != 0,
                    "insert " + name);
        }
    });

    fs::remove_all(sources);

    core::DiscfsAccess discs(
        discfs::DriveLetterMap::build({work / "no-sys", work / "no-dev"}, work / "emulator"));

    printScaling("verify-style", bestInTurns([&] { verifyEach(discs, 'E', kSmallFolder); },
                                             [&] { verifyEach(discs, 'F', kLargeFolder); }));

    const base::UniqueFd targetFolder(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    require(targetFolder.valid(), "cannot open " + target.string());
    printScaling("restore-style",
                 bestInTurns([&] { copyEach(discs, 'E', kSmallFolder, targetFolder.get()); },
                             [&] { copyEach(discs, 'F', kLargeFolder, targetFolder.get()); }));

    const Best join = bestInTurns([&] { joinFromDisc(discs, 'G', targetFolder.get()); },
                                  [&] { catPieces(pieces, target / "cat"); });
    const double mib = static_cast<double>(kPieces * kPieceBytes) / (1 << 20);
    std::printf("join of %d pieces (%.0f MiB): from emulated discs %.0f MiB/s, cat of the "
                "pieces as files %.0f MiB/s; ratio %.2f (goal: at least 0.80)\n",
                kPieces, mib, mib / join.first, mib / join.second, join.second / join.first);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    fs::path work;
    bool removeAtEnd = false;
    if (argc > 1) {
        work = argv[1];
    } else {
        // In memory: the reading is what is measured, not a disk's writing.
        const fs::path parent =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (parent / "disc-read-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        work = pattern;
        removeAtEnd = true;
    }
    int result = 1;
    try {
        result = run(work);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "disc_read_bench: %s\n", e.what());
    }
    if (removeAtEnd) {
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }
    return result;
}
