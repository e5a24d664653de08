/*
 * Reads sectors of an emulated drive's medium image. The drive folder's lock file serves both as a
 * shared flock that keeps writers out and as an 8-byte generation counter. open() records under
 * the lock the generation, the identity, the parsed medium, the last session's start and the
 * recorded end. The identity is the medium state text plus the image's device and inode. open()
 * then opens the image and confirms it is the same file. Each read() and isCurrent() takes the
 * lock and calls stillCurrent(), which accepts an unchanged generation at once and otherwise
 * compares the identity anew.
 */
#include "EmulatedMediumSource.h"

#include "discfs/PositionalRead.h"
#include "emulator/DriveFolder.h"
#include "emulator/DriveState.h"
#include "emulator/MediumFormat.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace discfs {

namespace fs = std::filesystem;

namespace {

// The drive's lock held shared: writers of the drive's files wait, other readers do not.
class SharedLock {
public:
    explicit SharedLock(int fd) : fd_(fd) {
        // Retries when a signal interrupts the wait. Any other failure sets fd_ to -1, so held()
        // is false and the destructor does not unlock.
        while (::flock(fd_, LOCK_SH) != 0) {
            if (errno != EINTR) {
                fd_ = -1;
                return;
            }
        }
    }
    ~SharedLock() {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_UN);
    }
    // Copying is deleted because a copy would unlock the same descriptor twice.
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

std::uint64_t readGeneration(int lockFd) {
    std::uint8_t bytes[8] = {};
    // A short read or an error gives 0, the same value as a fresh lock file.
    if (::pread(lockFd, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return 0; // a lock file nobody has written to yet
    std::uint64_t value = 0;
    // Little-endian: byte 0 is the least significant.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

DiscError lockError(const fs::path& folder) {
    return discError(DiscErrorKind::ReadFailed,
                     "lock of the emulated drive " + folder.string() + ": " + std::strerror(errno));
}

std::uint32_t recordedEnd(const emu::MediumState& medium) {
    // A random-access medium ends at its capacity; otherwise the highest track end counts. Tracks
    // at 0 with 1000 sectors recorded and at 1200 with 300 give 1500.
    if (medium.isRandomAccess())
        return medium.capacity;
    std::uint32_t end = 0;
    for (const emu::Track& t : medium.tracks)
        end = std::max(end, t.start + t.recorded);
    return end;
}

} // namespace

std::optional<std::uint32_t> lastSessionStartOf(const emu::MediumState& medium) {
    // A medium that needs formatting yields nothing, which open() reports as a blank disc.
    if (medium.needsFormat())
        return std::nullopt;
    if (medium.isRandomAccess())
        return 0;
    std::optional<std::uint32_t> session;
    // Only tracks with recorded sectors count, so a trailing empty track does not choose the
    // session.
    for (const emu::Track& t : medium.tracks)
        if (t.recorded > 0)
            session = std::max(session.value_or(0), t.session);
    if (!session)
        return std::nullopt;
    for (const emu::Track& t : medium.tracks)
        if (t.session == *session)
            return t.start; // tracks are kept in ascending order
    return std::nullopt;
}

DiscResult<EmulatedMediumSource::Identity>
EmulatedMediumSource::currentIdentity(const fs::path& folder) {
    try {
        const std::string stateText = emu::readTextFile(folder / emu::format::kDriveStateFile);
        // An empty state text skips the tray check.
        if (!stateText.empty()) {
            const auto state = emu::DriveState::parse(stateText);
            if (!state)
                return discError(DiscErrorKind::ReadFailed,
                                 folder.string() + ": the drive's state cannot be read");
            if (state->trayOpen)
                return discError(DiscErrorKind::NoDisc, "the tray is open");
        }
        Identity identity;
        identity.mediumText = emu::readTextFile(folder / emu::format::kMediumStateFile);
        // An empty medium state means no disc is in the drive.
        if (identity.mediumText.empty())
            return discError(DiscErrorKind::NoDisc);
        struct stat st {};
        const fs::path image = folder / emu::format::kMediumImageFile;
        if (::stat(image.c_str(), &st) != 0)
            return discError(DiscErrorKind::ReadFailed,
                             image.string() + ": " + std::strerror(errno));
        // Device and inode tell a replaced image apart from the old one, even when the state text
        // is the same.
        identity.device = st.st_dev;
        identity.inode = st.st_ino;
        return identity;
    } catch (const std::exception& e) {
        return discError(DiscErrorKind::ReadFailed, e.what());
    }
}

DiscResult<std::unique_ptr<EmulatedMediumSource>>
EmulatedMediumSource::open(const fs::path& driveFolder) {
    std::unique_ptr<EmulatedMediumSource> source(new EmulatedMediumSource);
    source->folder_ = driveFolder;
    const fs::path lockFile = driveFolder / emu::format::kLockFile;
    // Created as the emulator creates it, for a drive no command has touched yet.
    source->lockFd_.reset(
        ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!source->lockFd_)
        return discError(DiscErrorKind::NoDisc, lockFile.string() + ": " + std::strerror(errno));
    // The lock is held until open() returns, so the generation, identity, medium and image
    // descriptor are all taken without a writer in between.
    const SharedLock lock(source->lockFd_.get());
    if (!lock.held())
        return lockError(driveFolder);

    // Read before the identity, so any later change of the drive shows as a new generation.
    source->generation_ = readGeneration(source->lockFd_.get());
    auto identity = currentIdentity(driveFolder);
    if (!identity)
        return identity.error();
    source->identity_ = std::move(*identity);
    std::string parseError;
    const auto medium = emu::MediumState::parse(source->identity_.mediumText, &parseError);
    if (!medium)
        return discError(DiscErrorKind::ReadFailed,
                         driveFolder.string() + ": the disc's state: " + parseError);
    source->medium_ = *medium;
    const auto sessionStart = lastSessionStartOf(source->medium_);
    if (!sessionStart)
        return discError(DiscErrorKind::NotReadable, "a blank disc");
    source->sessionStart_ = *sessionStart;
    // The end of the recorded area.
    source->sectorLimit_ = recordedEnd(source->medium_);

    const fs::path image = driveFolder / emu::format::kMediumImageFile;
    source->imageFd_.reset(::open(image.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat st {};
    if (!source->imageFd_ || ::fstat(source->imageFd_.get(), &st) != 0)
        return discError(DiscErrorKind::ReadFailed, image.string() + ": " + std::strerror(errno));
    // Compares the opened image with the file stat'ed for the identity.
    if (st.st_dev != source->identity_.device || st.st_ino != source->identity_.inode)
        return discError(DiscErrorKind::MediumChanged); // replaced between stat and open
    return source;
}

bool EmulatedMediumSource::stillCurrent() {
    const std::uint64_t generation = readGeneration(lockFd_.get());
    // An unchanged generation needs no further file reads.
    if (generation == generation_)
        return true;
    // Something of the drive changed (a command, the door lock): the disc may be the same.
    const auto now = currentIdentity(folder_);
    // When the identity still compares equal, the new generation is adopted so the next check is
    // fast again.
    if (!now || !(*now == identity_))
        return false;
    generation_ = generation;
    return true;
}

bool EmulatedMediumSource::isCurrent() {
    const SharedLock lock(lockFd_.get());
    // A lock that cannot be taken counts as not current.
    return lock.held() && stillCurrent();
}

DiscResult<void> EmulatedMediumSource::read(std::uint32_t lba, std::span<std::uint8_t> out) {
    // The count rounds down: a trailing partial sector in `out` is not checked.
    const auto count = static_cast<std::uint32_t>(out.size() / kSectorSize);
    // Checked against the medium state captured at open(), before the lock is taken.
    if (!medium_.isReadable(lba, count))
        return discError(DiscErrorKind::ReadFailed,
                         "sector " + std::to_string(lba) + " was never written");
    const SharedLock lock(lockFd_.get());
    if (!lock.held())
        return lockError(folder_);
    if (!stillCurrent())
        return discError(DiscErrorKind::MediumChanged);
    // The byte offset is widened to 64 bits, since sector times 2048 can pass 4 GiB.
    const PositionalRead r = readAt(imageFd_.get(), out, std::uint64_t{lba} * kSectorSize);
    if (r.error != 0)
        return discError(DiscErrorKind::ReadFailed,
                         folder_.string() + ": " + std::strerror(r.error));
    // Sectors never written are holes or lie past the file's end: zeros.
    std::memset(out.data() + r.bytes, 0, out.size() - r.bytes);
    return {};
}

} // namespace discfs
