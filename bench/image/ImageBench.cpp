// Builds images of two generated trees with do_BuildISOImage (UDF bridge off, as the programs
// use it) side by side with their floors, several rounds, and prints the median wall times, the
// ratios of each round (median and range), the processor time and the peak resident memory of
// each:
// - the bench tree (about 700 MB: 20,000 small files and three large ones) against
//   genisoimage -J, xorriso -as mkisofs -J and the read floor `tar cf - | cat`;
// - the small-file tree (190,000 files of 0 to 12 KB in 2,000 folders, about 1.2 GB) against
//   the read floor, genisoimage -J and, beside the read floor, the read and write floor
//   `tar cf - | cat > FILE`: the read floor writes nothing, while every image builder writes
//   an image as large as what it reads into a file.
// Every tool of a round runs right after the others, so a busy machine weighs on all of them
// alike: the ratios are what counts, not the times.
//
//   image_bench [--work FOLDER] [--rounds N]
//   image_bench --build SOURCE OUTPUT      (one engine build, as the rounds run it)
//
// The trees are made once in the work folder (default /var/tmp/discwright-bench) and reused.
// Build in Release.

#include "BenchTree.h"
#include "EngineCompletion.h"
#include "MeasuredRun.h"

#include "engine/include/discwright.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
    std::vector<double> processorSeconds;
    std::vector<double> rssMiB;
    std::uintmax_t imageBytes = 0;

    Tool(std::string toolName,
         std::function<std::vector<std::string>(const std::string&, const std::string&)> line)
        : name(std::move(toolName)), command(std::move(line)) {}

    bool run(const std::string& source, const std::string& output) {
        const bench::Measurement measured = bench::runMeasured(command(source, output));
        std::error_code noImage;
        imageBytes = fs::exists(output, noImage) ? fs::file_size(output, noImage) : 0;
        fs::remove(output, noImage);
        if (!measured.ok) {
            std::fprintf(stderr, "%s failed\n", name.c_str());
            return false;
        }
        seconds.push_back(measured.seconds);
        processorSeconds.push_back(measured.processorSeconds);
        rssMiB.push_back(measured.peakRssMiB);
        return true;
    }

    void forgetRuns() {
        seconds.clear();
        processorSeconds.clear();
        rssMiB.clear();
    }
};

// The ratios of two tools' times, one per round.
struct Ratio {
    std::string name;
    const Tool& tool;
    const Tool& floor;
    std::string goal;
    std::vector<double> Tool::*times = &Tool::seconds;

    void print() const {
        const std::vector<double>& toolTimes = tool.*times;
        const std::vector<double>& floorTimes = floor.*times;
        std::vector<double> perRound;
        for (std::size_t i = 0; i < toolTimes.size() && i < floorTimes.size(); ++i)
            perRound.push_back(toolTimes[i] / floorTimes[i]);
        if (perRound.empty())
            return;
        const auto [low, high] = std::minmax_element(perRound.begin(), perRound.end());
        std::printf("%-44s %5.2f  (rounds %.2f - %.2f)%s\n", name.c_str(), bench::median(perRound),
                    *low, *high, goal.c_str());
    }
};

std::vector<std::string> genisoimageLine(const std::string& source, const std::string& output) {
    return {"genisoimage", "-quiet", "-J", "-o", output, source};
}

std::vector<std::string> xorrisoLine(const std::string& source, const std::string& output) {
    return {"xorriso", "-as", "mkisofs", "-quiet", "-J", "-o", output, source};
}

// Everything a build must read, read once through a pipe: no image builder can be faster.
std::vector<std::string> readFloorLine(const std::string& source, const std::string&) {
    return {"sh", "-c", "tar cf - -C \"$0\" . | cat", source};
}

// The same, with what is read written into a file as large as an image of it.
std::vector<std::string> readWriteFloorLine(const std::string& source, const std::string& output) {
    return {"sh", "-c", "tar cf - -C \"$0\" . | cat > \"$1\"", source, output};
}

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
    const std::string smallTree = work + "/small-file-tree";
    std::printf("Preparing the trees in %s ...\n", work.c_str());
    const bench::TreeSummary summary = bench::ensureBenchTree(tree);
    std::printf("Bench tree: %llu files, %.1f MB\n", static_cast<unsigned long long>(summary.files),
                static_cast<double>(summary.bytes) / 1e6);
    const bench::TreeSummary smallSummary = bench::ensureSmallFileTree(smallTree);
    std::printf("Small-file tree: %llu files, %.1f MB\n",
                static_cast<unsigned long long>(smallSummary.files),
                static_cast<double>(smallSummary.bytes) / 1e6);

    auto engine = [&self](const std::string& source, const std::string& output) {
        return std::vector<std::string>{self, "--build", source, output};
    };
    Tool ours{"do_BuildISOImage", engine};
    Tool genisoimage{"genisoimage -J", genisoimageLine};
    Tool xorriso{"xorriso -as mkisofs -J", xorrisoLine};
    Tool readFloor{"tar cf - | cat (read floor)", readFloorLine};
    Tool smallOnly{"do_BuildISOImage, small files only", engine};
    Tool oursSmallTree{"small-file tree: do_BuildISOImage", engine};
    Tool floorSmallTree{"small-file tree: tar cf - | cat", readFloorLine};
    Tool writeFloorSmallTree{"small-file tree: tar cf - | cat > file", readWriteFloorLine};
    Tool genisoimageSmallTree{"small-file tree: genisoimage -J", genisoimageLine};
    const std::string output = work + "/out.iso";

    struct Run {
        Tool& tool;
        std::string source;
    };
    const std::vector<Run> round{{ours, tree},
                                 {readFloor, tree},
                                 {genisoimage, tree},
                                 {xorriso, tree},
                                 {smallOnly, tree + "/small"},
                                 {oursSmallTree, smallTree},
                                 {floorSmallTree, smallTree},
                                 {writeFloorSmallTree, smallTree},
                                 {genisoimageSmallTree, smallTree}};

    std::printf("Warming the page cache ...\n");
    for (const Run& run : {round[0], round[1], round[5], round[6]}) {
        if (!run.tool.run(run.source, output)) {
            std::fprintf(stderr, "the warming run failed\n");
            return 1;
        }
        run.tool.forgetRuns();
    }
    for (int number = 1; number <= rounds; ++number) {
        for (const Run& run : round) {
            if (!run.tool.run(run.source, output))
                return 1;
        }
        std::printf("round %d: bench tree: ours %.2f s, floor %.2f s, genisoimage %.2f s, xorriso "
                    "%.2f s; small-file tree: ours %.2f s, floor %.2f s, read and write floor "
                    "%.2f s, genisoimage %.2f s\n",
                    number, ours.seconds.back(), readFloor.seconds.back(),
                    genisoimage.seconds.back(), xorriso.seconds.back(),
                    oursSmallTree.seconds.back(), floorSmallTree.seconds.back(),
                    writeFloorSmallTree.seconds.back(), genisoimageSmallTree.seconds.back());
        std::fflush(stdout);
    }

    std::printf("\n%-38s %10s %12s %12s %16s\n", "build", "median s", "processor s", "peak RSS MiB",
                "image bytes");
    for (const Run& run : round) {
        const std::string bytes =
            run.tool.imageBytes > 0 ? std::to_string(run.tool.imageBytes) : "-";
        std::printf("%-38s %10.2f %12.2f %12.1f %16s\n", run.tool.name.c_str(),
                    bench::median(run.tool.seconds), bench::median(run.tool.processorSeconds),
                    bench::median(run.tool.rssMiB), bytes.c_str());
    }
    std::printf("\ntime ratios (lower is faster), median and range of the rounds:\n");
    const Ratio ratios[] = {
        {"bench tree: ours / genisoimage", ours, genisoimage, "  goal <= 0.35"},
        {"bench tree: ours / read floor", ours, readFloor, ""},
        {"bench tree: ours / xorriso", ours, xorriso, ""},
        {"small-file tree: ours / read floor", oursSmallTree, floorSmallTree, "  goal <= 0.8"},
        {"small-file tree: ours / read and write floor", oursSmallTree, writeFloorSmallTree, ""},
        {"small-file tree: ours / genisoimage", oursSmallTree, genisoimageSmallTree, ""},
    };
    for (const Ratio& ratio : ratios)
        ratio.print();
    // Where every processor is busy, a build gets little more than its share of one, and the
    // time ratio comes near the ratio of the processor time spent.
    std::printf("\nprocessor time ratios (user and system, every thread), median and range:\n");
    const Ratio processorRatios[] = {
        {"bench tree: ours / genisoimage", ours, genisoimage, "", &Tool::processorSeconds},
        {"small-file tree: ours / read floor", oursSmallTree, floorSmallTree, "",
         &Tool::processorSeconds},
    };
    for (const Ratio& ratio : processorRatios)
        ratio.print();
    std::printf("peak RSS ours: %.1f MiB with the large files, %.1f MiB without them; "
                "limit cache 32 MiB + 32 MiB = 64 MiB\n",
                bench::median(ours.rssMiB), bench::median(smallOnly.rssMiB));
    return 0;
}
