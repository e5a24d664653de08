#include "engine/burn/ImageFileTarget.h"

#include <fcntl.h>
#include <unistd.h>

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

// The last chunk is written whole as well: the image then ends on its planned 64 KiB boundary.
bool ImageFileTarget::write(Chunk& chunk) {
    if (fd_ < 0)
        return false;
    chunk.padToFull();
    const std::uint8_t* data = chunk.data.get();
    std::size_t left = chunk.bytes;
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ImageFileTarget::close() {
    if (fd_ < 0)
        return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
}

} // namespace dw
