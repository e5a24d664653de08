#pragma once
// The order of the directories in the path tables.

#include <vector>

namespace dw {

class LayoutTree;
struct LayoutDir;

// Numbers the directories level by level: the root first, then each level grouped by the number
// of the parent and, within a parent, by long name compared unit by unit as unsigned 16-bit
// values. Sets every directory's pathTableNumber and returns the order.
std::vector<const LayoutDir*> numberPathTable(LayoutTree& tree);

} // namespace dw
