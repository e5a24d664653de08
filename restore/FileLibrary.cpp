#include "restore/FileLibrary.h"

#include "core/DriveLetterPath.h"
#include "restore/SourceFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace restore {

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool isDiskFull(int sysErrno) {
    return sysErrno == ENOSPC || sysErrno == EDQUOT;
}

// A new file beside `target` that nobody else has (never an existing name or a link
// planted under it), created with the default permissions; its path in `path`.
base::UniqueFd createTemporaryBeside(const QByteArray& target, QByteArray& path, int& sysErrno) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + ".restore-" +
               QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".part";
        base::UniqueFd fd(
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd || errno != EEXIST) {
            sysErrno = errno;
            return fd;
        }
    }
    sysErrno = EEXIST;
    return {};
}

} // namespace

FileLibrary::FileLibrary(WriteCall write) : write_(std::move(write)) {
    if (!write_)
        write_ = [](int fd, const char* data, std::size_t size) {
            return ::write(fd, data, size);
        };
}

int FileLibrary::fail(int sysErrno) {
    lastErrno_ = sysErrno;
    lastError_ = isDiskFull(sysErrno) ? kDiskFullError : -sysErrno;
    return -1;
}

bool FileLibrary::writeAll(int fd, const char* data, std::size_t size, int& sysErrno) {
    while (size > 0) {
        const ssize_t n = write_(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            sysErrno = errno;
            return false;
        }
        if (n == 0) {
            sysErrno = ENOSPC; // a write that takes nothing makes no progress
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int FileLibrary::copyBlocks(const SourceFile& from, int fd, const CopyProgress& progress) {
    std::vector<char> buffer(static_cast<std::size_t>(kCopyBlockSize));
    std::int32_t blocks = 0;
    int error = 0;
    for (std::int64_t offset = 0;; offset += kCopyBlockSize) {
        const std::int64_t n = from.read(offset, buffer, error);
        if (n < 0)
            return error;
        if (n == 0)
            return 0;
        if (!writeAll(fd, buffer.data(), static_cast<std::size_t>(n), error))
            return error;
        if (progress && progress(++blocks) == -1)
            return ECANCELED;
        if (n < kCopyBlockSize) // the file's end
            return 0;
    }
}

std::optional<SourceFile> FileLibrary::openForCopy(const QString& source, const QString& target,
                                                   QByteArray& targetPath) {
    int error = 0;
    std::optional<SourceFile> from = SourceFile::open(source, error);
    if (!from) {
        fail(error);
    } else if (target.isEmpty() || core::DriveLetterPath::parse(target)) {
        fail(EROFS); // a disc is never written
        from.reset();
    } else {
        targetPath = native(target);
    }
    return from;
}

int FileLibrary::CopyFileWithProgress(const QString& source, const QString& target,
                                      const CopyProgress& progress) {
    QByteArray targetPath;
    const std::optional<SourceFile> from = openForCopy(source, target, targetPath);
    if (!from)
        return -1;
    int error = 0;
    QByteArray temporary;
    base::UniqueFd fd = createTemporaryBeside(targetPath, temporary, error);
    if (!fd)
        return fail(error);

    error = copyBlocks(*from, fd.get(), progress);
    if (error == 0 && from->modified()) {
        // A later restore's "replace when not newer" rule compares this time.
        const timespec times[2] = {{0, UTIME_NOW}, *from->modified()};
        if (::futimens(fd.get(), times) != 0)
            error = errno;
    }
    if (::close(fd.release()) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), targetPath.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return fail(error);
    }
    return 0;
}

int FileLibrary::AppendFileWithProgress(const QString& source, const QString& target,
                                        const CopyProgress& progress) {
    QByteArray targetPath;
    const std::optional<SourceFile> from = openForCopy(source, target, targetPath);
    if (!from)
        return -1;
    int error = 0;
    // Never through a link, and never blocking on something that is not a file.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool created = false;
    base::UniqueFd fd(::open(targetPath.constData(), kFlags));
    if (!fd && errno == ENOENT) {
        fd.reset(::open(targetPath.constData(), kFlags | O_CREAT | O_EXCL, 0666));
        created = fd.valid();
    }
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(EINVAL);
    const off_t lengthBefore = st.st_size;

    error = copyBlocks(*from, fd.get(), progress);
    if (error != 0) {
        // A retry or a resumed restore appends the same piece again: the target must be
        // exactly as long as before.
        if (created)
            ::unlink(targetPath.constData());
        else
            (void)::ftruncate(fd.get(), lengthBefore);
        return fail(error);
    }
    if (::close(fd.release()) != 0) {
        error = errno;
        if (created)
            ::unlink(targetPath.constData());
        else
            (void)::truncate(targetPath.constData(), lengthBefore);
        return fail(error);
    }
    return 0;
}

QString FileLibrary::CreateJoinFile(const QString& target) {
    if (target.isEmpty() || core::DriveLetterPath::parse(target)) {
        fail(target.isEmpty() ? ENOENT : EROFS);
        return {};
    }
    QByteArray path;
    int error = 0;
    if (!createTemporaryBeside(native(target), path, error)) {
        fail(error);
        return {};
    }
    return QFile::decodeName(path);
}

int FileLibrary::FinishJoinFile(const QString& joinFile, const QString& target,
                                std::int64_t modified) {
    const QByteArray from = native(joinFile);
    const timespec times[2] = {{0, UTIME_NOW}, {static_cast<time_t>(modified), 0}};
    if (::utimensat(AT_FDCWD, from.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(errno);
    if (::rename(from.constData(), native(target).constData()) != 0)
        return fail(errno);
    return 0;
}

int FileLibrary::TestFileInUse(const QString& path) {
    if (path.isEmpty() || core::DriveLetterPath::parse(path))
        return -1;
    // Non-blocking: a lease another process holds makes the open fail at once.
    base::UniqueFd fd(
        ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return errno == EWOULDBLOCK ? 0 : -1;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    // A write lease is granted only while no other descriptor is open on the file.
    if (::fcntl(fd.get(), F_SETLEASE, F_WRLCK) == 0) {
        (void)::fcntl(fd.get(), F_SETLEASE, F_UNLCK);
        return -1;
    }
    return errno == EAGAIN || errno == EBUSY ? 0 : -1;
}

int FileLibrary::CreateFolderPath(const QString& folder) {
    if (folder.isEmpty() || core::DriveLetterPath::parse(folder))
        return fail(folder.isEmpty() ? ENOENT : EROFS);
    const std::filesystem::path path(native(folder).toStdString());
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec)
        return fail(ec.value());
    if (!std::filesystem::is_directory(path, ec))
        return fail(ENOTDIR);
    return 0;
}

bool FileLibrary::IsZipArchive(const QString& path) {
    int error = 0;
    const std::optional<SourceFile> file = SourceFile::open(path, error);
    char head[4] = {};
    if (!file || file->read(0, head, error) != 4)
        return false;
    return std::memcmp(head, "PK\x03\x04", 4) == 0 || std::memcmp(head, "PK\x05\x06", 4) == 0;
}

QString FileLibrary::FileErrorText(int error) const {
    int sysErrno = 0;
    if (error == kDiskFullError)
        sysErrno = lastError_ == kDiskFullError ? lastErrno_ : ENOSPC;
    else if (error < 0)
        sysErrno = -error;
    if (sysErrno == 0)
        return {};
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(sysErrno, buffer, sizeof buffer));
}

} // namespace restore
