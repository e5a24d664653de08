/*
 * Reads a whole file into memory without letting the file decide how much is used. It opens the
 * file without blocking, refuses anything fstat does not show as a regular file or that already
 * reports more than maxBytes, then reads to end of file into a buffer that never grows past
 * maxBytes + 1 bytes. Each refusal comes back as a FileRead with a status and a lower-case phrase,
 * which errorSentence turns into a sentence for a message.
 */
#include "core/files/RegularFile.h"

#include "base/UniqueFd.h"
#include "core/texts/SizeText.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace core {

namespace {

FileRead refused(FileReadStatus status, const QString& error) {
    FileRead result;
    result.status = status;
    result.error = error;
    return result;
}

FileRead unreadable(int error) {
    return refused(FileReadStatus::Unreadable, QStringLiteral("the file cannot be read: ") +
                                                   QString::fromLocal8Bit(std::strerror(error)));
}

FileRead tooLarge(qint64 maxBytes) {
    return refused(FileReadStatus::TooLarge,
                   QStringLiteral("the file is larger than ") + formatByteSize(true, maxBytes));
}

} // namespace

FileRead readRegularFile(const QString& path, qint64 maxBytes) {
    // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer.
    base::UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) {
        const int error = errno;
        // A path that does not exist, or that runs through something that is not a folder, returns
        // the default FileRead: Missing with no error text. Every other open failure is
        // Unreadable.
        if (error == ENOENT || error == ENOTDIR)
            return {};
        return unreadable(error);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return unreadable(errno);
    if (!S_ISREG(st.st_mode))
        return refused(FileReadStatus::NotRegularFile,
                       QStringLiteral("the file is not a regular file"));
    // The size fstat reports is checked first, so a file already over the bound is refused without
    // reading a byte.
    if (st.st_size > maxBytes)
        return tooLarge(maxBytes);

    // The file may grow while it is read: one byte beyond the bound tells.
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        // When the buffer is full, more than maxBytes read means the file grew past the bound.
        // Otherwise the buffer grows to twice the filled size plus 4096, capped at maxBytes + 1. A
        // file that reports size 0 starts with 1 byte, and that grows to 4098 after the first byte
        // is read.
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                return tooLarge(maxBytes);
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(maxBytes + 1, filled * 2 + 4096)));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled,
                                   static_cast<std::size_t>(bytes.size() - filled));
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return unreadable(errno);
        // Only end of file ends the loop; a short read goes round again.
        if (got == 0)
            break;
        filled += got;
    }
    // Reaching end of file with maxBytes + 1 bytes still held means the file is too large.
    if (filled > maxBytes)
        return tooLarge(maxBytes);
    bytes.truncate(static_cast<qsizetype>(filled));
    FileRead result;
    result.status = FileReadStatus::Read;
    result.bytes = std::move(bytes);
    return result;
}

// An empty error is returned unchanged; otherwise the first character is raised to upper case and
// a full stop is added.
QString errorSentence(const QString& error) {
    if (error.isEmpty())
        return error;
    return error.front().toUpper() + error.mid(1) + u'.';
}

} // namespace core
