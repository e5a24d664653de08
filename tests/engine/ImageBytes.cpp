/*
 * Loads a built image from disk and decodes its fields for tests. The both-endian readers accept a
 * field only when its little- and big-endian copies agree. utf16Be turns names into the bytes that
 * Joliet and UDF records hold.
 */
#include "ImageBytes.h"

#include <fstream>
#include <iterator>

namespace testing_support {

std::vector<std::uint8_t> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::int64_t both32(const std::uint8_t* at) {
    // For example, the bytes 05 00 00 00 00 00 00 05 give 5, and any mismatch between the halves
    // gives -1.
    return le32(at) == be32(at + 4) ? le32(at) : -1;
}

std::int64_t both16(const std::uint8_t* at) {
    return le16(at) == be16(at + 2) ? le16(at) : -1;
}

std::string ImageBytes::text(std::size_t n, std::size_t offset, std::size_t length) const {
    const std::uint8_t* at = sector(n) + offset;
    return std::string(reinterpret_cast<const char*>(at), length);
}

std::string utf16Be(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) {
        out.push_back(static_cast<char>(unit >> 8));
        out.push_back(static_cast<char>(unit & 0xFF));
    }
    return out;
}

} // namespace testing_support
