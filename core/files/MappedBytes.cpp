/*
 * A growable byte buffer kept in an anonymous private mapping rather than on the heap. reserve
 * maps or remaps it to a page-rounded size, append grows it at least twofold, releaseBefore
 * returns consumed leading pages to the kernel without moving the addresses, and clear unmaps it
 * all. A move takes over the mapping and leaves the source empty.
 */
#include "core/files/MappedBytes.h"

#include "base/LargePages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace core {

namespace {

constexpr std::size_t kFirstCapacity = std::size_t{1} << 20;
constexpr std::size_t kLeastRelease = std::size_t{4} << 20;

std::size_t pageSize() {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t pageRounded(std::size_t bytes) {
    const std::size_t page = pageSize();
    return (bytes + page - 1) / page * page;
}

} // namespace

MappedBytes::~MappedBytes() {
    clear();
}

MappedBytes::MappedBytes(MappedBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), released_(std::exchange(other.released_, 0)) {}

MappedBytes& MappedBytes::operator=(MappedBytes&& other) noexcept {
    if (this != &other) {
        clear();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        released_ = std::exchange(other.released_, 0);
    }
    return *this;
}

void MappedBytes::reserve(std::size_t bytes) {
    if (bytes <= capacity_)
        return;
    const std::size_t capacity = pageRounded(bytes);
    // MAP_NORESERVE reserves no swap up front; mremap with MREMAP_MAYMOVE may move the block, so
    // pointers into data_ can be stale after a reserve.
    void* mapped = data_ == nullptr ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
                                    : ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
    // A mapping failure is thrown as bad_alloc, like a failed heap allocation.
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    data_ = static_cast<char*>(mapped);
    capacity_ = capacity;
    base::preferLargePages(data_, capacity_);
}

void MappedBytes::append(const char* bytes, std::size_t count) {
    if (count == 0)
        return;
    if (capacity_ - size_ < count)
        reserve(std::max({size_ + count, capacity_ * 2, kFirstCapacity}));
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
}

void MappedBytes::releaseBefore(std::size_t offset) {
    // Only whole pages below both offset and size are released: with 4 KiB pages, an offset of 5
    // MiB + 100 with nothing released yet frees the first 5 MiB, while a gain under 4 MiB waits
    // for a later call.
    const std::size_t end = std::min(offset, size_) / pageSize() * pageSize();
    // Each release makes every processor that runs this program forget its page mappings:
    // it pays only for a large stretch at once.
    if (end < released_ + kLeastRelease)
        return;
    ::madvise(data_ + released_, end - released_, MADV_DONTNEED);
    released_ = end;
}

void MappedBytes::clear() {
    if (data_ != nullptr)
        ::munmap(data_, capacity_);
    data_ = nullptr;
    size_ = capacity_ = released_ = 0;
}

} // namespace core
