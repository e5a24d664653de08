/*
 * Walks every regular file below a root with an open read-only descriptor. evictTree syncs each
 * file and advises the kernel to drop its pages, and residencyOf maps each file and asks mincore
 * which of its pages are resident.
 */
#include "PageCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace bench {

namespace {

namespace fs = std::filesystem;

// Calls `each` with an open descriptor and the size of every regular file below `root`.
void forEachFile(const std::string& root, const std::function<void(int, std::uint64_t)>& each) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
        // Entries that fail to iterate, stat or open are skipped, not reported.
        if (ec || !it->is_regular_file(ec))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0)
            each(fd, static_cast<std::uint64_t>(st.st_size));
        ::close(fd);
    }
}

} // namespace

void evictTree(const std::string& root) {
    // Syncing first leaves the pages clean, the only kind the advice drops.
    forEachFile(root, [](int fd, std::uint64_t) {
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    });
}

Residency residencyOf(const std::string& root) {
    Residency r;
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    forEachFile(root, [&](int fd, std::uint64_t size) {
        // An empty file has no pages, and mmap rejects a zero length.
        if (size == 0)
            return;
        // Rounded up: 5,000 bytes on 4,096-byte pages is 2 pages, counted even if the mapping then
        // fails.
        const std::uint64_t pages = (size + page - 1) / page;
        r.pages += pages;
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (map == MAP_FAILED)
            return;
        std::vector<unsigned char> in(pages);
        if (::mincore(map, size, in.data()) == 0)
            for (unsigned char c : in)
                r.resident += c & 1;
        ::munmap(map, size);
    });
    return r;
}

} // namespace bench
