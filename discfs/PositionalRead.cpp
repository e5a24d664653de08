/*
 * Fills a buffer from a descriptor at a fixed offset with repeated pread calls, which leave the
 * descriptor's own file position unchanged. It retries on EINTR, stops at the file's end with
 * error 0, and keeps the count of bytes read before any failure.
 */
#include "PositionalRead.h"

#include <unistd.h>

#include <cerrno>

namespace discfs {

PositionalRead readAt(int fd, std::span<std::uint8_t> out, std::uint64_t offset) {
    PositionalRead result;
    while (result.bytes < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + result.bytes, out.size() - result.bytes,
                                  static_cast<off_t>(offset + result.bytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.error = errno;
            return result;
        }
        // The file ended: bytes shows how much of the buffer was filled.
        if (n == 0)
            return result;
        result.bytes += static_cast<std::size_t>(n);
    }
    return result;
}

} // namespace discfs
