/*
 * Walks an IsoVolume and turns every entry into a "/"-separated relative path that ends in the
 * entry's shown name. readVolumeTree collects folders and files during the walk, then reads each
 * file back in fixed-size pieces and stops at the first error. volumeListing keeps only the sorted
 * paths. openImage opens an image file source and a volume over it, and marks the test failed when
 * either step fails.
 */
#include "VolumeTree.h"

#include "discfs/DiscNames.h"
#include "discfs/ImageFileSource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace discfstest {

namespace {

// The walked path as people see it: "/" between the names, and the last one shown without the
// dot rule's dot (the folders above never carry one).
std::string slashed(const std::string& discPath, const discfs::DirectoryEntry& entry) {
    // The walked path starts with "\" and ends with the entry's own name, and both are cut off
    // here. For "\A\B" with the name "B", substr(1, 4 - 1 - 1) gives "A\", which becomes "A/"
    // before the shown name is appended.
    std::string out = discPath.substr(1, discPath.size() - 1 - entry.name.size()); // no "\"
    std::replace(out.begin(), out.end(), '\\', '/');
    return out.append(discfs::shownName(entry));
}

} // namespace

VolumeTree readVolumeTree(discfs::IsoVolume& volume, std::size_t pieceBytes) {
    VolumeTree tree;
    std::vector<std::pair<std::string, discfs::DirectoryEntry>> files;
    // Files are only collected during the walk; their contents are read after it has ended.
    const auto walked = volume.walk([&](const std::string& path, const discfs::DirectoryEntry& e) {
        if (e.isFolder)
            tree.dirs.insert(slashed(path, e));
        else
            files.emplace_back(slashed(path, e), e);
        return true;
    });
    if (!walked) {
        // A failed walk returns the folders gathered so far, no files, and the walk's error text.
        tree.error = walked.error().text();
        return tree;
    }
    std::vector<std::uint8_t> piece(pieceBytes);
    for (const auto& [path, entry] : files) {
        std::string content;
        for (std::uint64_t offset = 0;;) {
            const auto n = volume.read(entry, offset, piece);
            if (!n) {
                // The error names the file's path, so a test can tell which read failed; files
                // read before it stay in the tree.
                tree.error = path + ": " + n.error().text();
                return tree;
            }
            content.append(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(*n));
            offset += *n;
            // A short read ends the file. With 65536-byte pieces a 70000-byte file takes two reads
            // (65536, then 4464), while a file of exactly 65536 bytes needs a third read that
            // returns 0.
            if (*n < piece.size())
                break;
        }
        tree.files[path] = std::move(content);
    }
    return tree;
}

std::vector<std::string> volumeListing(discfs::IsoVolume& volume) {
    std::vector<std::string> listing;
    const auto walked = volume.walk([&](const std::string& path, const discfs::DirectoryEntry& e) {
        listing.push_back(slashed(path, e));
        return true;
    });
    EXPECT_TRUE(walked) << walked.error().text();
    std::sort(listing.begin(), listing.end());
    return listing;
}

std::shared_ptr<discfs::IsoVolume> openImage(const std::filesystem::path& path,
                                             std::uint32_t sessionStart) {
    auto source = discfs::ImageFileSource::open(path, sessionStart);
    EXPECT_TRUE(source) << source.error().text();
    if (!source)
        return nullptr;
    auto volume = discfs::IsoVolume::open(std::move(*source));
    EXPECT_TRUE(volume) << volume.error().text();
    return volume ? *volume : nullptr;
}

} // namespace discfstest
