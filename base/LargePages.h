#pragma once
// A hint for blocks of tens or hundreds of MiB that are filled once: on a machine where every
// page fault is costly, large pages make the first write of such a block far cheaper.

#include <cstddef>

namespace base {

// Asks the system for large pages behind the whole large pages within `bytes` at `data`: a
// block of hundreds of MiB filled once takes far fewer page faults so. Only a hint.
void preferLargePages(void* data, std::size_t bytes);

} // namespace base
