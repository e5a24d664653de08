#pragma once
// Where the verification reads back what a burn wrote: the disc, or the image file.

#include <cstdint>

namespace dw {

class WrittenImage {
public:
    virtual ~WrittenImage() = default;

    // Opens it for reading; false when it cannot be read at all.
    virtual bool open() = 0;
    // Reads `bytes` (at most `sectors` x 2048) from `sector` on into `out`, which holds
    // `sectors` x 2048 bytes; false when they cannot be read.
    virtual bool read(std::uint32_t sector, std::uint32_t sectors, std::size_t bytes,
                      std::uint8_t* out) = 0;
    virtual void close() {}
};

} // namespace dw
