#pragma once
// VORKAN2's restore of a road backup: the restore page's logic over the engine library and its
// own emulated recorders E and F in several-drives mode: disc 1 put in, Read Index, Yes to
// restoring every item, Restore, and the discs put in as the load-disc prompt asks for them.

#include "RoadBackup.h"

#include <QStringList>

#include <filesystem>

namespace roadtest {

struct RestoreOutcome {
    QStringList notes;  // the output rows: label and note
    QStringList errors; // the restore error rows: error|path
    QStringList lastEvents;
    QStringList messages; // the messages shown
};

// Restores everything of `set` into `target` (made when missing).
RestoreOutcome restoreWithPage(const BurntSet& set, const std::filesystem::path& target);

} // namespace roadtest
