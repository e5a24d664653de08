#include "TreeFingerprint.h"

#include <QCryptographicHash>

#include <filesystem>
#include <fstream>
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
    std::vector<char> block(4 << 20);
    std::uintmax_t size = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0)
            break;
        hash.addData(QByteArrayView(block.data(), static_cast<qsizetype>(got)));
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

} // namespace restoretest
