#pragma once
// Where a burn's sectors come from: the prepared layout, or an existing image file.

#include <cstdint>
#include <span>
#include <string>

namespace dw {

class ImageSource {
public:
    virtual ~ImageSource() = default;

    // Sectors of the whole stream (a multiple of 32) and how many were produced so far.
    virtual std::uint64_t sectors() const = 0;
    virtual std::uint64_t produced() const = 0;

    // Fills `out` (whole sectors, at most those that remain) with the next sectors. False when
    // a file could not be read and the burn must fail; failedPath() names it.
    virtual bool fill(std::span<std::uint8_t> out) = 0;

    // Whether the last fill read source files (the reader then keeps one chunk of room and
    // adjusts its priority to the queue).
    virtual bool readsFiles() const = 0;

    // After the last sector: whether what was produced is exactly what was planned.
    virtual bool complete() const = 0;

    virtual std::string failedPath() const = 0;

    // The reader has left the source for good: whatever read for it stops before this returns.
    virtual void endReading() {}
};

} // namespace dw
