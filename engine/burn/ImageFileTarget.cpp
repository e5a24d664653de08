/*
 * Writes chunks to a created or truncated image file with writev, up to 64 per call, each padded
 * to its full size first. Partial writes advance through the iovec array, and the count returned
 * includes only chunks written whole. close can be called more than once and also runs from the
 * destructor.
 */
#include "engine/burn/ImageFileTarget.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace dw {

std::unique_ptr<ImageFileTarget> ImageFileTarget::create(const std::string& path,
                                                         int& systemError) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        systemError = errno;
        return nullptr;
    }
    return std::unique_ptr<ImageFileTarget>(new ImageFileTarget(path, fd));
}

ImageFileTarget::~ImageFileTarget() {
    close();
}

bool ImageFileTarget::write(Chunk& chunk) {
    Chunk* const one[] = {&chunk};
    return writeInOrder(one) == 1;
}

// The last chunk is written whole as well: the image then ends on its planned 64 KiB boundary.
std::size_t ImageFileTarget::writeInOrder(std::span<Chunk* const> chunks) {
    constexpr std::size_t kMostAtOnce = 64;
    std::size_t written = 0;
    // Once closed (fd_ is -1), nothing more is written and the count so far is returned.
    while (fd_ >= 0 && written < chunks.size()) {
        std::array<iovec, kMostAtOnce> pieces;
        const std::size_t count = std::min(kMostAtOnce, chunks.size() - written);
        for (std::size_t i = 0; i < count; ++i) {
            Chunk& chunk = *chunks[written + i];
            chunk.padToFull();
            pieces[i] = {chunk.data.get(), chunk.bytes};
        }
        std::size_t first = 0;
        while (first < count) {
            const ssize_t n = ::writev(fd_, &pieces[first], static_cast<int>(count - first));
            if (n < 0 && errno == EINTR)
                continue;
            // A failure or a zero-byte write returns the chunks completed so far, and the partly
            // written chunk is not counted.
            if (n <= 0)
                return written;
            auto left = static_cast<std::size_t>(n);
            // Example: pieces of 65536 bytes and n = 100000 complete the first piece and move the
            // second piece's start 34464 bytes on.
            while (left > 0 && left >= pieces[first].iov_len) {
                left -= pieces[first].iov_len;
                ++first;
                ++written;
            }
            if (left > 0) {
                pieces[first].iov_base = static_cast<std::uint8_t*>(pieces[first].iov_base) + left;
                pieces[first].iov_len -= left;
            }
        }
    }
    return written;
}

bool ImageFileTarget::close() {
    if (fd_ < 0)
        return true;
    const int result = ::close(fd_);
    // fd_ is cleared even when close fails, so a second close, as from the destructor, does
    // nothing.
    fd_ = -1;
    return result == 0;
}

} // namespace dw
