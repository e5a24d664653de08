/*
 * Walks the rows bottom up, tracking `nextKept`, the nearest later row that stays. A folder row is
 * dropped when there is no such row, when it lies on a later disc, or when its written name does
 * not contain the folder's name. Dropped rows are only flagged during the walk; a second pass
 * compacts the kept rows in order.
 */
#include "job/plan/EmptyFolderPruner.h"

namespace job {

namespace {

// The repeated folder named `name` among the repeated folders that open the disc at `top`.
PlanRow* repeatedFolderAt(std::vector<PlanRow>& rows, const std::vector<char>& kept,
                          std::size_t top, const DiscName& name) {
    const int disc = rows[top].disc;
    // Scans only the run of repeated folders at the start of the disc.
    for (std::size_t j = top;
         j < rows.size() && rows[j].disc == disc && rows[j].type == PlanRowType::RepeatedFolder;
         ++j) {
        if (kept[j] != 0 && rows[j].name == name)
            return &rows[j];
    }
    return nullptr;
}

} // namespace

void EmptyFolderPruner::prune(std::vector<PlanRow>& rows, PlanProgress& progress) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    EventPassPacer pacer(progress);
    std::vector<char> kept(rows.size(), 1);
    std::size_t nextKept = kNone;
    std::string keptName;   // rows[nextKept].name, written out
    std::string folderName; // the folder row's name, written out
    // Counts down from the last row to 0.
    for (std::size_t i = rows.size(); i-- > 0;) {
        pacer.countRows();
        PlanRow& row = rows[i];
        const bool folder =
            row.type == PlanRowType::Folder || row.type == PlanRowType::RepeatedFolder;
        if (!folder) {
            // Non-folder rows are always kept.
            nextKept = i;
            continue;
        }
        const bool laterDisc = nextKept != kNone && rows[nextKept].disc != row.disc;
        bool empty = nextKept == kNone || laterDisc;
        if (!empty) {
            keptName.clear();
            rows[nextKept].name.appendTo(keptName);
            folderName.clear();
            row.name.appendTo(folderName);
            // The test is for the folder name anywhere in the kept row's written name, for example
            // "A/" in "A/b.txt".
            empty = keptName.find(folderName) == std::string::npos;
        }
        if (!empty) {
            nextKept = i;
            continue;
        }
        kept[i] = 0;
        if (row.type == PlanRowType::Folder && laterDisc) {
            // `nextKept` is the first kept row after this one, so the scan starts at the top of
            // the later disc.
            if (PlanRow* repeated = repeatedFolderAt(rows, kept, nextKept, row.name)) {
                repeated->type = PlanRowType::Folder;
                repeated->flag = row.flag;
                repeated->modified = row.modified;
                repeated->originName = row.originName;
            }
        }
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        pacer.countRows();
        if (kept[i] == 0)
            continue;
        if (out != i)
            rows[out] = std::move(rows[i]);
        ++out;
    }
    rows.resize(out);
}

} // namespace job
