/*
 * Checks and records the boot image file: its path and the size measured when it was set.
 */
#include "engine/object/BootImage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dw {

bool BootImage::isAcceptedSize(std::uint64_t bytes) {
    return bytes == 2048 || bytes == 1'228'800 || bytes == 1'474'560 || bytes == 2'949'120;
}

bool BootImage::set(const std::string& path) {
    // Clearing first means any failure below leaves no image set.
    clear();
    // Non-blocking, so that a FIFO given by mistake cannot hang the caller.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    // The size is only trusted for a regular file, and it is checked after the descriptor is
    // closed.
    const bool measured = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    if (!measured || !isAcceptedSize(static_cast<std::uint64_t>(info.st_size)))
        return false;
    path_ = path;
    size_ = static_cast<std::uint64_t>(info.st_size);
    return true;
}

void BootImage::clear() {
    path_.clear();
    size_ = 0;
}

} // namespace dw
