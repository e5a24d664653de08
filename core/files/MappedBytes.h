#pragma once
// A byte block that may grow to hundreds of MiB (the text of a loaded backup index) mapped
// from the system directly: room is reserved as address space only, so reserving for a size
// that is never reached costs nothing, and growing moves the pages instead of copying the
// bytes. The bytes read can be given back from the front while the rest stays where it is.

#include <cstddef>
#include <utility>

namespace core {

class MappedBytes {
public:
    MappedBytes() = default;
    ~MappedBytes();
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;
    MappedBytes(MappedBytes&& other) noexcept;
    MappedBytes& operator=(MappedBytes&& other) noexcept;

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }

    // Room for `bytes` in all without moving what is held.
    void reserve(std::size_t bytes);
    void append(const char* bytes, std::size_t count);

    // Gives the memory of the bytes before `offset` back (whole pages of it, once there are
    // some MiB of them); the bytes given back must not be read any more. Sizes and offsets
    // stay as they are.
    void releaseBefore(std::size_t offset);

    // Nothing held, the memory given back.
    void clear();

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t released_ = 0; // bytes before this one are given back
};

} // namespace core
