#include "engine/image/PosixSourceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        ReadResult result;
        while (result.bytes < length) {
            const ssize_t n = ::pread(fd_, out + result.bytes, length - result.bytes,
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

} // namespace

std::unique_ptr<SourceFile> PosixSourceFiles::open(const std::string& path, int& systemError) {
    const int fd = ::open(path.c_str(), kOpenFlags);
    if (fd < 0) {
        systemError = errno;
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        systemError = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return nullptr;
    }
    // A file the kernel's first read-ahead takes whole gains nothing from the advice, and small
    // files are most of a tree: the call is saved there.
    if (info.st_size > kAdvisedFileBytes)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<PosixSourceFile>(fd);
}

} // namespace dw
