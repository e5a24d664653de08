#pragma once
// One piece of the image on its way from the reader to the writer: 64 KiB (32 sectors) with the
// count of bytes it holds.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace dw {

struct Chunk {
    static constexpr std::size_t kBytes = 65'536;

    std::unique_ptr<std::uint8_t[]> data{new std::uint8_t[kBytes]};
    std::size_t bytes = 0; // a multiple of 2048

    std::span<std::uint8_t> space() { return {data.get(), kBytes}; }
    std::span<const std::uint8_t> content() const { return {data.get(), bytes}; }

    // Zeros after the content, so that the whole chunk can be written.
    void padToFull() {
        std::memset(data.get() + bytes, 0, kBytes - bytes);
        bytes = kBytes;
    }
};

} // namespace dw
