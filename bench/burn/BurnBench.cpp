// Burns the image benchmark's generated tree (about 526 MB) to a blank disc in an emulated DVD
// recorder through the engine library, several rounds, and prints the throughput of the data
// phase (do_Burn until every sector is written) and of the whole burn (until the completion
// callback), against a build of the same image into a file as the reference.
//
//   burn_bench [--work FOLDER] [--rounds N] [--disc dvd+rw|dvd-r|dvd+r] [--cache BYTES]
//   burn_bench [--work FOLDER] --paced dvd|cd
//
// The drive's waits run on virtual time (DISCWRIGHT_TEST_VIRTUAL_TIME), so the fixed polls of
// the closing do not count; what is measured is the reader, the cache, the writer and the
// emulated drive storing the sectors. The target is 22 MB/s (16x DVD) with the default cache.
// With --paced, the small-file part of the tree is burnt once in real time to a drive that
// writes at its real speed (PacedRun.h). Build in Release; run on an otherwise quiet machine.

#include "bench/burn/PacedRun.h"
#include "bench/image/BenchTree.h"
#include "bench/image/EngineCompletion.h"
#include "bench/image/MeasuredRun.h"

#include "emulator/Emulator.h"
#include "engine/include/discwright.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    std::string work = "/var/tmp/discwright-bench";
    std::string discName = "dvd+rw";
    int rounds = 3;
    long cache = 0;
    std::string paced;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--work")
            work = argv[i + 1];
        else if (option == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--disc")
            discName = argv[i + 1];
        else if (option == "--cache")
            cache = std::atol(argv[i + 1]);
        else if (option == "--paced")
            paced = argv[i + 1];
    }
    if (paced == "dvd" || paced == "cd")
        return bench::runPaced(work, paced == "dvd" ? bench::PacedDisc::Dvd : bench::PacedDisc::Cd);
    if (!paced.empty()) {
        std::fprintf(stderr, "--paced takes dvd or cd\n");
        return 2;
    }
    const auto disc = emu::MediumSource::blankByName(discName);
    if (!disc) {
        std::fprintf(stderr, "unknown disc %s\n", discName.c_str());
        return 2;
    }
    const std::string tree = work + "/tree";
    std::printf("Preparing the tree in %s ...\n", tree.c_str());
    const bench::TreeSummary summary = bench::ensureBenchTree(tree);
    std::printf("Tree: %llu files, %.1f MB\n", static_cast<unsigned long long>(summary.files),
                static_cast<double>(summary.bytes) / 1e6);

    // An emulated DVD recorder of our own; the library reads its folder at its first call.
    const fs::path folder = fs::path(work) / "emulator";
    fs::remove_all(folder);
    emu::DriveConfig config;
    config.letter = 'E';
    config.model = "dvd-rw";
    emu::EmulatedDrive drive(emu::Emulator(folder).addDrive(config).folder);
    setenv(emu::kEmulatorEnvironmentVariable, folder.c_str(), 1);
    setenv("DISCWRIGHT_TEST_VIRTUAL_TIME", "1", 1);

    if (do_SelectDeviceByLetter('E') != 1) {
        std::fprintf(stderr, "the emulated recorder was not found\n");
        return 1;
    }
    if (cache > 0)
        do_SetCacheSize(static_cast<int32_t>(cache));
    do_ClearAll();
    do_SetUDFBridge(0);
    do_SetJolietFS(1);
    do_SetVolumeID("BENCH");
    if (do_InsertDir("\\", tree.c_str(), "*", 1, 0) == 0 || do_Prepare() <= 0) {
        std::fprintf(stderr, "the layout could not be prepared\n");
        return 1;
    }
    const double megabytes = static_cast<double>(do_GetImageSize()) * 2048 / 1e6;
    std::printf("Image: %.1f MB, cache %d bytes, disc %s\n\n", megabytes, do_GetCacheSize(),
                discName.c_str());

    const std::string iso = work + "/burn-reference.iso";
    std::vector<double> dataRates, wholeRates, fileRates;
    for (int round = 0; round <= rounds; ++round) {
        // Round 0 warms the page cache and is not counted.
        drive.insert(*disc);
        const auto start = Clock::now();
        if (do_Burn(&bench::onEngineDone, nullptr, 0, nullptr) != 1) {
            std::fprintf(stderr, "the burn did not start (error %d)\n", do_GetErrorNumber());
            return 1;
        }
        while (do_GetBlocksWritten() < do_GetImageSize() && do_GetState() != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto dataDone = Clock::now();
        if (bench::waitForEngineDone() != 0) {
            std::fprintf(stderr, "the burn failed (error %d)\n", do_GetErrorNumber());
            return 1;
        }
        const auto whole = Clock::now();
        while (do_GetState() != 0)
            std::this_thread::yield();

        const auto buildStart = Clock::now();
        if (do_BuildISOImage(iso.c_str(), &bench::onEngineDone, nullptr, 0, nullptr) != 1 ||
            bench::waitForEngineDone() != 0)
            return 1;
        const auto built = Clock::now();
        fs::remove(iso);
        if (round == 0)
            continue;
        dataRates.push_back(megabytes / seconds(dataDone - start));
        wholeRates.push_back(megabytes / seconds(whole - start));
        fileRates.push_back(megabytes / seconds(built - buildStart));
        std::printf("round %d: data %.1f MB/s, whole burn %.1f MB/s, image file %.1f MB/s\n", round,
                    dataRates.back(), wholeRates.back(), fileRates.back());
    }
    const double data = bench::median(dataRates);
    std::printf("\nmedian: data phase %.1f MB/s, whole burn %.1f MB/s (target >= 22 MB/s)\n", data,
                bench::median(wholeRates));
    std::printf("ratio burn / image file build: %.2f\n", data / bench::median(fileRates));
    std::printf("peak RSS: %.1f MiB\n", peakRssMiB());
    return data >= 22.0 ? 0 : 3;
}
