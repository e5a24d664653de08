/*
 * Keeps a drive as files in one folder: the config, the drive and medium state texts, the medium
 * image and a lock file. Whole-file writes go through a temporary file and a rename, while the
 * often rewritten state texts are overwritten in place when the new text is no shorter. The lock
 * file serves twice: flock on it serialises processes, and its first eight bytes hold the
 * generation counter. So lock() must have opened it before generation() or setGeneration() can
 * reach it.
 */
#include "DriveFolder.h"

#include "emulator/MediumFormat.h"
#include "emulator/MediumImage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace emu {

namespace fs = std::filesystem;

std::string readTextFile(const fs::path& file) {
    // A missing file reads as empty text. Any other open or read failure throws std::system_error,
    // and reads interrupted by a signal are retried.
    base::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT)
            return {};
        throw std::system_error(errno, std::generic_category(), "read " + file.string());
    }
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::system_error(errno, std::generic_category(), "read " + file.string());
        if (n == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

void replaceTextFile(const fs::path& file, const std::string& text) {
    // The temporary name carries the pid, so two processes replacing the same file use different
    // temporaries, and the rename swaps the finished one in whole.
    const fs::path temporary = file.string() + ".new-" + std::to_string(::getpid());
    base::UniqueFd fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd)
        throw std::system_error(errno, std::generic_category(), "create " + temporary.string());
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::system_error(errno, std::generic_category(), "write " + temporary.string());
        done += static_cast<std::size_t>(n);
    }
    fd.reset();
    fs::rename(temporary, file);
}

namespace {

// Writes `text` over a drive file that every reader reads under the drive's lock, which the
// writer holds: a text at least as long as the old one goes over it in place (one write, so
// nothing of the old text is left even if the process dies right after it), a shorter one
// through replaceTextFile. During a burn each WRITE only raises a sector count, and a new file
// and a rename for each would cost more than the write itself (on a busy disk, more than the
// time the drive buffer lasts).
void updateTextFile(const fs::path& file, const std::string& text) {
    // There is no O_CREAT here: a missing file fails the open and falls through to
    // replaceTextFile, which creates it.
    base::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat st {};
    if (fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::size_t>(st.st_size) <= text.size()) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::pwrite(fd.get(), text.data() + done, text.size() - done,
                                       static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            // A pwrite that returns zero or fails with anything but EINTR abandons the in-place
            // write, and the whole text is replaced through a temporary file instead.
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        if (done == text.size())
            return;
    }
    replaceTextFile(file, text);
}

} // namespace

DriveFolder::DriveFolder(fs::path folder) : folder_(std::move(folder)) {}

fs::path DriveFolder::imageFile() const {
    return file(format::kMediumImageFile);
}

bool DriveFolder::isDrive() const {
    return fs::is_regular_file(file(format::kDriveConfigFile));
}

// Blocks until the exclusive flock is granted, retrying whenever a signal interrupts the wait.
DriveFolder::Lock::Lock(int fd) : fd_(fd) {
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "lock of an emulated drive");
    }
}

DriveFolder::Lock::~Lock() {
    ::flock(fd_, LOCK_UN);
}

// On first use this opens the lock file, creating it if needed, and keeps it in the mutable
// lockFd_ so that a const folder can lock. Later calls reuse that descriptor.
DriveFolder::Lock DriveFolder::lock() const {
    if (!lockFd_) {
        const fs::path lockFile = file(format::kLockFile);
        lockFd_.reset(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!lockFd_)
            throw std::system_error(errno, std::generic_category(), "open " + lockFile.string());
    }
    return Lock(lockFd_.get());
}

std::uint64_t DriveFolder::generation() const {
    std::uint8_t bytes[8] = {};
    // Reads as 0 while the lock file is not open, or while it holds fewer than eight bytes, as a
    // freshly created one does.
    if (!lockFd_ || ::pread(lockFd_.get(), bytes, sizeof bytes, 0) != sizeof bytes)
        return 0;
    std::uint64_t value = 0;
    // The value is little-endian, so byte 0 is least significant: bytes 01 02 then six zeros give
    // 0x0201 = 513.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

void DriveFolder::setGeneration(std::uint64_t generation) const {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(generation >> (8 * i));
    if (!lockFd_ || ::pwrite(lockFd_.get(), bytes, sizeof bytes, 0) != sizeof bytes)
        throw std::system_error(errno, std::generic_category(), "write of the drive's lock file");
}

DriveConfig DriveFolder::readConfig() const {
    const fs::path configFile = file(format::kDriveConfigFile);
    std::string error;
    // A missing config file reads as empty text, which parse rejects, so this throws too.
    const auto config = DriveConfig::parse(readTextFile(configFile), &error);
    if (!config)
        throw std::runtime_error(configFile.string() + ": " + error);
    return *config;
}

void DriveFolder::writeConfig(const DriveConfig& config) const {
    replaceTextFile(file(format::kDriveConfigFile), config.serialize());
}

std::string DriveFolder::readStateText() const {
    return readTextFile(file(format::kDriveStateFile));
}

void DriveFolder::writeStateText(const std::string& text) const {
    updateTextFile(file(format::kDriveStateFile), text);
}

std::string DriveFolder::readMediumText() const {
    return readTextFile(file(format::kMediumStateFile));
}

void DriveFolder::writeMediumText(const std::string& text) const {
    updateTextFile(file(format::kMediumStateFile), text);
}

void DriveFolder::removeMedium(const std::optional<fs::path>& prefix) const {
    const fs::path state = file(format::kMediumStateFile);
    const fs::path image = imageFile();
    // With a prefix, the image moves to prefix.img and the state to prefix.state. When the drive
    // has no image file, a cleared MediumImage is made at prefix.img instead. Without a prefix,
    // both files are deleted.
    if (prefix) {
        if (fs::exists(image))
            fs::rename(image, prefix->string() + ".img");
        else
            MediumImage(prefix->string() + ".img").clear();
        fs::rename(state, prefix->string() + ".state");
        return;
    }
    fs::remove(state);
    fs::remove(image);
}

MediumState DriveFolder::createMedium(const MediumSource& source) const {
    switch (source.type) {
    case MediumSource::Type::Blank: {
        const MediumState state =
            MediumState::blank(source.kind, source.formatted, source.capacity);
        createMedium(state, std::nullopt);
        return state;
    }
    case MediumSource::Type::Image: {
        // The image is imported first and deleted again if it exceeds the kind's default capacity.
        // Pressed kinds take any size.
        const std::uint32_t sectors = MediumImage::importFile(source.path, imageFile());
        const MediumState state = MediumState::closedDisc(source.kind, sectors);
        if (!isPressed(source.kind) && sectors > defaultCapacity(source.kind)) {
            fs::remove(imageFile());
            throw std::runtime_error(source.path.string() + " does not fit on a " +
                                     std::string(kindName(source.kind)) + " disc");
        }
        writeMediumText(state.serialize());
        return state;
    }
    case MediumSource::Type::Saved: {
        const fs::path stateFile = source.path.string() + ".state";
        std::string error;
        // The saved state is parsed before any file moves, so a damaged state file throws with the
        // drive's current files untouched.
        const auto state = MediumState::parse(readTextFile(stateFile), &error);
        if (!state)
            throw std::runtime_error(stateFile.string() + ": " + error);
        fs::remove(imageFile());
        fs::rename(source.path.string() + ".img", imageFile());
        fs::rename(stateFile, file(format::kMediumStateFile));
        return *state;
    }
    }
    // Reached only for a type value outside the enum's named cases.
    throw std::logic_error("unknown medium source");
}

void DriveFolder::createMedium(const MediumState& state,
                               const std::optional<fs::path>& imageFile) const {
    // Without an image file, the old image is deleted and a MediumImage is constructed on the path
    // and dropped at once.
    if (imageFile) {
        MediumImage::importFile(*imageFile, this->imageFile());
    } else {
        fs::remove(this->imageFile());
        MediumImage created(this->imageFile());
    }
    writeMediumText(state.serialize());
}

} // namespace emu
