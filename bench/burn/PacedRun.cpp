/*
 * Burns the small part of the benchmark tree through the engine library to an emulated recorder
 * that writes in real time, and reports how the drive buffer and the engine's cache held up.
 * runPaced sets up the emulator folder and its environment before the library's first call,
 * prepares the layout and evicts the tree from the page cache. It then starts the burn and polls
 * the engine about once a millisecond for buffer and cache fill until every block is written or
 * the engine stops. Finally it waits for completion and takes the underrun count from the emulated
 * drive's own state.
 */
#include "PacedRun.h"

#include "bench/burn/PageCache.h"
#include "bench/image/BenchTree.h"
#include "bench/image/EngineCompletion.h"

#include "emulator/Emulator.h"
#include "engine/include/discwright.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Setup {
    const char* model;
    emu::MediumKind kind;
    const char* speedName;
    double bytesPerSecond; // of the drive's highest speed for the disc
};

Setup setupOf(PacedDisc disc) {
    // 16 x 1,385,000 gives 22,160,000 bytes/s, and the CD case gives 48 x 176,400 = 8,467,200
    // bytes/s.
    if (disc == PacedDisc::Dvd)
        return {"dvd-rw", emu::MediumKind::DvdPlusR, "16x DVD", 16 * 1'385'000.0};
    return {"cd-rw", emu::MediumKind::CdR, "48x CD", 48 * 176'400.0};
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

int runPaced(const std::string& work, PacedDisc which) {
    const Setup setup = setupOf(which);
    const std::string tree = work + "/tree";
    std::printf("Preparing the tree in %s ...\n", tree.c_str());
    ensureBenchTree(tree);
    const std::string small = tree + "/small";

    // A recorder of our own that writes at its real speed; the library reads the folder at its
    // first call and, without DISCWRIGHT_TEST_VIRTUAL_TIME, waits on the real clock.
    const fs::path folder = fs::path(work) / "paced-emulator";
    fs::remove_all(folder);
    emu::DriveConfig config;
    config.letter = 'E';
    config.model = setup.model;
    emu::EmulatedDrive drive(emu::Emulator(folder).addDrive(config).folder);
    drive.insert(emu::MediumSource::blank(setup.kind));
    drive.setPaced(true);
    // Set only after the drive exists and before do_SelectDeviceByLetter, the library's first
    // call.
    setenv(emu::kEmulatorEnvironmentVariable, folder.c_str(), 1);
    unsetenv("DISCWRIGHT_TEST_VIRTUAL_TIME");

    if (do_SelectDeviceByLetter('E') != 1) {
        std::fprintf(stderr, "the emulated recorder was not found\n");
        return 1;
    }
    do_ClearAll();
    do_SetUDFBridge(0);
    do_SetVolumeID("PACED");
    if (do_InsertDir("\\", small.c_str(), "*", 1, 0) == 0 || do_Prepare() <= 0) {
        std::fprintf(stderr, "the layout could not be prepared\n");
        return 1;
    }
    // The image size comes in 2048-byte sectors: 100,000 sectors are 204.8 MB, which at 22.16 MB/s
    // give an ideal of about 9.24 s.
    const double imageBytes = static_cast<double>(do_GetImageSize()) * 2048;
    const double ideal = imageBytes / setup.bytesPerSecond;

    // Evicted after the layout was built from the folder, so the burn reads the files from the
    // disc where the kernel lets their pages go.
    evictTree(small);
    const Residency cache = residencyOf(small);
    // An empty tree has no pages, and the guard avoids dividing by zero; below 1% resident is
    // reported as cold.
    const double residentShare =
        cache.pages == 0 ? 0 : static_cast<double>(cache.resident) / cache.pages;
    std::printf("Tree: %s, %.1f MB image, read %s (%.1f%% of its pages cached)\n", small.c_str(),
                imageBytes / 1e6, residentShare < 0.01 ? "cold" : "warm", residentShare * 100);
    std::printf("Drive: %s paced at %s (%.2f MB/s), cache %d bytes\n", setup.model, setup.speedName,
                setup.bytesPerSecond / 1e6, do_GetCacheSize());

    const auto start = Clock::now();
    if (do_Burn(&onEngineDone, nullptr, 0, nullptr) != 1) {
        std::fprintf(stderr, "the burn did not start (error %d)\n", do_GetErrorNumber());
        return 1;
    }
    // The fill the engine reads from the drive (READ BUFFER CAPACITY after the third chunk and
    // every sixth after it) until the data is written, from the time the buffer was first
    // nearly full: before, it fills up from empty. The cache's fill, while the reader has more
    // to read than the cache holds.
    int lowest = -1;
    int lowestCache = -1;
    int bufferSize = 0;
    int readings = 0;
    int last = -1;
    bool filled = false;
    while (do_GetBlocksWritten() < do_GetImageSize() && do_GetState() != 0) {
        const int position = do_GetDeviceBufferPosition();
        const int cached = do_GetCachePosition();
        // Cache fill counts only while more than a cache's worth is still unwritten; after that
        // the cache just drains. With a 64 MiB cache (32,768 blocks) and a 100,000-block image, it
        // counts until 67,232 blocks are written.
        if (do_GetBlocksWritten() < do_GetImageSize() - do_GetCacheSize() / 2048)
            lowestCache = lowestCache < 0 ? cached : std::min(lowestCache, cached);
        bufferSize = std::max(bufferSize, do_GetDeviceBufferSize());
        // Latches once the fill reaches 90% of the largest size seen: for 4,194,304 bytes, at
        // 3,774,873.
        filled = filled || (bufferSize > 0 && position >= bufferSize * 9 / 10);
        // Only a changed value counts as a new reading, so the 1 ms polls don't count one value
        // many times.
        if (filled && position != last) {
            lowest = lowest < 0 ? position : std::min(lowest, position);
            ++readings;
            last = position;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto dataDone = Clock::now();
    const int failed = waitForEngineDone();
    const auto whole = Clock::now();
    // Waits until the engine's state is back to 0 before the drive's counts are read.
    while (do_GetState() != 0)
        std::this_thread::yield();
    if (failed != 0) {
        std::fprintf(stderr, "the burn failed (error %d)\n", do_GetErrorNumber());
        return 1;
    }
    const std::uint32_t underruns = drive.snapshot().state.underruns;

    std::printf("data written in %.2f s, whole burn %.2f s; ideal (image / %s) %.2f s: "
                "whole burn %.3f x ideal\n",
                seconds(dataDone - start), seconds(whole - start), setup.speedName, ideal,
                seconds(whole - start) / ideal);
    // If the buffer never reached 90%, lowest stays -1 and readings stay 0.
    std::printf("drive buffer: lowest fill read %d bytes (%.0f%% of %d) over %d readings once "
                "it was full; underruns %u\n",
                lowest, bufferSize > 0 ? 100.0 * lowest / bufferSize : 0.0, bufferSize, readings,
                underruns);
    std::printf("cache: lowest fill %d bytes before the last cache-full of the image\n",
                lowestCache);
    // Exit 3 reports underruns only after a successful burn; failures already returned 1.
    return underruns == 0 ? 0 : 3;
}

} // namespace bench
