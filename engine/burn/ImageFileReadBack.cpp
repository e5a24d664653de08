/*
 * Reads sectors of the written image file back at byte offset sector × 2048, repeating short or
 * interrupted reads until every requested byte has arrived.
 */
#include "engine/burn/ImageFileReadBack.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace dw {

bool ImageFileReadBack::open() {
    fd_.reset(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    return fd_.valid();
}

bool ImageFileReadBack::read(std::uint32_t sector, std::uint32_t /*sectors*/, std::size_t bytes,
                             std::uint8_t* out) {
    std::size_t done = 0;
    const off_t offset = static_cast<off_t>(sector) * 2048;
    while (done < bytes) {
        const ssize_t n =
            ::pread(fd_.get(), out + done, bytes - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // End of file or an error before all bytes are in makes the whole read fail.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace dw
