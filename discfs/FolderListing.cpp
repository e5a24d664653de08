#include "FolderListing.h"

#include "base/CaseFold.h"

#include <algorithm>
#include <numeric>

namespace discfs {

namespace {

// Sorted with ties in position order, so that the first of equal names is the disc's first.
// A sort, not a hash table: names are outside input, and no choice of them makes it slow.
template <class KeyOf>
std::vector<std::uint32_t> sortedPositions(std::size_t count, KeyOf keyOf) {
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keyOf(a) < keyOf(b); });
    return order;
}

} // namespace

FolderListing::FolderListing(std::vector<DirectoryEntry> entries) : entries_(std::move(entries)) {
    foldedNames_.reserve(entries_.size());
    for (const DirectoryEntry& e : entries_)
        foldedNames_.push_back(base::foldCase(e.name));
    byName_ = sortedPositions(
        entries_.size(), [this](std::uint32_t i) -> std::string_view { return entries_[i].name; });
    byFoldedName_ = sortedPositions(
        entries_.size(), [this](std::uint32_t i) -> std::string_view { return foldedNames_[i]; });
}

template <class KeyOf>
const DirectoryEntry* FolderListing::first(const std::vector<std::uint32_t>& order,
                                           std::string_view key, KeyOf keyOf) const {
    const auto found = std::lower_bound(
        order.begin(), order.end(), key,
        [&](std::uint32_t position, std::string_view wanted) { return keyOf(position) < wanted; });
    if (found == order.end() || keyOf(*found) != key)
        return nullptr;
    return &entries_[*found];
}

const DirectoryEntry* FolderListing::find(std::string_view wanted) const {
    if (const DirectoryEntry* exact =
            first(byName_, wanted,
                  [this](std::uint32_t i) -> std::string_view { return entries_[i].name; }))
        return exact;
    // Equal folded forms are what equalsIgnoreCase compares: folding keeps a text valid
    // UTF-8 with one encoding per code point.
    return first(byFoldedName_, base::foldCase(wanted),
                 [this](std::uint32_t i) -> std::string_view { return foldedNames_[i]; });
}

} // namespace discfs
