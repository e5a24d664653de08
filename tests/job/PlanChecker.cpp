/*
 * Checks a finished disc plan against the rules a valid plan must keep: index placement, disc
 * sizes replayed row by row, folders before their contents, repeated-folder chains, unique names,
 * split sources and their pieces, coverage of the expected sources, totals, and the index text
 * read back. Every check reads the same CheckedPlan and its rows and adds messages to one list
 * instead of stopping. checkPlan returns that list, which is empty when nothing failed. A pruned
 * plan relaxes exact size sums to bounds.
 */
#include "PlanChecker.h"

#include "IndexLines.h"
#include "base/CaseFold.h"
#include "job/plan/DiscPath.h"
#include "job/plan/PlanConstants.h"
#include "job/plan/Timestamp.h"

#include <set>

namespace jobtest {

namespace {

using job::PlanRow;
using job::PlanRowType;

class Checker {
public:
    explicit Checker(const CheckedPlan& checked) : c_(checked), rows_(checked.plan.rows) {}

    // The checks do not depend on one another. Messages pile up in this order.
    std::vector<std::string> run() {
        checkIndexRow();
        checkDiscs();
        checkFoldersFirst();
        checkRepeatedFolders();
        checkNames();
        checkSplitSources();
        checkCoverage();
        checkTotals();
        checkIndexText();
        return failures_;
    }

private:
    void fail(const std::string& what) { failures_.push_back(what); }
    std::string at(std::size_t i) const {
        return "row " + std::to_string(i) + " (" + rows_[i].name.str() + ")";
    }
    // When the index sits on disc 1, row 0 is the index row. Coverage and totals skip it.
    std::size_t firstRow() const { return c_.plan.indexOnDisc ? 1 : 0; }

    void checkIndexRow() {
        // An index on disc is required exactly when the job burns the index or the plan splits at
        // least one file.
        const bool expected = c_.job.burnBackupIndex || c_.plan.splitSources > 0;
        if (c_.plan.indexOnDisc != expected)
            fail("indexOnDisc is not (BurnBackupIndex or a split file)");
        if (c_.plan.indexOnDisc &&
            (rows_.empty() || rows_[0].name != c_.plan.names.indexName || rows_[0].disc != 1))
            fail("row 1 is not the index row on disc 1");
    }

    void checkDiscs() {
        const job::DiscPlan& plan = c_.plan;
        const std::int64_t capacity = job::discCapacity(c_.job.discType);
        if (plan.discCount < 1 || plan.discCount > job::kDiscLimit)
            fail("discCount out of range");
        // Every disc up to discCount needs a positive size within the disc type's capacity. Every
        // slot past it must be zero.
        for (int d = 1; d <= job::kDiscLimit; ++d) {
            const std::int64_t size = plan.discSizes[static_cast<std::size_t>(d - 1)];
            if (d <= plan.discCount && (size <= 0 || size > capacity))
                fail("disc " + std::to_string(d) + " planned beyond its capacity");
            if (d > plan.discCount && size != 0)
                fail("disc " + std::to_string(d) + " beyond discCount has a size");
        }
        int disc = 1;
        std::int64_t used = c_.settings.discReserve;
        if (!plan.indexOnDisc) // the removed index row still counts on disc 1
            used += plan.plannedIndexSize + job::kRowOverhead;
        int entries = 0;
        // Starting at 1 means at most kLayoutDirectoryLimit − 1 folder-like rows fit on one disc
        // before the limit check fails.
        int directories = 1;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const PlanRow& row = rows_[i];
            // The replay stops here, since the sizes of later discs can no longer be followed.
            if (row.disc < disc || row.disc > plan.discCount) {
                fail(at(i) + ": disc number decreases or exceeds discCount");
                return;
            }
            // A row on a new disc closes the previous one and restarts the count at the reserve.
            if (row.disc != disc) {
                closeDisc(disc, used, i);
                disc = row.disc;
                used = c_.settings.discReserve;
                entries = 0;
                directories = 1;
            }
            // Row 0 is charged the planned index size, not its own bytes, since the index size is
            // known only from the planned write.
            const std::int64_t bytes =
                i == 0 && plan.indexOnDisc ? plan.plannedIndexSize : row.plannedBytes();
            // Rows may have been dropped from a pruned plan. So discUsed only has to reach at
            // least the running total plus this row, and is then taken as the new total.
            if (c_.pruned) {
                if (row.discUsed < used + bytes + job::kRowOverhead)
                    fail(at(i) + ": disc size used does not grow");
                used = row.discUsed;
            } else {
                // For example, with reserve R, a first file of B bytes must show discUsed R + B +
                // kRowOverhead.
                used += bytes + job::kRowOverhead;
                if (row.discUsed != used)
                    fail(at(i) + ": disc size used " + std::to_string(row.discUsed) +
                         ", the rows before it add up to " + std::to_string(used));
            }
            if (++entries > job::kLayoutEntryLimit)
                fail(at(i) + ": more layout entries than the engine holds");
            if (row.isFolderLike() && ++directories > job::kLayoutDirectoryLimit)
                fail(at(i) + ": more folders than the engine holds");
        }
        closeDisc(disc, used, rows_.size());
        // Only a pruned plan may end before its last disc.
        if (disc != plan.discCount && !(c_.pruned && disc < plan.discCount))
            fail("the last row is not on the last disc");
    }

    // Compares the replayed total with discSizes. A pruned plan only has to stay within it.
    void closeDisc(int disc, std::int64_t used, std::size_t nextRow) {
        const std::int64_t planned = c_.plan.discSizes[static_cast<std::size_t>(disc - 1)];
        if (c_.pruned) {
            if (used > planned)
                fail("disc " + std::to_string(disc) + " uses more than discSizes");
            return;
        }
        if (planned == used)
            return;
        // A split source that followed its first piece leaves its 4,096 bytes behind.
        std::size_t next = nextRow;
        // Repeated folders that open the next disc are passed over to see whether a split source
        // moved there.
        while (next < rows_.size() && rows_[next].type == PlanRowType::RepeatedFolder)
            ++next;
        const bool movedSource = next < rows_.size() &&
                                 rows_[next].type == PlanRowType::SplitSource &&
                                 rows_[next].disc == disc + 1;
        // Only that moved source may leave discSizes exactly one row overhead above the rows.
        if (!(movedSource && planned == used + job::kRowOverhead))
            fail("discSizes of disc " + std::to_string(disc) + " is " + std::to_string(planned) +
                 ", its rows add up to " + std::to_string(used));
    }

    // Every row needs its parent folder earlier on its own disc, and, unless it is a repeated
    // folder, earlier in the index too. A split source counts as a folder for both, because its
    // pieces sit inside it.
    void checkFoldersFirst() {
        std::set<std::pair<int, std::string>> folders; // (disc, name) on disc
        std::set<std::string> indexedFolders;          // index rows of types 1 and 3
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const PlanRow& row = rows_[i];
            // Top-level names have no parent and skip both checks.
            const std::string parent(job::discpath::parentWithSeparator(row.name.str()));
            if (!parent.empty() && folders.count({row.disc, parent}) == 0)
                fail(at(i) + ": its folder is not in front of it on its disc");
            if (!parent.empty() && row.type != PlanRowType::RepeatedFolder &&
                indexedFolders.count(parent) == 0)
                fail(at(i) + ": its folder is not listed before it in the index");
            if (row.isFolderLike())
                folders.insert({row.disc, row.name});
            if (row.type == PlanRowType::Folder || row.type == PlanRowType::SplitSource)
                indexedFolders.insert(row.name);
        }
    }

    // disc starts at 0, so the first row always opens a disc. A repeated folder must either open a
    // disc, and then be top-level, or follow straight on from another repeated folder.
    void checkRepeatedFolders() {
        int disc = 0;
        bool inChain = false;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const PlanRow& row = rows_[i];
            const bool opensDisc = row.disc != disc;
            disc = row.disc;
            if (row.type == PlanRowType::RepeatedFolder) {
                if (!opensDisc && !inChain)
                    fail(at(i) + ": repeated folder not at the top of its disc");
                if (opensDisc && row.flag != job::RowFlag::TopLevel)
                    fail(at(i) + ": outermost repeated folder is not top-level");
                inChain = true;
            } else {
                inChain = false;
            }
        }
    }

    // Names in one disc folder differ ignoring case, and fit the disc's name length.
    void checkNames() {
        std::set<std::pair<int, std::string>> names;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const PlanRow& row = rows_[i];
            const std::string name = row.name;
            const std::string_view leaf = job::discpath::leaf(name);
            const bool piece = row.type == PlanRowType::Piece;
            // Pieces have their own length limit.
            if (leaf.size() > (piece ? job::kPieceNameLengthLimit : job::kNameLengthLimit))
                fail(at(i) + ": name too long for the disc");
            // Pieces of one source share a name, so their split number is added. Split numbers 1
            // and 2 give keys ending ".1" and ".2".
            std::string key = base::foldCase(job::discpath::withoutTrailingSeparator(name));
            if (piece) {
                key += '.';
                key += std::to_string(row.splitNo);
            }
            if (!names.insert({row.disc, key}).second)
                fail(at(i) + ": another row of its disc folder has the same name");
        }
    }

    void checkSplitSources() {
        // Any file or piece must stay below kFourGiB. On a Joliet DVD, a whole file must also stay
        // within kMaxIsoFileSize.
        const bool jolietDvd =
            job::isDvd(c_.job.discType) && c_.job.fileSystem == job::FileSystemChoice::Joliet;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const PlanRow& row = rows_[i];
            if ((row.type == PlanRowType::File || row.type == PlanRowType::Piece) &&
                row.size >= job::kFourGiB)
                fail(at(i) + ": 4 GiB or more in one file");
            if (jolietDvd && row.type == PlanRowType::File && row.size > job::kMaxIsoFileSize)
                fail(at(i) + ": more than 2 GB whole on a Joliet DVD");
            if (row.type == PlanRowType::Piece && (i == 0 || !pieceFollows(i)))
                fail(at(i) + ": piece without its split source above it");
            if (row.type != PlanRowType::SplitSource)
                continue;
            // Each piece is named as the split source's name followed by the source's own leaf.
            const std::string pieceName =
                row.name.str() + std::string(job::discpath::leaf(row.name.str()));
            std::int64_t next = 1;
            int number = 0;
            int lastDisc = row.disc;
            std::size_t j = i + 1;
            // Repeated folders between pieces are skipped. The first row of any other kind ends
            // the pieces.
            for (; j < rows_.size(); ++j) {
                const PlanRow& p = rows_[j];
                if (p.type == PlanRowType::RepeatedFolder)
                    continue;
                if (p.type != PlanRowType::Piece)
                    break;
                ++number;
                // Pieces are numbered from 1 and cover bytes without gaps from 1. Each starts on a
                // 2,048-byte boundary: a first piece of 1..N needs N to be a multiple of 2,048 for
                // the next to start at N + 1.
                if (p.splitNo != number || p.startPos != next || p.size < 1 ||
                    p.endPos != p.startPos + p.size - 1 || (p.startPos - 1) % 2048 != 0 ||
                    p.name != pieceName || p.sourcePath != row.sourcePath)
                    fail(at(j) + ": piece " + std::to_string(number) + " out of line");
                if (number == 1 && p.disc != row.disc)
                    fail(at(j) + ": first piece not on its split source's disc");
                next = p.endPos + 1;
                lastDisc = p.disc;
            }
            if (next != row.size + 1)
                fail(at(i) + ": pieces do not end at the file's size");
            // The split source stores the piece count in splitNo and the first and last discs in
            // startPos and endPos. For example, pieces on discs 1 and 2 give startPos 1 and endPos
            // 2.
            if (row.splitNo != number || row.startPos != row.disc || row.endPos != lastDisc)
                fail(at(i) + ": split source counts or discs wrong");
        }
    }

    // Scans backwards from the row above i. Only pieces and repeated folders may lie between a
    // piece and its split source.
    bool pieceFollows(std::size_t i) const {
        for (std::size_t k = i; k-- > 0;) {
            if (rows_[k].type == PlanRowType::SplitSource)
                return true;
            if (rows_[k].type != PlanRowType::Piece && rows_[k].type != PlanRowType::RepeatedFolder)
                return false;
        }
        return false;
    }

    // Collects each file and split source by source path with its size, skipping the top-level
    // installer row that comes from the settings. The result must equal the expected sources.
    // Per-path messages are built only when the two differ.
    void checkCoverage() {
        std::map<std::string, std::int64_t> seen;
        for (std::size_t i = firstRow(); i < rows_.size(); ++i) {
            const PlanRow& row = rows_[i];
            if (row.name == job::kInstallerName && row.flag == job::RowFlag::TopLevel &&
                row.sourcePath == c_.settings.installerPath)
                continue;
            if (row.type == PlanRowType::File) {
                if (seen.count(row.sourcePath) != 0)
                    fail(at(i) + ": source planned twice");
                seen[row.sourcePath] = row.size;
            } else if (row.type == PlanRowType::SplitSource) {
                if (seen.count(row.sourcePath) != 0)
                    fail(at(i) + ": source planned twice");
                seen[row.sourcePath] = row.size;
            }
        }
        if (seen != c_.sources) {
            for (const auto& [path, size] : c_.sources) {
                const auto found = seen.find(path);
                if (found == seen.end())
                    fail("source missing from the plan: " + path);
                else if (found->second != size)
                    fail("source planned with a wrong size: " + path);
            }
            for (const auto& [path, size] : seen) {
                if (c_.sources.count(path) == 0)
                    fail("plan holds an unexpected source: " + path);
            }
        }
    }

    // The file count includes split sources, and entries leave out repeated folders and the index
    // row. totalBytes is compared with the expected sources, not with the rows. A pruned plan
    // skips the entry count.
    void checkTotals() {
        int files = 0;
        int splits = 0;
        int pieces = 0;
        int entries = 0;
        std::int64_t bytes = 0;
        for (std::size_t i = firstRow(); i < rows_.size(); ++i) {
            const PlanRow& row = rows_[i];
            files += row.type == PlanRowType::File || row.type == PlanRowType::SplitSource;
            splits += row.type == PlanRowType::SplitSource;
            pieces += row.type == PlanRowType::Piece;
            entries += row.type != PlanRowType::RepeatedFolder;
        }
        for (const auto& [path, size] : c_.sources)
            bytes += size;
        const job::DiscPlan& plan = c_.plan;
        if (plan.totalFileCount != files || plan.splitSources != splits || plan.pieces != pieces)
            fail("file, split or piece totals wrong");
        if (!c_.pruned && plan.entries != entries)
            fail("entry count wrong");
        if (plan.totalBytes != bytes)
            fail("nTotalSize is not the bytes of the planned sources");
    }

    // Runs only when final index text was given. The text must parse into one header line, then
    // one line per row after row 0, leaving out repeated folders.
    void checkIndexText() {
        if (c_.finalIndexText == nullptr)
            return;
        std::string error;
        const auto lines = parseIndexText(*c_.finalIndexText, error);
        if (!error.empty()) {
            fail("index text: " + error);
            return;
        }
        const job::DiscPlan& plan = c_.plan;
        std::vector<std::vector<std::string>> expected;
        expected.push_back({"VORKAN2.0", c_.job.jobName, std::to_string(plan.totalFileCount),
                            std::to_string(plan.totalBytes), "0",
                            job::timestamp::text(job::timestamp::compact(plan.backupTime)),
                            std::to_string(plan.splitSources), std::to_string(plan.pieces),
                            std::to_string(plan.entries), std::to_string(plan.discCount)});
        // Zero numbers are written as empty fields, so a row with splitNo 0 reads back "".
        const auto number = [](std::int64_t v) {
            return v == 0 ? std::string() : std::to_string(v);
        };
        for (std::size_t i = 1; i < rows_.size(); ++i) {
            const PlanRow& r = rows_[i];
            if (r.type == PlanRowType::RepeatedFolder)
                continue;
            expected.push_back({std::to_string(static_cast<int>(r.flag)), r.name,
                                std::string(r.originName.view()), std::to_string(r.size),
                                std::to_string(static_cast<int>(r.type)),
                                job::timestamp::text(r.modified), number(r.splitNo),
                                number(r.startPos), number(r.endPos), number(r.disc)});
        }
        if (lines != expected)
            fail("index lines do not read back as the plan rows");
    }

    // Both are references into the checked plan, which must outlive the Checker. checkPlan builds
    // and runs it in one expression.
    const CheckedPlan& c_;
    const std::vector<PlanRow>& rows_;
    std::vector<std::string> failures_;
};

} // namespace

std::vector<std::string> checkPlan(const CheckedPlan& checked) {
    return Checker(checked).run();
}

} // namespace jobtest
