#include "engine/image/PathTableOrder.h"

#include "engine/layout/LayoutTree.h"

#include <algorithm>
#include <cstdint>

namespace dw {

// The repeated sort of the table by (parent number, name) settles on exactly this breadth-first
// order, which is built here directly and cannot fail to settle.
std::vector<const LayoutDir*> numberPathTable(LayoutTree& tree) {
    std::vector<LayoutDir*> order;
    order.reserve(tree.dirCount());
    order.push_back(&tree.root());
    std::vector<LayoutDir*> children;
    for (std::size_t i = 0; i < order.size(); ++i) {
        LayoutDir& dir = *order[i];
        dir.pathTableNumber = static_cast<std::uint16_t>(i + 1);
        children.clear();
        for (LayoutFile* child = dir.firstChild; child != nullptr; child = child->next) {
            if (child->isDirectory())
                children.push_back(child->directory);
        }
        std::sort(children.begin(), children.end(),
                  [](const LayoutDir* a, const LayoutDir* b) { return a->longName < b->longName; });
        order.insert(order.end(), children.begin(), children.end());
    }
    return {order.begin(), order.end()};
}

} // namespace dw
