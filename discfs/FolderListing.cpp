#include "FolderListing.h"

#include "discfs/DiscNames.h"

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

FolderListing::FolderListing(std::vector<DirectoryEntry> entries, NameEncoding names)
    : entries_(std::move(entries)) {
    byName_ = sortedPositions(
        entries_.size(), [this](std::uint32_t i) -> std::string_view { return entries_[i].name; });
    if (names == NameEncoding::Joliet) {
        for (std::uint32_t i = 0; i < entries_.size(); ++i) {
            const std::string& name = entries_[i].name;
            if (name.find(';') == std::string::npos)
                continue; // most names: nothing to cut, nothing to copy
            std::string bare = withoutVersion(name);
            if (bare.size() != name.size())
                versioned_.push_back({std::move(bare), i});
        }
        // Stable: of equal names, the first in disc order stays first.
        std::stable_sort(versioned_.begin(), versioned_.end(),
                         [](const Versioned& a, const Versioned& b) { return a.name < b.name; });
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const DirectoryEntry& e : entries_)
        keys.push_back(looseNameKey(e.name));
    const std::vector<std::uint32_t> byKey = sortedPositions(
        entries_.size(), [&keys](std::uint32_t i) -> std::string_view { return keys[i]; });
    // One pass over each run of equal keys: a look-up then costs one search, however many
    // entries a hostile disc gives one key.
    for (std::size_t at = 0; at < byKey.size();) {
        LooseKey run{std::move(keys[byKey[at]]), byKey[at], false};
        const std::string& firstName = entries_[run.first].name;
        std::size_t end = at + 1;
        for (; end < byKey.size() && keys[byKey[end]] == run.key; ++end)
            run.shared = run.shared || entries_[byKey[end]].name != firstName;
        looseKeys_.push_back(std::move(run));
        at = end;
    }
}

const DirectoryEntry* FolderListing::firstNamed(std::string_view name) const {
    const auto found =
        std::lower_bound(byName_.begin(), byName_.end(), name,
                         [this](std::uint32_t position, std::string_view wanted) {
                             return std::string_view(entries_[position].name) < wanted;
                         });
    if (found == byName_.end() || entries_[*found].name != name)
        return nullptr;
    return &entries_[*found];
}

const DirectoryEntry* FolderListing::firstVersionOf(std::string_view name) const {
    const auto found = std::lower_bound(
        versioned_.begin(), versioned_.end(), name,
        [](const Versioned& entry, std::string_view wanted) { return entry.name < wanted; });
    if (found == versioned_.end() || found->name != name)
        return nullptr;
    return &entries_[found->position];
}

FolderListing::Found FolderListing::find(std::string_view wanted) const {
    if (const DirectoryEntry* exact = firstNamed(wanted))
        return {exact, false};
    const std::string dotted = dotRuleName(wanted);
    if (!dotted.empty()) {
        const DirectoryEntry* file = firstNamed(dotted);
        if (file && !file->isFolder)
            return {file, false};
    }
    // Only where no entry has the name asked for: then the same rules without a version.
    if (!versioned_.empty()) {
        if (const DirectoryEntry* versioned = firstVersionOf(wanted))
            return {versioned, true};
        const DirectoryEntry* file = dotted.empty() ? nullptr : firstVersionOf(dotted);
        if (file && !file->isFolder)
            return {file, true};
        return {};
    }
    if (looseKeys_.empty())
        return {};
    const std::string key = looseNameKey(wanted);
    const auto found =
        std::lower_bound(looseKeys_.begin(), looseKeys_.end(), key,
                         [](const LooseKey& run, const std::string& k) { return run.key < k; });
    if (found == looseKeys_.end() || found->key != key || found->shared)
        return {};
    return {&entries_[found->first], true};
}

} // namespace discfs
