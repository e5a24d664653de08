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

    // Frees the chunk's bytes unless they belong to storage that outlives it.
    struct Bytes {
        bool owned = true;
        void operator()(std::uint8_t* bytes) const {
            if (owned)
                delete[] bytes;
        }
    };

    Chunk() = default;
    // Over kBytes bytes of `storage`, which outlives the chunk.
    explicit Chunk(std::uint8_t* storage) : data(storage, Bytes{false}) {}

    std::unique_ptr<std::uint8_t[], Bytes> data{new std::uint8_t[kBytes], Bytes{}};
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
