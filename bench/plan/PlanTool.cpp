// Plans a listing of your own and prints the plan as backup index text:
//   plan_tool LISTING [--disc CD|DVD|DL] [--split] [--file-size MIB] [--disc-space MIB]
//             [--udf] [--no-index] [--keep-empty] [--index-size BYTES] [--job NAME]
// The listing format is described in ListingFile.h. Every file that needs it is split, as
// when "S&plit It" is answered. The index text (header line, then every indexed row) goes to
// standard output; the per-disc use goes to the error stream.

#include "ListingFile.h"
#include "QuietHost.h"
#include "StubIndexWriter.h"
#include "job/plan/BackupIndexWriter.h"
#include "job/plan/DiscPlanner.h"
#include "job/plan/DiskLister.h"
#include "job/plan/Timestamp.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include <stdlib.h>

namespace {

// Prints the synopsis to the error stream and returns 2, the exit code main gives for every
// argument that parse rejects.
int usage() {
    std::cerr << "usage: plan_tool LISTING [--disc CD|DVD|DL] [--split] [--file-size MIB]\n"
                 "                 [--disc-space MIB] [--udf] [--no-index] [--keep-empty]\n"
                 "                 [--index-size BYTES] [--job NAME]\n";
    return 2;
}

// Everything the command line sets: the listing path, the job and settings handed to the planner,
// and the index size for the stub writer.
struct Options {
    std::string listing;
    job::PlanJob job;
    job::PlanSettings settings;
    long long indexSize = -1; // -1: write the real index to learn its size
};

// A flag that takes a value matches only when another argument follows it; otherwise it falls to
// the last branch and fails. The first argument not starting with "--" is the listing, and a
// second one fails. For example, "plan_tool a.txt --disc" fails because --disc has no value.
bool parse(int argc, char** argv, Options& o) {
    o.job.jobName = "Listing";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--disc" && hasValue) {
            const std::string v = argv[++i];
            // CD, DVD and DL map to 0, 1 and 2. Any other word, such as "BD", gives -1 and fails
            // the parse.
            o.job.discType = v == "DVD" ? 1 : v == "DL" ? 2 : v == "CD" ? 0 : -1;
            if (o.job.discType < 0)
                return false;
        } else if (arg == "--split") {
            o.job.splitAndSpan = true;
        } else if (arg == "--file-size" && hasValue) {
            // atoi returns 0 for text that is not a number, and that 0 is passed on as it is.
            o.job.splitFileSizeMiB = std::atoi(argv[++i]);
        } else if (arg == "--disc-space" && hasValue) {
            o.job.splitDiscSpaceMiB = std::atoi(argv[++i]);
        } else if (arg == "--udf") {
            o.job.fileSystem = job::FileSystemChoice::Udf150;
        } else if (arg == "--no-index") {
            o.job.burnBackupIndex = false;
        } else if (arg == "--keep-empty") {
            o.settings.excludeEmptyFolder = false;
        } else if (arg == "--index-size" && hasValue) {
            // Any negative value keeps the real writer, because main only checks for >= 0.
            o.indexSize = std::atoll(argv[++i]);
        } else if (arg == "--job" && hasValue) {
            o.job.jobName = argv[++i];
        } else if (!arg.starts_with("--") && o.listing.empty()) {
            o.listing = arg;
        } else {
            return false;
        }
    }
    return !o.listing.empty();
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o))
        return usage();
    std::ifstream in(o.listing, std::ios::binary);
    if (!in) {
        std::cerr << "cannot open " << o.listing << '\n';
        return 1;
    }
    job::CollectedSources collected;
    std::string error;
    if (!bench::readListing(in, collected, error)) {
        std::cerr << o.listing << ": " << error << '\n';
        return 1;
    }

    // mkdtemp replaces the XXXXXX in place, so the array must be writable and afterwards holds the
    // path of the folder it made.
    char work[] = "/tmp/plan-tool-XXXXXX";
    if (mkdtemp(work) == nullptr) {
        std::cerr << "cannot make a work folder\n";
        return 1;
    }
    o.settings.workFolder = work;
    o.settings.archivePassword = "QX5RTM";
    std::unique_ptr<job::IndexWriter> writer;
    if (o.indexSize >= 0)
        writer = std::make_unique<bench::StubIndexWriter>(o.indexSize);
    else
        writer = std::make_unique<job::BackupIndexWriter>();

    bench::QuietHost host;
    job::DiskLister lister;
    job::DiscPlan plan;
    // The backup time is set before the index names, which take it, and the header later prints
    // the same value in compact form.
    plan.backupTime = std::time(nullptr);
    plan.names = job::IndexNames::make(o.job.jobName, plan.backupTime, false, work);
    job::PlanContext context(o.job, o.settings, host.host, job::ScanMode::Estimate);
    // The listing and the empty plan are moved into the planner; the filled plan comes back in the
    // result and is moved out again below.
    job::PlanResult result =
        job::DiscPlanner(context, *writer, lister).plan(std::move(collected), std::move(plan));
    const job::PlanOutcome outcome = result.outcome;
    plan = std::move(result.plan);
    // Temporary index files and the work folder are removed before the outcome is checked, so a
    // failed plan also leaves them behind.
    writer->deleteTempFiles(plan.names);
    std::filesystem::remove_all(work);
    if (outcome != job::PlanOutcome::Complete) {
        std::cerr << "the plan did not complete\n";
        return 1;
    }

    std::string text;
    const job::IndexHeaderRow header{o.job.jobName,     plan.totalFileCount,
                                     plan.totalBytes,   job::timestamp::compact(plan.backupTime),
                                     plan.splitSources, plan.pieces,
                                     plan.entries,      plan.discCount};
    job::indextext::appendHeaderLine(text, header);
    // When indexOnDisc is set, the first row is skipped. Rows that isIndexed rejects add no line.
    for (std::size_t i = plan.indexOnDisc ? 1 : 0; i < plan.rows.size(); ++i) {
        if (job::indextext::isIndexed(plan.rows[i]))
            job::indextext::appendRowLine(text, plan.rows[i]);
    }
    std::cout << text;
    // The summary goes to the error stream, so standard output holds only the index text.
    std::cerr << plan.discCount << " disc(s), backup index "
              << (plan.indexOnDisc ? "on disc 1" : "none") << " (" << plan.plannedIndexSize
              << " bytes planned)\n";
    // Discs are numbered from 1 to discCount inclusive.
    for (int d = 1; d <= plan.discCount; ++d)
        std::cerr << "disc " << d << ": " << plan.discSize(d) << " bytes, "
                  << plan.discRows(d).size() << " rows\n";
    return 0;
}
