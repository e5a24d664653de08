#pragma once
// Lengths that a device reports inside its answers are outside input: every length used to
// copy or index is first kept within what the answer and the buffer really hold.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace dw {

// `reported`, at most `limit` and at most `available`.
inline std::size_t clampLength(std::size_t reported, std::size_t limit, std::size_t available) {
    return std::min({reported, limit, available});
}

// The bytes of an answer that starts with a big-endian length field of `fieldSize` bytes
// counting the bytes after it: cut to that length, to what was transferred and to the buffer.
inline std::span<const std::uint8_t> lengthThenData(std::span<const std::uint8_t> buffer,
                                                    std::size_t transferred,
                                                    std::size_t fieldSize) {
    const std::size_t held = std::min(transferred, buffer.size());
    if (held < fieldSize)
        return buffer.first(held);
    std::size_t declared = 0;
    for (std::size_t i = 0; i < fieldSize; ++i)
        declared = (declared << 8) | buffer[i];
    return buffer.first(std::min(held, fieldSize + declared));
}

} // namespace dw
