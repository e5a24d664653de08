#include "restore/FileLibrary.h"

#include "restore/SourceFile.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace restore {

namespace {

// How every temporary name begins.
constexpr QByteArrayView kTemporaryNameStart = ".restore-";

bool isDiskFull(int sysErrno) {
    return sysErrno == ENOSPC || sysErrno == EDQUOT;
}

// Targets are never on a disc, nor named by nothing.
bool isWritable(const TargetFile& target) {
    return target.folder >= 0 && !target.name.isEmpty() && !target.name.contains('/') &&
           !target.name.contains('\0');
}

// A new file of that name in the folder, never an existing one or a link planted there.
base::UniqueFd createNew(const TargetFile& file, const FileCalls& calls) {
    return base::UniqueFd(calls.openAt(file.folder, file.name.constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
}

base::VolumeRules volumeRulesOf(int fd, const FileCalls& calls) {
    const long kind = calls.volumeKind(fd);
    return kind == -1 ? base::VolumeRules{} : base::VolumeRules::ofKind(kind);
}

// True while `name` in `folder` leads to the regular file `written` (never through a link),
// with no other name when `alone`, by the rule of the folder's `volume`.
bool leadsTo(int folder, const QByteArray& name, const base::FileStamp& written, bool alone,
             const base::VolumeRules& volume, const FileCalls& calls) {
    struct stat byName {};
    if (calls.statAt(folder, name.constData(), &byName) != 0)
        return false;
    return S_ISREG(byName.st_mode) && volume.sameFile(base::FileStamp::of(byName), written) &&
           (!alone || byName.st_nlink == 1);
}

// The open file `fd` as it stands now.
std::optional<base::FileStamp> stampOf(int fd, const FileCalls& calls) {
    struct stat status {};
    if (calls.statOpen(fd, &status) != 0)
        return std::nullopt;
    return base::FileStamp::of(status);
}

// True while `name` in `folder` leads to the regular file open as `written`, as it stands now.
bool leadsToOpen(int folder, const QByteArray& name, int written, bool alone,
                 const base::VolumeRules& volume, const FileCalls& calls) {
    const std::optional<base::FileStamp> file = stampOf(written, calls);
    return file && leadsTo(folder, name, *file, alone, volume, calls);
}

// The file system cannot give a file a second name.
bool isHardLinkRefusal(int sysErrno) {
    return sysErrno == EPERM || sysErrno == EOPNOTSUPP || sysErrno == ENOSYS;
}

// The file system refuses renameat2's flags.
bool isRenameFlagRefusal(int sysErrno) {
    return sysErrno == EINVAL || sysErrno == ENOSYS || sysErrno == EOPNOTSUPP;
}

// How often a rename is tried while files come and go at the target's name.
constexpr int kRenameAttempts = 4;

// The in-kernel copy cannot join these files (other file systems, an old kernel, a file
// system without it, special files): read and write do.
bool isCopyRangeRefusal(int sysErrno) {
    return sysErrno == EXDEV || sysErrno == ENOSYS || sysErrno == EINVAL ||
           sysErrno == EOPNOTSUPP || sysErrno == EBADF;
}

} // namespace

FileLibrary::FileLibrary(core::DiscAccess& discs, WriteCall write)
    : FileLibrary(discs, FileCalls{.write = std::move(write)}) {}

FileLibrary::FileLibrary(core::DiscAccess& discs, FileCalls calls)
    : discs_(discs), calls_(withSystemCalls(std::move(calls))) {}

QByteArray FileLibrary::temporaryName(const QByteArray& name, int variant) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(name);
    if (variant > 0) // after a NUL, which no name holds
        hash.addData(QByteArray('\0' + QByteArray::number(variant)));
    return kTemporaryNameStart.toByteArray() + hash.result().left(8).toHex() + ".part";
}

bool FileLibrary::looksTemporary(QByteArrayView name) {
    return name.startsWith(kTemporaryNameStart);
}

TargetFile FileLibrary::temporaryFileOf(const TargetFile& target) {
    return {target.folder,
            target.temporary.isEmpty() ? temporaryName(target.name) : target.temporary};
}

void FileLibrary::deleteTemporaryFile(const TargetFile& target) {
    if (isWritable(target))
        ::unlinkat(target.folder, temporaryFileOf(target).name.constData(), 0);
}

base::VolumeRules FileLibrary::volumeOf(int fd) const {
    return volumeRulesOf(fd, calls_);
}

bool FileLibrary::statusAt(int folder, const QByteArray& name, struct stat& status) const {
    return !name.isEmpty() && calls_.statAt(folder, name.constData(), &status) == 0;
}

bool FileLibrary::statusOf(int fd, struct stat& status) const {
    return calls_.statOpen(fd, &status) == 0;
}

std::optional<std::vector<ListedEntry>> FileLibrary::listFolder(int folder) const {
    return calls_.listFolder(folder);
}

base::VolumeRules FileLibrary::volumeOfTarget(const TargetFile& target) const {
    return target.volume ? *target.volume : volumeOf(target.folder);
}

int FileLibrary::fail(int sysErrno) {
    lastErrno_ = sysErrno;
    lastError_ = isDiskFull(sysErrno) ? kDiskFullError : -sysErrno;
    return -1;
}

int FileLibrary::failWith(int error) {
    lastErrno_ = 0;
    lastError_ = error;
    return -1;
}

bool FileLibrary::writeAll(int fd, const char* data, std::size_t size, int& sysErrno) {
    while (size > 0) {
        const ssize_t n = calls_.write(fd, data, size);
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

std::int64_t FileLibrary::copyBlockInKernel(int source, std::int64_t offset, int fd, bool& inKernel,
                                            int& error) {
    std::int64_t copied = 0;
    while (copied < kCopyBlockSize) {
        off_t from = static_cast<off_t>(offset + copied);
        const ssize_t n =
            calls_.copyRange(source, &from, fd, static_cast<std::size_t>(kCopyBlockSize - copied));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (isCopyRangeRefusal(errno)) {
                inKernel = false;
                return copied;
            }
            error = errno;
            return -1;
        }
        if (n == 0) // the file's end
            break;
        copied += n;
    }
    return copied;
}

int FileLibrary::copyBlocks(const SourceFile& from, int fd, const CopyProgress& progress,
                            std::int64_t& written) {
    std::vector<char> buffer;
    bool inKernel = from.nativeDescriptor() >= 0;
    std::int32_t blocks = 0;
    int error = 0;
    written = 0;
    for (std::int64_t offset = 0;; offset += kCopyBlockSize) {
        std::int64_t n = 0;
        if (inKernel) {
            n = copyBlockInKernel(from.nativeDescriptor(), offset, fd, inKernel, error);
            if (n < 0)
                return error;
        }
        if (!inKernel) {
            // The rest of the block, after what the kernel copied before it refused.
            buffer.resize(static_cast<std::size_t>(kCopyBlockSize));
            const std::span<char> rest(buffer.data(), static_cast<std::size_t>(kCopyBlockSize - n));
            const std::int64_t read = from.read(offset + n, rest, error);
            if (read < 0)
                return error;
            if (!writeAll(fd, rest.data(), static_cast<std::size_t>(read), error))
                return error;
            n += read;
        }
        if (n == 0)
            return 0;
        written += n;
        if (progress && progress(++blocks) == -1)
            return ECANCELED;
        if (n < kCopyBlockSize) // the file's end
            return 0;
    }
}

bool FileLibrary::standsWritten(const TargetFile& target, const QByteArray& name,
                                const base::FileStamp& written, bool alone,
                                const base::VolumeRules& volume,
                                std::optional<base::FileStamp>& heldFolder) const {
    if (!leadsTo(target.folder, name, written, alone, volume, calls_))
        return false;
    if (target.place.root < 0)
        return true;
    // The folder at the place asked for is the one held: a folder moved away, or another
    // folder or a link put at that path, is not the place the file was asked for.
    int error = 0;
    const base::UniqueFd again =
        openFolderBeneath(target.place.root, target.place.path, false, calls_, error);
    if (!again)
        return false;
    if (volume.stableNumbers) {
        if (!heldFolder && !(heldFolder = stampOf(target.folder, calls_)))
            return false;
        const std::optional<base::FileStamp> found = stampOf(again.get(), calls_);
        return found && volume.sameFile(*heldFolder, *found);
    }
    // Folders are renumbered too: the folder at the place is the held one when the file written
    // stands in it under the same name.
    return leadsTo(again.get(), name, written, alone, volume, calls_);
}

int FileLibrary::takeName(const TargetFile& target, NameTaking how, const base::FileStamp& written,
                          const base::VolumeRules& volume) {
    const char* from = target.temporary.constData();
    const char* to = target.name.constData();
    if (how == NameTaking::Replace)
        return calls_.rename(target.folder, from, to, 0);
    if (calls_.rename(target.folder, from, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (!isRenameFlagRefusal(errno))
        return -1;
    // A second name, which replaces nothing, then the temporary one removed.
    if (calls_.link(target.folder, from, to) == 0) {
        if (leadsTo(target.folder, target.name, written, false, volume, calls_) &&
            leadsTo(target.folder, target.temporary, written, false, volume, calls_))
            calls_.unlink(target.folder, from);
        return 0;
    }
    if (!isHardLinkRefusal(errno))
        return -1;
    // Neither (exFAT, FAT, most FUSE file systems): the name is looked at just before a plain
    // rename.
    struct stat taken {};
    if (calls_.statAt(target.folder, to, &taken) == 0) {
        errno = EEXIST;
        return -1;
    }
    return calls_.rename(target.folder, from, to, 0);
}

int FileLibrary::commitTemporary(base::UniqueFd& written, const TargetFile& target,
                                 FolderFlush folderFlush, const NameRule& nameRule) {
    const base::VolumeRules volume = volumeOfTarget(target);
    // EINVAL: a file system that cannot flush; nothing more can be done there.
    if (calls_.dataSync(written.get()) != 0 && errno != EINVAL)
        return fail(errno);
    // Every name is compared with the file as it stands after its last write: its device and
    // inode, or its size and modification time on a volume that renumbers its files, where a
    // change by anyone else makes it another file.
    const std::optional<base::FileStamp> stamp = stampOf(written.get(), calls_);
    if (!stamp)
        return fail(errno);
    const base::FileStamp& file = *stamp;
    // The file stays open until it took its name, so that no other file takes its number; the
    // descriptor it was written through is closed now, where a network file system reports a
    // write it could not make.
    base::UniqueFd held(::fcntl(written.get(), F_DUPFD_CLOEXEC, 0));
    if (!held)
        return fail(errno);
    if (::close(written.release()) != 0) {
        written = std::move(held);
        return fail(errno);
    }
    written = std::move(held);
    std::optional<base::FileStamp> heldFolder;
    const auto standsAt = [&](const QByteArray& name, bool alone) {
        return standsWritten(target, name, file, alone, volume, heldFolder);
    };
    // The flush takes seconds for a large file: what stands at the names and where the folder
    // is are looked at after it, and again after a rule that waited (asked the user).
    for (int attempt = 0;; ++attempt) {
        if (attempt == kRenameAttempts || !standsAt(target.temporary, true))
            return failWith(kPlaceChangedError);
        const NameRuling ruling = nameRule ? nameRule() : NameRuling(NameTaking::Replace);
        if (ruling.how == NameTaking::Keep)
            return failWith(kTargetKeptError);
        if (ruling.waited && !standsAt(target.temporary, true))
            return failWith(kPlaceChangedError);
        if (takeName(target, ruling.how, file, volume) == 0)
            break;
        if (errno != EEXIST || ruling.how != NameTaking::IfFree)
            return fail(errno);
    }
    // A file or a link swapped in at the temporary name just before the rename took the name.
    if (!standsAt(target.name, false))
        return failWith(kPlaceChangedError);
    if (folderFlush == FolderFlush::Now && calls_.folderSync(target.folder) != 0 && errno != EINVAL)
        return fail(errno);
    committed_ = file;
    return 0;
}

void FileLibrary::discardTemporary(const TargetFile& target, int written) const {
    // The restore made this file, in the folder it still holds: its name goes wherever another
    // program moved that folder, while it leads to that file (a second name given to it
    // elsewhere stays).
    if (leadsToOpen(target.folder, target.temporary, written, false, volumeOfTarget(target),
                    calls_))
        calls_.unlink(target.folder, target.temporary.constData());
}

int FileLibrary::syncFolder(int folder) {
    if (calls_.folderSync(folder) != 0 && errno != EINVAL)
        return fail(errno);
    return 0;
}

int FileLibrary::copyFileWithProgress(const core::SourcePlace& source, const TargetFile& target,
                                      std::int64_t size, const CopyProgress& progress,
                                      FolderFlush folderFlush, const NameRule& nameRule) {
    int error = 0;
    const std::optional<SourceFile> from = SourceFile::open(source, discs_, error);
    if (!from)
        return fail(error);
    if (!isWritable(target))
        return fail(EINVAL);
    if (from->size() != size)
        return failWith(kWrongSizeError);
    const TargetFile written{target.folder, target.name, temporaryFileOf(target).name, target.place,
                             target.volume};
    base::UniqueFd fd = createNew(temporaryFileOf(written), calls_);
    if (!fd && errno == EEXIST) {
        // Left by a killed restore.
        calls_.unlink(target.folder, written.temporary.constData());
        fd = createNew(temporaryFileOf(written), calls_);
    }
    if (!fd)
        return fail(errno);

    std::int64_t copied = 0;
    error = copyBlocks(*from, fd.get(), progress, copied);
    const bool wrongSize = error == 0 && copied != size;
    if (error == 0 && !wrongSize && from->modified()) {
        // A later restore's "replace when not newer" rule compares this time.
        const timespec times[2] = {{0, UTIME_NOW}, *from->modified()};
        if (::futimens(fd.get(), times) != 0)
            error = errno;
    }
    if (error != 0 || wrongSize) {
        discardTemporary(written, fd.get());
        return wrongSize ? failWith(kWrongSizeError) : fail(error);
    }
    if (commitTemporary(fd, written, folderFlush, nameRule) != 0) {
        if (fd)
            discardTemporary(written, fd.get());
        return -1;
    }
    return 0;
}

int FileLibrary::appendBlocks(const SourceFile& from, int fd, off_t lengthBefore,
                              const CopyProgress& progress) {
    if (::lseek(fd, lengthBefore, SEEK_SET) != lengthBefore)
        return errno;
    std::int64_t written = 0;
    const int error = copyBlocks(from, fd, progress, written);
    // A retry appends the same piece again: the file must be exactly as long as before.
    if (error != 0)
        (void)::ftruncate(fd, lengthBefore);
    return error;
}

int FileLibrary::appendFileWithProgress(const core::SourcePlace& source, const TargetFile& target,
                                        const CopyProgress& progress) {
    int error = 0;
    const std::optional<SourceFile> from = SourceFile::open(source, discs_, error);
    if (!from)
        return fail(error);
    if (!isWritable(target))
        return fail(EINVAL);
    // Never through a link, and never blocking on something that is not a file. Not O_APPEND,
    // which the in-kernel copy refuses: the bytes go at the end by the file's position.
    constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool created = false;
    base::UniqueFd fd(calls_.openAt(target.folder, target.name.constData(), kFlags, 0));
    if (!fd && errno == ENOENT) {
        fd.reset(
            calls_.openAt(target.folder, target.name.constData(), kFlags | O_CREAT | O_EXCL, 0666));
        created = fd.valid();
    }
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(EINVAL);
    const off_t lengthBefore = st.st_size;
    error = appendBlocks(*from, fd.get(), lengthBefore, progress);
    if (error == 0 && ::close(fd.release()) != 0) {
        error = errno;
        if (base::UniqueFd again{calls_.openAt(target.folder, target.name.constData(), kFlags, 0)})
            (void)::ftruncate(again.get(), lengthBefore);
    }
    if (error != 0) {
        if (created)
            calls_.unlink(target.folder, target.name.constData());
        return fail(error);
    }
    return 0;
}

int FileLibrary::createJoinFile(const TargetFile& target, JoinFile& joined) {
    joined = {};
    if (!isWritable(target))
        return fail(EINVAL);
    const TargetFile temporary = temporaryFileOf(target);
    calls_.unlink(target.folder, temporary.name.constData()); // left by a killed restore
    base::UniqueFd fd = createNew(temporary, calls_);
    if (!fd)
        return fail(errno);
    joined.target = {target.folder, target.name, temporary.name, target.place, target.volume};
    joined.file = std::move(fd);
    return 0;
}

int FileLibrary::lookAtJoinFile(const JoinFile& joined, struct stat& st) {
    if (!joined.valid())
        return fail(EBADF);
    if (!statusOf(joined.file.get(), st))
        return fail(errno);
    // Written, and renamed over the target, only while nothing but the joined file's own name
    // leads to it, in the folder at the place asked for: whatever stands at that name otherwise
    // is left as it is, and nothing goes into a folder moved away.
    std::optional<base::FileStamp> heldFolder;
    if (!standsWritten(joined.target, joined.target.temporary, base::FileStamp::of(st), true,
                       volumeOfTarget(joined.target), heldFolder))
        return failWith(kPlaceChangedError);
    return 0;
}

int FileLibrary::appendToJoinFile(const core::SourcePlace& source, const JoinFile& joined,
                                  const CopyProgress& progress) {
    int error = 0;
    const std::optional<SourceFile> from = SourceFile::open(source, discs_, error);
    if (!from)
        return fail(error);
    struct stat st {};
    if (lookAtJoinFile(joined, st) != 0)
        return -1;
    error = appendBlocks(*from, joined.file.get(), st.st_size, progress);
    return error == 0 ? 0 : fail(error);
}

int FileLibrary::finishJoinFile(JoinFile& joined, std::int64_t size, std::int64_t modified,
                                const NameRule& nameRule) {
    struct stat st {};
    if (lookAtJoinFile(joined, st) != 0)
        return -1;
    // Pieces of another backup with the same disc labels must not pass as this file.
    if (st.st_size != size)
        return failWith(kWrongSizeError);
    const timespec times[2] = {{0, UTIME_NOW}, {static_cast<time_t>(modified), 0}};
    if (::futimens(joined.file.get(), times) != 0)
        return fail(errno);
    if (commitTemporary(joined.file, joined.target, FolderFlush::Now, nameRule) != 0)
        return -1;
    joined = {};
    return 0;
}

void FileLibrary::deleteJoinFile(JoinFile& joined) {
    // The join made this file, in the folder it still holds: its name goes wherever another
    // program moved that folder, while it leads to that file (a second name given to it
    // elsewhere stays).
    const FileCalls& calls = systemFileCalls();
    if (joined.valid() && !joined.target.temporary.isEmpty() &&
        leadsToOpen(joined.target.folder, joined.target.temporary, joined.file.get(), false,
                    joined.target.volume ? *joined.target.volume
                                         : volumeRulesOf(joined.target.folder, calls),
                    calls))
        calls.unlink(joined.target.folder, joined.target.temporary.constData());
    joined = {};
}

int FileLibrary::testFileInUse(const TargetFile& target) {
    if (!isWritable(target))
        return -1;
    // Non-blocking: a lease another process holds makes the open fail at once.
    base::UniqueFd fd(::openat(target.folder, target.name.constData(),
                               O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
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

base::UniqueFd FileLibrary::openTargetFolder(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(u'\0'))) {
        fail(path.isEmpty() ? ENOENT : EROFS);
        return {};
    }
    base::UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        fail(errno);
    return fd;
}

base::UniqueFd FileLibrary::openFolder(int target, QStringView relative, bool* onTargetMount) {
    return reachFolder(target, relative, false, nullptr, onTargetMount);
}

base::UniqueFd FileLibrary::createFolderPath(int target, QStringView relative, int* existing,
                                             bool* onTargetMount) {
    return reachFolder(target, relative, true, existing, onTargetMount);
}

base::UniqueFd FileLibrary::reachFolder(int target, QStringView relative, bool create,
                                        int* existing, bool* onTargetMount) {
    int error = 0;
    base::UniqueFd fd =
        openFolderBeneath(target, relative, create, calls_, error, existing, onTargetMount);
    if (!fd)
        fail(error);
    return fd;
}

bool FileLibrary::isZipArchive(const core::SourcePlace& file, core::DiscAccess& discs) {
    int error = 0;
    const std::optional<SourceFile> opened = SourceFile::open(file, discs, error);
    return opened && isZipArchive(*opened);
}

bool FileLibrary::isZipArchive(const SourceFile& file) {
    int error = 0;
    char head[4] = {};
    if (file.read(0, head, error) != 4)
        return false;
    return std::memcmp(head, "PK\x03\x04", 4) == 0 || std::memcmp(head, "PK\x05\x06", 4) == 0;
}

QString FileLibrary::fileErrorText(int error) const {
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
