/*
 * Reads and writes the text files of one emulated drive's folder (config, drive state, medium
 * state) and moves its medium image in and out. Writes go through a temporary file renamed over
 * the target, so a reader sees the old or the new text whole. lock() gives an exclusive flock on
 * the folder's lock file, which EmulatedDrive holds around each of its read-modify-write
 * sequences.
 */
#include "DriveFolder.h"

#include "engine/emulator/MediumFormat.h"
#include "engine/emulator/MediumImage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace emu {

namespace fs = std::filesystem;

std::string readTextFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing file reads as empty text; a file that exists but cannot be opened throws.
    if (!in) {
        if (!fs::exists(file))
            return {};
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void replaceTextFile(const fs::path& file, const std::string& text) {
    // The process id in the temporary name keeps two processes from writing one temporary, and
    // O_NOFOLLOW refuses a symlink at that name.
    const fs::path temporary = file.string() + ".new-" + std::to_string(::getpid());
    base::UniqueFd fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd)
        throw std::system_error(errno, std::generic_category(), "create " + temporary.string());
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
        // An interrupted write is retried, and a short write continues from where it stopped.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::system_error(errno, std::generic_category(), "write " + temporary.string());
        done += static_cast<std::size_t>(n);
    }
    // The descriptor is closed before the rename, so the whole text has been written when it
    // appears under the real name.
    fd.reset();
    fs::rename(temporary, file);
}

DriveFolder::DriveFolder(fs::path folder) : folder_(std::move(folder)) {}

fs::path DriveFolder::imageFile() const {
    return file(format::kMediumImageFile);
}

bool DriveFolder::isDrive() const {
    return fs::is_regular_file(file(format::kDriveConfigFile));
}

DriveFolder::Lock DriveFolder::lock() const {
    const fs::path lockFile = file(format::kLockFile);
    base::UniqueFd fd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd)
        throw std::system_error(errno, std::generic_category(), "open " + lockFile.string());
    // Blocks until the exclusive flock is held, retrying when a signal interrupts; the lock lasts
    // while the returned Lock keeps the descriptor open.
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "lock " + lockFile.string());
    }
    return Lock(std::move(fd));
}

DriveConfig DriveFolder::readConfig() const {
    const fs::path configFile = file(format::kDriveConfigFile);
    std::string error;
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
    replaceTextFile(file(format::kDriveStateFile), text);
}

std::string DriveFolder::readMediumText() const {
    return readTextFile(file(format::kMediumStateFile));
}

void DriveFolder::writeMediumText(const std::string& text) const {
    replaceTextFile(file(format::kMediumStateFile), text);
}

void DriveFolder::removeMedium(const std::optional<fs::path>& prefix) const {
    const fs::path state = file(format::kMediumStateFile);
    const fs::path image = imageFile();
    // Keeping the medium moves image and state to `prefix`.img and `prefix`.state, the pair a
    // Saved source moves back; with no image file, MediumImage::clear makes one at `prefix`.img so
    // the pair is complete.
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
        // The image is imported before the size check, so a file too large is removed again and
        // state is written only for one that fits; pressed kinds skip the check.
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
        // The saved state is parsed before anything moves, so a bad state file leaves the current
        // medium untouched.
        const auto state = MediumState::parse(readTextFile(stateFile), &error);
        if (!state)
            throw std::runtime_error(stateFile.string() + ": " + error);
        fs::remove(imageFile());
        fs::rename(source.path.string() + ".img", imageFile());
        fs::rename(stateFile, file(format::kMediumStateFile));
        return *state;
    }
    }
    // Reached only for a Type value outside the named cases.
    throw std::logic_error("unknown medium source");
}

void DriveFolder::createMedium(const MediumState& state,
                               const std::optional<fs::path>& imageFile) const {
    if (imageFile) {
        MediumImage::importFile(*imageFile, this->imageFile());
    } else {
        // A blank medium replaces any earlier image with a new MediumImage at the same path before
        // its state is written.
        fs::remove(this->imageFile());
        MediumImage created(this->imageFile());
    }
    writeMediumText(state.serialize());
}

} // namespace emu
