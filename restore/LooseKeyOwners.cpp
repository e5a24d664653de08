#include "restore/LooseKeyOwners.h"

#include "discfs/DiscNames.h"
#include "discfs/DiscPath.h"
#include "restore/RestoreTree.h"

#include <QByteArray>
#include <QHashFunctions>

#include <string>

namespace restore {

namespace {

// The owner of a key that two names have; no name's hash is this value.
constexpr std::uint64_t kShared = 0;

// Names and folders an index of n rows may hold before the owners give up: the backup writes a
// row for every folder it places, so its indexes stay below n + 1.
std::size_t boundFor(std::size_t rows) {
    return 2 * rows + 1024;
}

std::uint64_t hashOf(const std::string& text, std::size_t seed) {
    return qHash(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), seed);
}

} // namespace

LooseKeyOwners::LooseKeyOwners(const RestoreTree& tree)
    // Keyed by the process's random seed: an index cannot be made to give two names one hash.
    : keySeed_(QHashSeed::globalSeed()), nameSeed_(qHash(QByteArrayView("name"), keySeed_)) {
    const std::size_t rows = static_cast<std::size_t>(tree.rowCount());
    const std::size_t bound = boundFor(rows);
    owners_.reserve(rows + 1);
    std::vector<Hashes> path;
    for (int r = 1; r <= tree.rowCount(); ++r) {
        hashesOf(tree.row(r).pathOnDisc(), path);
        if (!add(path, bound)) {
            gaveUp_ = true;
            owners_ = {};
            return;
        }
    }
}

void LooseKeyOwners::hashesOf(const QString& pathOnDisc, std::vector<Hashes>& out) const {
    out.clear();
    const QByteArray bytes = pathOnDisc.toUtf8();
    Hashes hashes;
    for (const std::string& name :
         discfs::splitDiscPath({bytes.constData(), static_cast<std::size_t>(bytes.size())})) {
        // Each folder's hashes seed its names': equal hashes mean equal paths.
        hashes.key = hashOf(discfs::lookAlikeKey(name), keySeed_ ^ hashes.key);
        hashes.name = hashOf(name, nameSeed_ ^ hashes.name);
        if (hashes.name == kShared)
            hashes.name = 1;
        out.push_back(hashes);
    }
}

bool LooseKeyOwners::add(const std::vector<Hashes>& path, std::size_t bound) {
    // From the path up: a folder that is in already had its own folders added with it.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const auto [place, added] = owners_.try_emplace(it->key, it->name);
        if (added) {
            if (owners_.size() > bound)
                return false;
            continue;
        }
        if (place->second == it->name)
            break;
        place->second = kShared;
    }
    return true;
}

bool LooseKeyOwners::isOnlyOwner(const QString& pathOnDisc) const {
    if (gaveUp_)
        return false;
    std::vector<Hashes> path;
    hashesOf(pathOnDisc, path);
    for (const Hashes& hashes : path) {
        const auto owner = owners_.find(hashes.key);
        if (owner != owners_.end() && owner->second != hashes.name)
            return false;
    }
    return true;
}

} // namespace restore
