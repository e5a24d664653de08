#pragma once
// The rows of the restore tree made from the lines of a loaded backup index: names,
// levels and parents, disc texts widened over the folders, split files with the discs of
// their pieces, type names and the pictures the size of the index allows. The page
// (RestorePageModel::buildRestoreTree) wraps it with the page's texts and flags.

#include "restore/IndexTable.h"
#include "restore/RestoreTreeRow.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace restore {

// Pictures by the number of index lines (header included, the installer line left out):
// the desktop's icon per extension below 1024 lines, the folder, file and program
// pictures up to 4096, none above.
enum class IconMode { ShellIcons, FixedIcons, NoIcons };
IconMode iconModeFor(int lines);

// How often the build reports its progress: every 100 rows, 200 above 2000 lines, 500
// above 20000.
int progressStepFor(int lines);

struct BuiltTree {
    std::vector<RestoreTreeRow> rows;
    int installerCount = 0; // 1 when the first entry was the restore kit's installer
    std::int16_t maxOutlineLevel = -1;
};

class TreeRowBuilder;

// The rows of entry lines made one line at a time, in the order the lines stand, so that a
// loaded index need not keep its text until the tree is built: the lines are made into rows
// as they are read. The rows are those buildTreeRows makes of the same lines.
class TreeRowMaker {
public:
    // The first entry line is left out when its Name on Disc is exactly `installerName`.
    // `expectedRows`: room for so many rows is reserved (a hint).
    TreeRowMaker(const QString& installerName, std::size_t expectedRows);
    ~TreeRowMaker();
    TreeRowMaker(const TreeRowMaker&) = delete;
    TreeRowMaker& operator=(const TreeRowMaker&) = delete;

    // The next entry line (every line after the header, in order), split into its fields.
    void addEntry(const IndexLineBytes& line);
    // The entry lines given, the installer's included.
    int entries() const { return entries_; }

    // The rows, with the pictures the number of lines allows.
    BuiltTree finish();

private:
    std::unique_ptr<TreeRowBuilder> builder_;
    QString installerName_;
    int entries_ = 0;
    int installerCount_ = 0;
};

// The rows of every entry line of `index` (row 0 is its header line). An index whose
// first entry's Name on Disc is exactly `installerName` leaves that line out. `progress`
// receives the percent of the lines done at every progress step. The text of the entry
// lines is given back as they are done with (IndexTable::releaseEntriesBefore); the header
// stays. A table that makes its rows as its lines are read (IndexTable::makeTreeRowsAsRead)
// gives the rows it made: it left out the installer named when it was set so, and there is
// no progress to report.
BuiltTree buildTreeRows(IndexTable& index, const QString& installerName,
                        const std::function<void(int percent)>& progress = {});
inline BuiltTree buildTreeRows(IndexTable&& index, const QString& installerName,
                               const std::function<void(int percent)>& progress = {}) {
    return buildTreeRows(index, installerName, progress);
}

} // namespace restore
