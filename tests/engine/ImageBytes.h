#pragma once
// Reading the bytes of a built image in tests: whole files, sectors and the little-, big- and
// both-endian fields of ISO 9660 and ECMA-167.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

std::vector<std::uint8_t> readWholeFile(const std::string& path);

inline std::uint32_t le16(const std::uint8_t* at) {
    return at[0] | (at[1] << 8);
}
inline std::uint32_t be16(const std::uint8_t* at) {
    return (at[0] << 8) | at[1];
}
inline std::uint32_t le32(const std::uint8_t* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}
inline std::uint32_t be32(const std::uint8_t* at) {
    return (static_cast<std::uint32_t>(at[0]) << 24) | (at[1] << 16) | (at[2] << 8) | at[3];
}
inline std::uint64_t le64(const std::uint8_t* at) {
    return le32(at) | (std::uint64_t{le32(at + 4)} << 32);
}

// A both-endian field's value; -1 when its two halves disagree.
std::int64_t both32(const std::uint8_t* at);
std::int64_t both16(const std::uint8_t* at);

// The bytes of an image with sector access.
class ImageBytes {
public:
    explicit ImageBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::size_t sectors() const { return bytes_.size() / 2048; }
    const std::uint8_t* sector(std::size_t n) const { return bytes_.data() + n * 2048; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // `length` bytes from byte `offset` of sector `n` as text.
    std::string text(std::size_t n, std::size_t offset, std::size_t length) const;

private:
    std::vector<std::uint8_t> bytes_;
};

// The UTF-16 big-endian bytes of `text` (Joliet and UDF names).
std::string utf16Be(std::u16string_view text);

} // namespace testing_support
