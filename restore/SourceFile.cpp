/*
 * Opens a restore source once, either a file on a disc through the disc access or a native file by
 * path, and records its size and modification time. Reads then go by offset to whichever of the
 * two was opened. A SourceFile holds one of them, and read tells which by testing disc_.
 */
#include "restore/SourceFile.h"

#include "discfs/PositionalRead.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace restore {

std::optional<SourceFile> SourceFile::open(const core::SourcePlace& place, core::DiscAccess& discs,
                                           int& error) {
    SourceFile file;
    // A disc place opens through the disc access; any other place is a native path.
    if (const auto* disc = std::get_if<core::DiscPlace>(&place)) {
        file.disc_ = discs.open(disc->letter, disc->pathOnDisc);
        if (!file.disc_) {
            error = ENOENT;
            return std::nullopt;
        }
        const core::DiscEntry& entry = file.disc_->entry();
        if (entry.isFolder) {
            error = EISDIR;
            return std::nullopt;
        }
        file.size_ = entry.size;
        // A recorded time of 0 counts as none, so modified() stays empty.
        if (entry.modifiedUtc != 0)
            file.modified_ = timespec{static_cast<std::time_t>(entry.modifiedUtc), 0};
        return file;
    }
    const QString& path = std::get<QString>(place);
    // O_CLOEXEC keeps the descriptor from passing to child processes.
    file.fd_.reset(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!file.fd_ || ::fstat(file.fd_.get(), &st) != 0) {
        // errno is taken right after the failing open or fstat, before anything else can change
        // it.
        error = errno;
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        // Anything but a regular file is refused: EISDIR for a folder, EINVAL for others such as
        // devices or pipes.
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return std::nullopt;
    }
    file.size_ = st.st_size;
    file.modified_ = st.st_mtim;
    return file;
}

std::int64_t SourceFile::read(std::int64_t offset, std::span<char> out, int& error) const {
    if (disc_) {
        const auto count = disc_->read(offset, out);
        if (!count) {
            // The disc reader gives no errno: a failed read of the medium is an I/O error.
            error = EIO;
            return -1;
        }
        return static_cast<std::int64_t>(*count);
    }
    // A positional read moves no file offset, so read can stay const.
    const discfs::PositionalRead done =
        discfs::readAt(fd_.get(), {reinterpret_cast<std::uint8_t*>(out.data()), out.size()},
                       static_cast<std::uint64_t>(offset));
    if (done.error != 0) {
        error = done.error;
        return -1;
    }
    return static_cast<std::int64_t>(done.bytes);
}

} // namespace restore
