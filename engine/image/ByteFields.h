#pragma once
// Little-, big- and both-endian fields and padded text, written into sectors of an image.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dw::bytes {

inline constexpr std::size_t kSectorBytes = 2048;

inline void putLe16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void putBe16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

inline void putLe32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void putBe32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * (3 - i)));
}

inline void putLe64(std::uint8_t* at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// ISO 9660 both-endian fields: the little-endian form, then the big-endian one.
inline void putBoth16(std::uint8_t* at, std::uint32_t value) {
    putLe16(at, value);
    putBe16(at + 2, value);
}

inline void putBoth32(std::uint8_t* at, std::uint32_t value) {
    putLe32(at, value);
    putBe32(at + 4, value);
}

// `text` (cut to `field` bytes) followed by `fill` up to the field's end.
inline void putPadded(std::uint8_t* at, std::size_t field, std::string_view text,
                      std::uint8_t fill) {
    const std::size_t n = text.size() < field ? text.size() : field;
    std::memcpy(at, text.data(), n);
    std::memset(at + n, fill, field - n);
}

// UTF-16 units, each written big-endian (Joliet and UDF names).
inline void putUtf16Be(std::uint8_t* at, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        putBe16(at + 2 * i, text[i]);
}

inline std::uint64_t sectorsFor(std::uint64_t bytes) {
    return (bytes + kSectorBytes - 1) / kSectorBytes;
}

} // namespace dw::bytes
