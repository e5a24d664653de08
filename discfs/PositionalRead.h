#pragma once
// pread until the buffer is full, the file ends or an error occurs.

#include <cstddef>
#include <cstdint>
#include <span>

namespace discfs {

struct PositionalRead {
    std::size_t bytes = 0; // read into the front of the buffer
    int error = 0;         // errno of a failed read; 0 when the file ended first (or never)
};

PositionalRead readAt(int fd, std::span<std::uint8_t> out, std::uint64_t offset);

} // namespace discfs
