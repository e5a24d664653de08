#pragma once
// The texts of the restore page around its tree: the title above it, the backup time and
// summary lines below it, the selection summary, and the tree's tooltip.

#include <QString>

#include <cstdint>

namespace restore {

class IndexTable;
class RestoreTree;
struct SelectionTotals;

inline const QString kBackupIndexTitle = QStringLiteral("Backup Index");

// "Reading backup index 42%..."
QString readingIndexTitle(int percent);

// "Backup index of "<job>""
QString backupIndexTitle(const QString& jobName);

// "Backup time: " and the date text of the header's backup time stamp.
QString backupTimeLine(const QString& stamp);

// The backup summary from the header line (row 0) of the index: "Full backup:  3 discs,
// 1520 files, 2 files split, 6.2 GB."; the installer, when left out, is not counted.
QString backupSummaryLine(const IndexTable& index, bool differential, int installerCount);

// "Restore selected:  2 files, 1.5 MB." (two blanks after the colon).
QString selectionSummaryLine(const SelectionTotals& totals);

// The tree's tooltip while cell (r, column) is current: the path of a nested row, or a
// name, type or date text too wide for its column (textWider), framed by blanks.
QString treeToolTip(const RestoreTree& tree, int r, int column, bool textWider);

} // namespace restore
