/*
 * Builds the test source tree on disk and keeps every file's content and every folder in maps. It
 * also works out the ISO 9660 names readers should list, and reads an extracted tree back for
 * comparison. Each file goes through add, which writes it under tree/ and records all of its
 * parent folders, so files_ and dirs_ match the disk. The empty folder is the one entry recorded
 * by hand. isoListing turns each recorded path into its expected ISO path one component at a time.
 */
#include "FixtureTree.h"

#include "base/CaseFold.h"
#include "base/Utf.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testing_support {

namespace fs = std::filesystem;

// A xorshift generator with shifts 13, 17 and 5, started from a constant plus seed × 7919. Each
// byte is the low byte of the next state, so equal seeds give equal bytes and different seeds give
// different files.
std::string patternBytes(std::size_t size, int seed) {
    std::string out(size, '\0');
    std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed) * 7919u;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return out;
}

FixtureTree::FixtureTree(TempFolder& temp) : root_(temp / "tree") {
    add(temp, "docs/readme.txt", "hello\n");
    add(temp, "docs/Grüße.txt", "grüße\n");
    add(temp, "日本語/ファイル.txt", "日本語\n");
    // A 100-character stem plus .txt is 104 UTF-16 units, and 106 plus .txt is 110, the counts
    // their contents name.
    add(temp, "long names/" + std::string(100, 'a') + ".txt", "104 units\n");
    add(temp, "long names/" + std::string(106, 'b') + ".txt", "110 units\n");
    // Twelve nested folders, level1/ through level12/, above a single file.
    std::string deep;
    for (int level = 1; level <= 12; ++level)
        deep += "level" + std::to_string(level) + "/";
    add(temp, deep + "deep.txt", "twelve folders down\n");
    add(temp, "empty.txt", "");
    // An empty folder has no file, so add never records it and it is inserted here.
    temp.makeFolder("tree/empty folder");
    dirs_.insert("empty folder");
    // Both names share their first twelve characters, REPORT JANUA, so they give the same ISO
    // name.
    add(temp, "Report January 2020.txt", "2020\n");
    add(temp, "Report January 2021.txt", "2021\n");
    add(temp, "Makefile", "all:\n");
    // Sizes one below, at and one above a 2048-byte sector.
    add(temp, "sizes/2047.bin", patternBytes(2047, 1));
    add(temp, "sizes/2048.bin", patternBytes(2048, 2));
    add(temp, "sizes/2049.bin", patternBytes(2049, 3));
    add(temp, "data/one.bin", patternBytes(1'572'987, 4));
    add(temp, "data/two.bin", patternBytes(2 * 1024 * 1024, 5));
}

void FixtureTree::add(TempFolder& temp, const std::string& path, const std::string& content) {
    temp.writeFile("tree/" + path, content);
    files_[path] = content;
    // Records every prefix that ends at a slash: docs/readme.txt adds docs, and the deep path adds
    // all twelve levels.
    for (auto slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        dirs_.insert(path.substr(0, slash));
}

namespace {

// The ISO name of one component: its first 12 characters, a-z upper-cased, at most 13 bytes;
// files get the dot rule's "." when they have none, which readers then drop again.
std::string isoComponent(const std::string& name, bool file) {
    std::u16string wide = base::utf8ToUtf16(name);
    std::size_t units = 0;
    // Counts twelve characters, taking a high surrogate and the unit after it as one, so no pair
    // is split.
    for (int taken = 0; taken < 12 && units < wide.size(); ++taken)
        units += (wide[units] >= 0xD800 && wide[units] <= 0xDBFF) ? 2 : 1;
    std::string iso = base::asciiUpper(base::cutUtf8(base::utf16ToUtf8(wide.substr(0, units)), 13));
    // Makefile becomes MAKEFILE. here and MAKEFILE again below; a folder name that ends in a dot
    // also loses it.
    if (file && iso.find('.') == std::string::npos)
        iso += '.';
    if (!iso.empty() && iso.back() == '.')
        iso.pop_back();
    return iso;
}

// Only the last component of a file path is treated as a file, so folders never get the dot.
std::string isoPath(const std::string& path, bool file) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const bool last = slash == std::string::npos;
        if (!out.empty())
            out += '/';
        out += isoComponent(path.substr(start, last ? std::string::npos : slash - start),
                            file && last);
        if (last)
            return out;
        start = slash + 1;
    }
}

} // namespace

std::vector<std::string> FixtureTree::isoListing() const {
    std::vector<std::string> listing;
    for (const auto& [path, content] : files_)
        listing.push_back(isoPath(path, true));
    for (const auto& dir : dirs_)
        listing.push_back(isoPath(dir, false));
    // Sorted with duplicates kept, so colliding names show up twice.
    std::sort(listing.begin(), listing.end());
    return listing;
}

ExtractedTree readExtractedTree(const std::string& root) {
    ExtractedTree tree;
    // Errors are ignored: an unreadable root gives an empty tree.
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(root, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Owner rights are added to each entry so that folders left without them can still be
        // entered and their files read.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        std::string relative = fs::relative(it->path(), root).string();
        if (it->is_directory()) {
            tree.dirs.insert(relative);
            continue;
        }
        if (!relative.empty() && relative.back() == '.')
            relative.pop_back();
        tree.files[relative] = fileText(it->path().string());
    }
    return tree;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Example: with units 2, ab/cde becomes ab/cd.
std::string cutComponents(const std::string& path, std::size_t units) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        out += base::utf16ToUtf8(base::cutUtf16(base::utf8ToUtf16(part), units));
        if (slash == std::string::npos)
            return out;
        out += '/';
        start = slash + 1;
    }
}

} // namespace testing_support
