#pragma once
// The texts that measure how wide the restore tree's columns beside the name must be to show
// their content whole: a few texts per column whose widest is as wide as the widest the
// column can show, found in one pass over the rows (a tree holds a million).

#include "restore/RestoreTreeRow.h"

#include <QStringList>

#include <array>

namespace restore {

class RestoreTree;

// Per column, Disc# to Modified (entry 0, the name column, stays empty): the caption; the
// longest disc text; the widest size texts of each unit up to the largest size; every type
// name; a date and time of every month, before and after noon.
using TreeColumnTexts = std::array<QStringList, kFirstHiddenColumn>;

TreeColumnTexts widestColumnTexts(const RestoreTree& tree);

} // namespace restore
