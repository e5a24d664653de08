#pragma once
// How an item row is filled from its source path. Creating an item and reading a job
// file share the rule; they differ in what a row keeps from before. Both read the path where
// it enters the job: a native path, or a place on the disc in a drive ("X:\...") looked at
// through the disc access. Any other text names no place and shows as a source not there.

#include "job/ContentsRow.h"

namespace core {
class DiscAccess;
}

namespace job {

// A new row (creating an item, adding a play-list entry). A source that is not there
// keeps the given kind and shows "<Not Existing>"; an existing source decides the kind
// itself (a folder only when it has no size above 0). A folder gets a ticked
// include-subfolder box.
ContentsRow fillNewItemRow(ItemKind kind, const QString& nameOnDisc, const QString& sourcePath,
                           core::DiscAccess& discs);

// A row read from a job file: kind, name, source and box as stored. A missing source
// keeps the stored kind and box; an existing one recomputes the kind, drops the box of
// a file and ticks a folder that has none (a stored ticked or unticked box stays).
void refreshStoredRow(ContentsRow& row, core::DiscAccess& discs);

// The date cell of a row: the installed locale's short date and the time as
// hours:minutes:seconds, with the last three characters cut off (so no seconds).
QString modifiedDateText(const QDateTime& moment);

} // namespace job
