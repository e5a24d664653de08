/*
 * Turns bytes, files and whole folders into text that can be compared: fingerprint and
 * fileFingerprint hash their input with SHA-1 and hand the byte count and hash to fingerprintText,
 * which writes "<size> bytes, sha1 <hex>". treeBelow walks a folder recursively and maps each
 * path, relative to that folder, to its file's fingerprint, and each folder's path plus "/" to an
 * empty string, so empty folders count too. treeDifferences compares two such maps key by key.
 */
#include "TreeFingerprint.h"

#include <QCryptographicHash>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace restoretest {

namespace {

std::string fingerprintText(std::uintmax_t size, const QCryptographicHash& hash) {
    return std::to_string(size) + " bytes, sha1 " + hash.result().toHex().toStdString();
}

} // namespace

std::string fingerprint(const std::string& bytes) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return fingerprintText(bytes.size(), hash);
}

std::string fileFingerprint(const std::string& path) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "unreadable";
    // No larger than the file: a tree of many small files would pay for zeroing large blocks.
    constexpr std::uintmax_t kBlock = 4 << 20;
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    // A block one byte longer than the file lets a single read take the whole file and reach the
    // end: a 10-byte file gets an 11-byte block, and one read yields 10 bytes. When the size
    // cannot be read, the full 4 MiB block is used.
    std::vector<char> block(error ? kBlock : std::min(length + 1, kBlock));
    std::uintmax_t size = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0)
            break;
        hash.addData(QByteArrayView(block.data(), static_cast<qsizetype>(got)));
        // The size is counted from the bytes actually read, not from file_size.
        size += static_cast<std::uintmax_t>(got);
    }
    return fingerprintText(size, hash);
}

std::map<std::string, std::string> treeBelow(const std::string& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_directory())
            tree[path + "/"] = "";
        else
            tree[path] = fileFingerprint(entry.path().string());
    }
    return tree;
}

std::string treeDifferences(const std::map<std::string, std::string>& expected,
                            const std::map<std::string, std::string>& found, int shown) {
    std::ostringstream out;
    int count = 0;
    const auto add = [&](const char* what, const std::string& path) {
        // Every difference is counted but only the first `shown` are written; since both maps are
        // sorted by path, those come first in path order.
        if (++count <= shown)
            out << what << path << '\n';
    };
    for (const auto& [path, print] : expected) {
        const auto at = found.find(path);
        if (at == found.end())
            add("missing: ", path);
        else if (at->second != print)
            add("different: ", path);
    }
    for (const auto& [path, print] : found)
        if (!expected.contains(path))
            add("left: ", path);
    // With shown = 10 and 12 differences, ten lines are written, then "12 differences in all".
    if (count > shown)
        out << count << " differences in all\n";
    return out.str();
}

} // namespace restoretest
