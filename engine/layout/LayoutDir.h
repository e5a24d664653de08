#pragma once
// One directory of the layout tree, with its children in insertion order and a name index.

#include "engine/layout/LayoutFile.h"
#include "engine/layout/LayoutNames.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dw {

struct LayoutDir {
    LayoutDir* parent = nullptr; // the root is its own parent
    LayoutFile* entry = nullptr; // the entry that names this directory; null for the root
    std::u16string longName;     // empty for the root
    // Short ISO name (at most 13 bytes, a-z upper-cased); "ROOT_DIR" for the root, written nowhere.
    std::string isoName;

    // Set by the image plan.
    std::uint16_t pathTableNumber = 0;
    std::uint32_t isoExtent = 0;
    std::uint32_t isoSize = 0;
    std::uint32_t jolietExtent = 0;
    std::uint32_t jolietSize = 0;

    // Children and identity, maintained by LayoutTree only.
    LayoutFile* firstChild = nullptr;
    LayoutFile* lastChild = nullptr;
    std::size_t childCount = 0;
    // By the lookup key of each child's longName; the keys are views of those names.
    std::unordered_map<std::u16string_view, LayoutFile*, LookupKeyHash, LookupKeyEqual> childIndex;
    std::uint32_t serial = 0;
    std::list<LayoutDir>::iterator position;

    bool isRoot() const { return parent == this; }
};

} // namespace dw
