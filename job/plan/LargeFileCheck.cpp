/*
 * Walks the plan rows once, asking the split prompt about each file that questionFor flags, and
 * moves the kept rows to the front in place. SkipIt drops a row and subtracts its bytes from
 * totalBytes. SplitAll turns splitting on in the context, and every later row is kept without
 * asking. Stop empties the rows.
 */
#include "job/plan/LargeFileCheck.h"

#include "job/plan/NativePath.h"

namespace job {

// An empty result means no question. The capacity test runs first, so a file too large for a disc
// gets that message even when it is also over 2 GB.
std::string LargeFileCheck::questionFor(const PlanRow& row) const {
    const std::string path = nativepath::displayText(row.sourcePath.str());
    // Every disc starts with its reserve, so a file has at most the usable capacity.
    if (row.size + kRowOverhead > context_.usableCapacity)
        return "The file '" + path + "' is larger than " +
               std::string(discTypeText(context_.job.discType)) + " disc capacity,";
    // A file of exactly 2,147,483,648 bytes passes. This test only catches a file that already
    // fits the usable capacity, so it matters only when that capacity is above 2 GB.
    if (row.size > kMaxIsoFileSize)
        return "The file '" + path + "' is larger than 2GB,";
    return {};
}

bool LargeFileCheck::run(std::vector<PlanRow>& rows, std::int64_t& totalBytes) {
    const PlannerHost& host = context_.host;
    host.progress.setPhase("Checking large files...");
    host.progress.setItem("");
    bool asking = true;
    // The next write position: rows[0..kept) hold the rows kept so far.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        PlanRow& row = rows[i];
        bool keep = true;
        if (asking && row.type == PlanRowType::File) {
            const std::string question = questionFor(row);
            if (!question.empty()) {
                SplitQuestion ask{question + " it need to be split for burning to disc.",
                                  row.sourcePath.str(), row.size, row.modified};
                const SplitAnswer answer = host.splitPrompt.ask(ask);
                host.progress.letEventsThrough();
                switch (answer) {
                case SplitAnswer::SkipIt:
                    totalBytes -= row.size;
                    keep = false;
                    break;
                case SplitAnswer::Stop:
                    rows.clear();
                    return false;
                case SplitAnswer::SplitAll:
                    context_.splitOn = true;
                    asking = false;
                    break;
                case SplitAnswer::SplitIt:
                    break;
                }
            }
        }
        if (keep) {
            // Skips moving a row onto itself while no row has been dropped yet.
            if (kept != i)
                rows[kept] = std::move(row);
            ++kept;
        }
    }
    // Cuts off the moved-from rows left behind the kept ones.
    rows.resize(kept);
    return true;
}

} // namespace job
