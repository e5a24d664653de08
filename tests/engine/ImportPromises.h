#pragma once
// What the session import promises about the tree it made of a disc, checked the same way by
// the mutation test and the libFuzzer targets: every entry has a name without a separator and
// lies within the depth limit, and what it imports points at data on the disc only.

#include "engine/burn/SessionImporter.h"
#include "engine/layout/LayoutDir.h"
#include "engine/layout/LayoutTree.h"

#include <cstdint>
#include <string>

namespace testing_support {

// The first broken promise of `tree`, imported from a disc of `sectors`; "" when it keeps them.
inline std::string brokenImportPromise(const dw::LayoutTree& tree, std::uint64_t sectors) {
    for (const auto& entry : tree.files()) {
        if (entry.longName.empty() || entry.longName.find_first_of(u"\\/") != std::u16string::npos)
            return "an imported name is empty or holds a separator";
        int depth = 0;
        for (const dw::LayoutDir* dir = entry.parent; !dir->isRoot(); dir = dir->parent)
            if (++depth > dw::SessionImporter::kMaxDepth + 1)
                return "an imported entry lies below the depth limit";
        if (entry.imported && entry.importedExtent + (entry.size + 2047) / 2048 > sectors)
            return "an imported file's data lies past the disc";
    }
    return {};
}

} // namespace testing_support
