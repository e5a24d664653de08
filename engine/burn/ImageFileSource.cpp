/*
 * Serves an image file as a sector stream. open accepts only a regular file and records its size,
 * and the constructor rounds that size up to whole sectors and then to a multiple of 32. Each fill
 * copies the next sectors from the file and writes zeros past its end.
 */
#include "engine/burn/ImageFileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dw {

namespace {
constexpr std::uint64_t kSector = 2048;
constexpr std::uint64_t kGranule = 32; // sectors: images end on a 64 KiB boundary
} // namespace

std::unique_ptr<ImageFileSource> ImageFileSource::open(const std::string& path, int& systemError) {
    // O_NONBLOCK keeps open from blocking on a FIFO, which fstat then rejects as not regular.
    base::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) {
        systemError = errno;
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        // When fstat itself fails, info stays zeroed, and the error reported is EINVAL.
        systemError = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::unique_ptr<ImageFileSource>(
        new ImageFileSource(path, std::move(fd), static_cast<std::uint64_t>(info.st_size)));
}

ImageFileSource::ImageFileSource(std::string path, base::UniqueFd fd, std::uint64_t bytes)
    : path_(std::move(path)), fd_(std::move(fd)), bytes_(bytes) {
    const std::uint64_t sectors = (bytes + kSector - 1) / kSector;
    // Example: 5,000,000 bytes give 2442 sectors (2441.4 rounded up), then 2464 after rounding up
    // to a multiple of 32.
    sectors_ = (sectors + kGranule - 1) / kGranule * kGranule;
}

bool ImageFileSource::fill(std::span<std::uint8_t> out) {
    const std::uint64_t wanted =
        std::min<std::uint64_t>(out.size() / kSector, sectors_ - produced_) * kSector;
    const std::uint64_t offset = produced_ * kSector;
    std::uint64_t done = 0;
    while (offset + done < bytes_ && done < wanted) {
        const std::size_t length = static_cast<std::size_t>(
            std::min<std::uint64_t>(wanted - done, bytes_ - (offset + done)));
        const ssize_t n =
            ::pread(fd_.get(), out.data() + done, length, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // A read error, or a file that shrank: what was planned cannot be written.
        if (n <= 0)
            return false;
        done += static_cast<std::uint64_t>(n);
    }
    // Past the file's end, the rest of the planned sectors become zeros.
    std::memset(out.data() + done, 0, static_cast<std::size_t>(wanted - done));
    produced_ += wanted / kSector;
    return true;
}

} // namespace dw
