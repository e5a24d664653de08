#pragma once
// What a volume shows, in the form the fixture trees of the engine's tests use: relative
// paths with "/" and the names people see (a file without the dot rule's dot), every folder,
// and every file read back through the reader in pieces.

#include "discfs/IsoVolume.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace discfstest {

struct VolumeTree {
    std::map<std::string, std::string> files;
    std::set<std::string> dirs;
    std::string error; // of the walk or a read; "" when everything was read
};

// Walks `volume` and reads every file in pieces of `pieceBytes`.
VolumeTree readVolumeTree(discfs::IsoVolume& volume, std::size_t pieceBytes = 65536);

// The sorted paths of every entry (files and folders), "/"-separated.
std::vector<std::string> volumeListing(discfs::IsoVolume& volume);

// Opens the image file `path` at `sessionStart`; fails the test when it cannot.
std::shared_ptr<discfs::IsoVolume> openImage(const std::filesystem::path& path,
                                             std::uint32_t sessionStart = 0);

} // namespace discfstest
