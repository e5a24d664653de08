#pragma once
// What the disc reader promises about any volume it opens, checked the same way by the mutation
// tests and the libFuzzer targets: every walked name is non-empty and holds no separator, every
// walked path is found again by stat (below a folder whose name stands twice in its parent a
// look-up goes into the first), a folder
// lists, and a read never answers more than asked nor past the file's end. The walk and the reads
// are bounded, so a check of a damaged volume ends.

#include "discfs/IsoVolume.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace discfstest {

// Whether a folder above `path` has a twin of the same name in its parent: a look-up of the
// path goes into the first of them and need not find what the walk found in the other.
inline bool belowRepeatedFolder(const std::string& path, const std::set<std::string>& repeated) {
    for (std::size_t cut = path.find('\\', 1); cut != std::string::npos;
         cut = path.find('\\', cut + 1)) {
        if (repeated.count(path.substr(0, cut)) != 0)
            return true;
    }
    return false;
}

// The first broken promise of `volume`, "" when it keeps them all.
inline std::string brokenVolumePromise(discfs::IsoVolume& volume, std::size_t maxVisits = 2000,
                                       std::size_t maxChecked = 50) {
    std::vector<std::pair<std::string, discfs::DirectoryEntry>> seen;
    std::set<std::string> walked;
    std::set<std::string> repeated; // paths the walk handed out twice
    std::string broken;
    std::size_t visits = 0;
    (void)volume.walk([&](const std::string& path, const discfs::DirectoryEntry& entry) {
        if (entry.name.empty() || entry.name.find_first_of("\\/") != std::string::npos)
            broken = "the walk gave the name \"" + entry.name + "\" at " + path;
        else if (path.size() < entry.name.size() + 1 ||
                 path.compare(path.size() - entry.name.size() - 1, std::string::npos,
                              "\\" + entry.name) != 0)
            broken = "the walk's path " + path + " does not end in its name " + entry.name;
        if (!walked.insert(path).second)
            repeated.insert(path);
        if (seen.size() < maxChecked)
            seen.emplace_back(path, entry);
        return broken.empty() && ++visits < maxVisits;
    }); // an error is a fine answer
    if (!broken.empty())
        return broken;
    std::vector<std::uint8_t> buffer(5000);
    for (const auto& [path, entry] : seen) {
        const auto found = volume.stat(path);
        if (!found && !belowRepeatedFolder(path, repeated))
            return "stat does not find the walked path " + path + ": " + found.error().text();
        if (entry.isFolder) {
            (void)volume.list(path); // an error is a fine answer
            continue;
        }
        const std::array<std::uint64_t, 4> offsets = {0, entry.size / 2,
                                                      entry.size ? entry.size - 1 : 0, entry.size};
        for (const std::uint64_t offset : offsets) {
            const auto n = volume.read(entry, offset, buffer);
            if (n && (*n > buffer.size() || offset + *n > entry.size))
                return "a read of " + path + " at " + std::to_string(offset) + " answered " +
                       std::to_string(*n) + " bytes of a file of " + std::to_string(entry.size);
        }
    }
    for (const char* path : {"\\", "\\a\\b\\c", "\\Docs\\..\\readme.txt", ""})
        (void)volume.stat(path);
    return {};
}

} // namespace discfstest
