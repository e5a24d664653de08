#include "DiscShelf.h"

#include "ShelfName.h"

#include "base/UniqueFd.h"
#include "discfs/EmulatedMediumSource.h"
#include "discfs/ImageFileSource.h"
#include "discfs/IsoVolume.h"
#include "emulator/DriveFolder.h"
#include "emulator/MediumFormat.h"
#include "emulator/MediumImage.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace emu {

namespace fs = std::filesystem;

namespace {

constexpr int kMostRepeats = 1000;
constexpr std::uint32_t kSectorsPerCopy = 512; // 1 MiB

// A disc's files in its shelf folder, named as in a drive folder.
fs::path mediumPrefix(const fs::path& discFolder) {
    return discFolder / fs::path(format::kMediumStateFile).stem();
}

MediumState readMedium(const fs::path& discFolder) {
    const fs::path file = discFolder / format::kMediumStateFile;
    std::string error;
    const auto medium = MediumState::parse(readTextFile(file), &error);
    if (!medium)
        throw std::runtime_error(file.string() + ": " + error);
    return *medium;
}

// Whether anything was ever written on the disc (a blank disc may simply go).
bool holdsData(const MediumState& medium, const fs::path& image) {
    if (medium.needsFormat())
        return false;
    if (medium.isRandomAccess()) {
        std::error_code ec;
        const auto size = fs::file_size(image, ec);
        return !ec && size > 0;
    }
    return std::any_of(medium.tracks.begin(), medium.tracks.end(),
                       [](const Track& t) { return t.recorded > 0; });
}

// One past the last sector written: what a drive can read back of the disc.
std::uint32_t writtenEnd(const MediumState& medium, const fs::path& image) {
    if (medium.isRandomAccess())
        return MediumImage(image).contentEnd();
    std::uint32_t end = 0;
    for (const Track& t : medium.tracks)
        end = std::max(end, t.start + t.recorded);
    return end;
}

// The volume label of the disc's last session, as the programs read it; "" when it has none.
std::string volumeLabel(const MediumState& medium, const fs::path& image) {
    const auto start = discfs::lastSessionStartOf(medium);
    if (!start)
        return {};
    auto source = discfs::ImageFileSource::open(image, *start);
    if (!source)
        return {};
    const auto volume = discfs::IsoVolume::open(std::move(*source));
    return volume ? (*volume)->label() : std::string();
}

std::runtime_error noSuchDisc(const std::string& name) {
    return std::runtime_error("no disc named \"" + name +
                              "\" on the shelf (discwright-emulator discs lists them)");
}

bool allZero(const std::vector<std::uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

void writeAll(int fd, const std::vector<std::uint8_t>& bytes, off_t at, const fs::path& file) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::system_error(errno ? errno : EIO, std::generic_category(),
                                    "cannot write the image file " + file.string());
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

DiscShelf::DiscShelf(fs::path emulatorFolder) : folder_(std::move(emulatorFolder) / "shelf") {}

std::vector<DiscShelf::Disc> DiscShelf::discs() const {
    std::vector<Disc> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!isShelfName(name) || !entry.is_directory() || entry.is_symlink())
            continue;
        try {
            out.push_back({name, readMedium(entry.path())});
        } catch (const std::exception&) {
            // A damaged disc is left out, not the others.
        }
    }
    std::sort(out.begin(), out.end(), [](const Disc& a, const Disc& b) { return a.name < b.name; });
    return out;
}

std::optional<std::string> DiscShelf::takeOut(EmulatedDrive& drive) {
    if (!drive.snapshot().medium)
        return std::nullopt;
    fs::create_directories(folder_);
    ::chmod(folder_.c_str(), 0700);
    // The disc moves out of the drive under the drive's lock into a folder of its own; the
    // folder then takes the disc's name in one rename, so the shelf never holds half a disc.
    static std::atomic<int> taken{0};
    const fs::path incoming =
        folder_ / (".taking-out-" + std::to_string(::getpid()) + "-" + std::to_string(++taken));
    fs::remove_all(incoming);
    fs::create_directory(incoming);
    ::chmod(incoming.c_str(), 0700);
    const fs::path prefix = mediumPrefix(incoming);
    if (!drive.remove(prefix)) {
        fs::remove_all(incoming);
        return std::nullopt;
    }
    const fs::path image = incoming / format::kMediumImageFile;
    std::string label;
    try {
        const MediumState medium = readMedium(incoming);
        if (!holdsData(medium, image)) {
            fs::remove_all(incoming);
            return std::nullopt;
        }
        label = volumeLabel(medium, image);
    } catch (const std::exception&) {
        // A disc whose state cannot be read is kept all the same, without a label.
    }
    const std::time_t now = std::time(nullptr);
    for (int repeat = 1; repeat <= kMostRepeats; ++repeat) {
        const std::string name = shelfName(label, now, repeat);
        if (::renameat2(AT_FDCWD, incoming.c_str(), AT_FDCWD, (folder_ / name).c_str(),
                        RENAME_NOREPLACE) == 0)
            return name;
        if (errno != EEXIST && errno != ENOTEMPTY)
            throw std::system_error(errno, std::generic_category(),
                                    "the disc taken out is kept in " + incoming.string() +
                                        "; it cannot be named " + name);
    }
    throw std::runtime_error("the disc taken out is kept in " + incoming.string() +
                             "; the shelf has too many discs named " + shelfName(label, now));
}

fs::path DiscShelf::discFolder(const std::string& name) const {
    if (!isShelfName(name))
        throw noSuchDisc(name);
    const fs::path folder = folder_ / name;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec)) ||
        !fs::is_regular_file(fs::symlink_status(folder / format::kMediumStateFile, ec)))
        throw noSuchDisc(name);
    return folder;
}

MediumState DiscShelf::medium(const std::string& name) const {
    return readMedium(discFolder(name));
}

void DiscShelf::load(const std::string& name, EmulatedDrive& drive) {
    const fs::path folder = discFolder(name);
    readMedium(folder); // a damaged disc stays on the shelf
    drive.insert(MediumSource::saved(mediumPrefix(folder)));
    std::error_code ignored; // the disc is in the drive; an empty folder left is harmless
    fs::remove(folder, ignored);
}

std::uint32_t DiscShelf::save(const std::string& name, const fs::path& file) const {
    const fs::path folder = discFolder(name);
    const fs::path image = folder / format::kMediumImageFile;
    if (!fs::is_regular_file(fs::symlink_status(image)))
        throw noSuchDisc(name);
    const std::uint32_t end = writtenEnd(readMedium(folder), image);
    const MediumImage sectors(image);

    // Written beside the target and renamed over it, so a failed save leaves no half image.
    const fs::path temporary = file.string() + ".part-" + std::to_string(::getpid());
    base::UniqueFd fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!fd)
        throw std::runtime_error("cannot write the image file " + file.string() + ": " +
                                 std::strerror(errno));
    try {
        std::vector<std::uint8_t> chunk;
        for (std::uint32_t lba = 0; lba < end; lba += kSectorsPerCopy) {
            const std::uint32_t count = std::min(kSectorsPerCopy, end - lba);
            chunk.assign(std::size_t{count} * format::kSectorSize, 0);
            sectors.read(lba, chunk);
            if (!allZero(chunk)) // zeros stay a hole, as on the shelf
                writeAll(fd.get(), chunk, off_t(lba) * off_t(format::kSectorSize), file);
        }
        if (::ftruncate(fd.get(), off_t(end) * off_t(format::kSectorSize)) != 0 ||
            ::fsync(fd.get()) != 0)
            throw std::runtime_error("cannot write the image file " + file.string() + ": " +
                                     std::strerror(errno));
        fd.reset();
        if (::rename(temporary.c_str(), file.c_str()) != 0)
            throw std::runtime_error("cannot write the image file " + file.string() + ": " +
                                     std::strerror(errno));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    return end;
}

void DiscShelf::discard(const std::string& name) {
    fs::remove_all(discFolder(name));
}

} // namespace emu
