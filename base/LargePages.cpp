/*
 * Asks for huge pages only on the large-page-aligned part of the block.
 */
#include "base/LargePages.h"

#include <cstdint>

#include <sys/mman.h>

namespace base {

void preferLargePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t kLargePage = kLargePageBytes;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // `first` rounds the start up and `end` rounds the end down: a 6 MiB block at 1 MiB gives 2
    // MiB to 6 MiB, so 4 MiB is advised.
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kLargePage - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace base
