#pragma once
// A cap on the memory of the calling process, for a death test's child that must show some work
// takes no memory in proportion to its input: once the heap holds `bytes` more than when the cap
// was set, the process ends at once with kOverMemoryCap instead of growing on. Under
// AddressSanitizer, whose shadow memory rules out an address-space limit, its allocation hook
// watches the heap; elsewhere the address space is limited and an allocation beyond it fails.

#include <cstddef>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
std::size_t __sanitizer_get_current_allocated_bytes();
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                              void (*freeHook)(const volatile void*));
}
#endif

namespace testsupport {

inline constexpr int kOverMemoryCap = 86;

namespace memorycap {
inline std::size_t heapLimit = 0;
} // namespace memorycap

inline void capMemory(std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    memorycap::heapLimit = __sanitizer_get_current_allocated_bytes() + bytes;
    // Both hooks are needed for either to be taken.
    __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, std::size_t) {
            if (__sanitizer_get_current_allocated_bytes() > memorycap::heapLimit)
                ::_exit(kOverMemoryCap);
        },
        [](const volatile void*) {});
#else
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages; // the address space in use, in pages
    const rlim_t limit = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + bytes;
    const rlimit cap{limit, limit};
    ::setrlimit(RLIMIT_AS, &cap);
#endif
}

} // namespace testsupport
