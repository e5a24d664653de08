#pragma once
// Items of a job that stand on the disc in a drive ("E:\..."), which a backup cannot take.
// The planner lists its sources as files of this machine and the engine reads them by their
// native paths while it burns; a disc in a drive is read only through the disc access, and
// copying its files aside first would take as much room as the disc holds. So such an item
// stays in the job and its file, the contents grid marks it with the reason, and the estimate
// and the backup refuse to run while the job holds one, naming it. The folder where the
// system mounts the disc is a folder of this machine, backed up like any other.

#include <QString>
#include <QStringList>

#include <optional>

namespace job {

class JobContents;

// Why an item on a disc is not backed up: the grid's mark of its row.
inline const QString kItemOnDiscReason = QStringLiteral(
    "This item is on a disc in a drive, which a backup cannot read from. Add the folder where "
    "the system mounts the disc instead.");

// The source paths of the items on discs ("E:\Docs"), as the grid shows them, in its order.
QStringList itemsOnDiscs(const JobContents& contents);

// The message that refuses a planner run over `contents`, naming the items on discs (the first
// ones, and how many more); nothing when the job holds none.
std::optional<QString> itemsOnDiscsRefusal(const JobContents& contents);

} // namespace job
