#pragma once
// A hint for blocks of tens or hundreds of MiB that are filled once: on a machine where every
// page fault is costly, large pages make the first write of such a block far cheaper.

#include <cstddef>

namespace base {

// The size of a large page on the machines this runs on.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// `bytes` rounded up to whole large pages.
constexpr std::size_t roundUpToLargePages(std::size_t bytes) {
    return (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
}

// Asks the system for large pages behind the whole large pages within `bytes` at `data`: a
// block of hundreds of MiB filled once takes far fewer page faults so. Only a hint.
void preferLargePages(void* data, std::size_t bytes);

} // namespace base
