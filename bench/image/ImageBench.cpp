// Builds an image of a generated tree with do_BuildISOImage (UDF bridge off, as the programs
// use it), with genisoimage -J and with xorriso -as mkisofs -J, several rounds each, and prints
// the median wall times, their ratios and the peak resident memory of each.
//
//   image_bench [--work FOLDER] [--rounds N]
//
// The tree (about 526 MB) is made once in the work folder (default /var/tmp/discwright-bench)
// and reused. Build in Release; run on an otherwise quiet machine.

#include "BenchTree.h"
#include "EngineCompletion.h"
#include "MeasuredRun.h"

#include "engine/include/discwright.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One build through the engine, in a process of its own so that its peak memory is its own.
int buildOnce(const std::string& source, const std::string& output) {
    do_ClearAll();
    do_SetUDFBridge(0);
    do_SetJolietFS(1);
    do_SetVolumeID("BENCH");
    if (do_InsertDir("\\", source.c_str(), "*", 1, 0) == 0)
        return 2;
    if (do_Prepare() <= 0)
        return 3;
    if (do_BuildISOImage(output.c_str(), &bench::onEngineDone, nullptr, 0, nullptr) == 0)
        return 4;
    return bench::waitForEngineDone() == 0 ? 0 : 5;
}

struct Tool {
    std::string name;
    // The command line that builds `output` from `source`.
    std::function<std::vector<std::string>(const std::string& source, const std::string& output)>
        command;
    std::vector<double> seconds;
    std::vector<double> rssMiB;
    std::uintmax_t imageBytes = 0;

    bool run(const std::string& source, const std::string& output) {
        const bench::Measurement measured = bench::runMeasured(command(source, output));
        std::error_code ignored;
        imageBytes = fs::file_size(output, ignored);
        fs::remove(output, ignored);
        if (!measured.ok) {
            std::fprintf(stderr, "%s failed\n", name.c_str());
            return false;
        }
        seconds.push_back(measured.seconds);
        rssMiB.push_back(measured.peakRssMiB);
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--build")
        return buildOnce(argv[2], argv[3]);
    std::string work = "/var/tmp/discwright-bench";
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--work")
            work = argv[i + 1];
        else if (option == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string tree = work + "/tree";
    std::printf("Preparing the tree in %s ...\n", tree.c_str());
    const bench::TreeSummary summary = bench::ensureBenchTree(tree);
    std::printf("Tree: %llu files, %.1f MB\n", static_cast<unsigned long long>(summary.files),
                static_cast<double>(summary.bytes) / 1e6);

    auto engine = [&self](const std::string& source, const std::string& output) {
        return std::vector<std::string>{self, "--build", source, output};
    };
    Tool ours{"do_BuildISOImage", engine, {}, {}, 0};
    Tool smallOnly{"do_BuildISOImage, small files only", engine, {}, {}, 0};
    Tool genisoimage{"genisoimage -J",
                     [](const std::string& source, const std::string& output) {
                         return std::vector<std::string>{"genisoimage", "-quiet", "-J",
                                                         "-o",          output,   source};
                     },
                     {},
                     {},
                     0};
    Tool xorriso{"xorriso -as mkisofs -J",
                 [](const std::string& source, const std::string& output) {
                     return std::vector<std::string>{"xorriso", "-as", "mkisofs", "-quiet",
                                                     "-J",      "-o",  output,    source};
                 },
                 {},
                 {},
                 0};
    const std::string output = work + "/out.iso";

    std::printf("Warming the page cache ...\n");
    if (!ours.run(tree, output)) {
        std::fprintf(stderr, "the engine build failed\n");
        return 1;
    }
    ours.seconds.clear();
    ours.rssMiB.clear();
    for (int round = 1; round <= rounds; ++round) {
        if (!ours.run(tree, output) || !genisoimage.run(tree, output) ||
            !xorriso.run(tree, output) || !smallOnly.run(tree + "/small", output))
            return 1;
        std::printf("round %d: ours %.2f s, genisoimage %.2f s, xorriso %.2f s\n", round,
                    ours.seconds.back(), genisoimage.seconds.back(), xorriso.seconds.back());
    }

    std::printf("\n%-38s %10s %12s %16s\n", "build", "median s", "peak RSS MiB", "image bytes");
    for (const Tool* tool : {&ours, &genisoimage, &xorriso, &smallOnly})
        std::printf("%-38s %10.2f %12.1f %16ju\n", tool->name.c_str(), bench::median(tool->seconds),
                    bench::median(tool->rssMiB), tool->imageBytes);
    const double oursTime = bench::median(ours.seconds);
    std::printf("\nratio ours / genisoimage: %.2f (target <= 1.0)\n",
                oursTime / bench::median(genisoimage.seconds));
    std::printf("ratio ours / xorriso:     %.2f\n", oursTime / bench::median(xorriso.seconds));
    std::printf("peak RSS ours: %.1f MiB with the large files, %.1f MiB without them; "
                "limit cache 32 MiB + 32 MiB = 64 MiB\n",
                bench::median(ours.rssMiB), bench::median(smallOnly.rssMiB));
    return 0;
}
