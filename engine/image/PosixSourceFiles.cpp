#include "engine/image/PosixSourceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace dw {

namespace {

constexpr off_t kAdvisedFileBytes = 128 * 1024;
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The folder of the last file a thread opened, kept open: the files of a tree come folder by
// folder, and opening each by its name in that folder spares the kernel the walk along the
// whole path. Closed when the thread ends.
class LastFolder {
public:
    LastFolder() = default;
    ~LastFolder() { forget(); }
    LastFolder(const LastFolder&) = delete;
    LastFolder& operator=(const LastFolder&) = delete;

    // The descriptor of `folder`, opened now unless it is the last one; -1 when it cannot be.
    int descriptor(std::string_view folder) {
        if (fd_ >= 0 && folder == path_)
            return fd_;
        forget();
        path_ = folder;
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY | O_PATH);
        return fd_;
    }

private:
    void forget() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    std::string path_;
    int fd_ = -1;
};

// Opens `path` through its folder's kept descriptor; where that route fails for any reason the
// whole path is opened, so the outcome is what opening the path gives.
int openSource(const std::string& path) {
    thread_local LastFolder lastFolder;
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && slash + 1 < path.size()) {
        const int folder = lastFolder.descriptor(std::string_view(path).substr(0, slash));
        if (folder >= 0) {
            const int fd = ::openat(folder, path.c_str() + slash + 1, kOpenFlags);
            if (fd >= 0)
                return fd;
        }
    }
    return ::open(path.c_str(), kOpenFlags);
}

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
    const int fd = openSource(path);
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
