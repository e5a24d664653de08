#pragma once
// The names of a loaded backup index by their look-alike keys, as a disc reader's looser rules
// may take one name for another (DiscNames: letter case folded, trailing dots and a version
// suffix dropped, name by name): whether a Name on Disc and every folder on its path are the
// only names of the index that come to their keys. Where another one does, the entry a loose
// match finds may be that other name's.
//
// Made once from the restore tree, it keeps two keyed hashes (of the loose key and of the
// names as written) per name and folder. An index that holds far more folders than rows, which
// the backup never writes, makes it give up: then no name is taken as the only one.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace restore {

class RestoreTree;

class LooseKeyOwners {
public:
    explicit LooseKeyOwners(const RestoreTree& tree);

    // True when no other name of the index comes to the loose key of `pathOnDisc` (a Name on
    // Disc, its leading "\" optional) or of a folder on its path.
    bool isOnlyOwner(const QString& pathOnDisc) const;

private:
    // The hashes of a path's folders and of the path itself, from the top down.
    struct Hashes {
        std::uint64_t key = 0;
        std::uint64_t name = 0;
    };
    void hashesOf(const QString& pathOnDisc, std::vector<Hashes>& out) const;
    // Adds a path's names that are not in yet; false when the bound is passed.
    bool add(const std::vector<Hashes>& path, std::size_t bound);

    // By the hash of a loose key: the hash of the one name that has it, or kShared.
    std::unordered_map<std::uint64_t, std::uint64_t> owners_;
    bool gaveUp_ = false;
    std::size_t keySeed_ = 0;
    std::size_t nameSeed_ = 0;
};

} // namespace restore
