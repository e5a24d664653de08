#pragma once
// Items of a job that a backup cannot take, and why. An item on the disc in a drive
// ("E:\...", "E:/..."): the planner lists its sources as files of this machine and the engine
// reads them by their native paths while it burns; a disc in a drive is read only through the
// disc access, and copying its files aside first would take as much room as the disc holds. An
// item whose source is no full path of this machine ("x.txt", "E:x.txt", "\\server\share", a
// job file from another machine or edited by hand): read against the program's working folder
// it would name whatever happens to stand there. Such an item stays in the job and its file,
// the contents grid marks it with the reason, and the estimate and the backup refuse to run
// while the job holds one, naming it.

#include "job/ContentsRow.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace job {

class JobContents;

enum class ItemRefusal {
    None,    // a full path of this machine
    OnDisc,  // a place on the disc in a drive
    NoPlace, // text that names no place
};

ItemRefusal refusalOf(const ContentsRow& row);

// Why an item on a disc is not backed up: the grid's mark of its row.
inline const QString kItemOnDiscReason = QStringLiteral(
    "This item is on a disc in a drive, which a backup cannot read from. Add the folder where "
    "the system mounts the disc instead.");

// Why an item whose source names no place is not backed up: the grid's mark of its row.
inline const QString kItemWithoutPlaceReason = QStringLiteral(
    "The source path of this item is not a full path of this machine, so a backup cannot tell "
    "which file or folder it names. Add the item by its full path instead, beginning with \"/\".");

// The grid's mark of an item that a backup cannot take; "" for one it takes.
QString refusalReason(ItemRefusal refusal);

// The source paths of the items on discs ("E:\Docs"), as the grid shows them, in its order.
QStringList itemsOnDiscs(const JobContents& contents);

// The source paths of the items whose sources name no place, in the grid's order.
QStringList itemsWithoutPlace(const JobContents& contents);

// The message that refuses a planner run over `contents`, naming the items a backup cannot
// take (the first ones of each kind, and how many more); nothing when the job holds none.
std::optional<QString> refusedItemsMessage(const JobContents& contents);

} // namespace job
