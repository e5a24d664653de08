#include "engine/image/PosixSourceFiles.h"

#include "engine/image/SourceRing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace dw {

namespace {

constexpr off_t kAdvisedFileBytes = 128 * 1024;
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

class PosixSourceFile : public SourceFile {
public:
    explicit PosixSourceFile(int fd) : fd_(fd) {}
    ~PosixSourceFile() override { ::close(fd_); }
    PosixSourceFile(const PosixSourceFile&) = delete;
    PosixSourceFile& operator=(const PosixSourceFile&) = delete;

    ReadResult read(std::uint8_t* out, std::size_t length, std::uint64_t offset) override {
        return readFrom(fd_, out, length, offset, {});
    }

    // Reads until `length` bytes, the end or an error; `done` were read already.
    static ReadResult readFrom(int fd, std::uint8_t* out, std::size_t length, std::uint64_t offset,
                               ReadResult done) {
        ReadResult result = done;
        while (result.bytes < length) {
            const ssize_t n = ::pread(fd, out + result.bytes, length - result.bytes,
                                      static_cast<off_t>(offset + result.bytes));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.error = errno;
                break;
            }
            if (n == 0)
                break;
            result.bytes += static_cast<std::size_t>(n);
        }
        return result;
    }

private:
    int fd_;
};

// What open() refuses a source that is no regular file with (0 for a file); `info` is what
// the file system tells of it.
int notRegularError(int fd, struct stat& info) {
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        return 0;
    return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
}

class OneSourceAfterAnother : public SourceBatchReader {
public:
    void readWhole(std::span<WholeRead> reads) override {
        for (WholeRead& read : reads)
            readWholeSource(read);
    }
};

} // namespace

void readWholeSource(WholeRead& read) {
    const int fd = ::open(read.path->c_str(), kOpenFlags);
    if (fd < 0) {
        read.opened = false;
        read.openError = errno;
        return;
    }
    ssize_t n = 0;
    do {
        n = ::pread(fd, read.out, read.size + 1, static_cast<off_t>(read.offset));
    } while (n < 0 && errno == EINTR);
    const int readError = n < 0 ? errno : 0;
    if (n >= 0 && static_cast<std::size_t>(n) == read.size) {
        read.bytes = read.size;
    } else if (struct stat info{}; const int refused = notRegularError(fd, info)) {
        read.opened = false;
        read.openError = refused;
    } else {
        // Grown, shrunk or failed: what the read loop of an opened file gives.
        SourceFile::ReadResult done;
        done.bytes = n > 0 ? std::min(static_cast<std::size_t>(n), read.size) : 0;
        done.error = readError;
        if (readError == 0)
            done = PosixSourceFile::readFrom(fd, read.out, read.size, read.offset, done);
        read.bytes = done.bytes;
        read.readError = done.error;
    }
    ::close(fd);
}

std::unique_ptr<SourceFile> PosixSourceFiles::open(const std::string& path, int& systemError) {
    const int fd = ::open(path.c_str(), kOpenFlags);
    if (fd < 0) {
        systemError = errno;
        return nullptr;
    }
    struct stat info {};
    if (const int refused = notRegularError(fd, info)) {
        systemError = refused;
        ::close(fd);
        return nullptr;
    }
    // A file the kernel's first read-ahead takes whole gains nothing from the advice, and small
    // files are most of a tree: the call is saved there.
    if (info.st_size > kAdvisedFileBytes)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<PosixSourceFile>(fd);
}

std::unique_ptr<SourceBatchReader> PosixSourceFiles::batchReader() {
    if (std::unique_ptr<SourceBatchReader> ring = SourceRing::open())
        return ring;
    return std::make_unique<OneSourceAfterAnother>();
}

} // namespace dw
