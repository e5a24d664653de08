#pragma once
// VORKAN2's restore of a road backup: the restore page's logic over the engine library and its
// own emulated recorders E and F in several-drives mode, disc 1 put in and its index read, every
// item ticked, and each later disc put in when the load-disc prompt asks for it.

#include "RoadBackup.h"

#include <QStringList>

#include <filesystem>

namespace roadtest {

struct RestoreOutcome {
    QStringList notes;  // the output rows: label and note
    QStringList errors; // the restore error rows: error|path
    QStringList lastEvents;
};

// Restores everything of `set` into `target` (made when missing).
RestoreOutcome RestoreWithPage(const BurntSet& set, const std::filesystem::path& target);

} // namespace roadtest
