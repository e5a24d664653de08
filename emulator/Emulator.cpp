/*
 * Finds and creates drive folders under one emulator folder. drives() scans its sub-folders for
 * valid drives, addDrive() validates a configuration and creates a drive folder for it, and open()
 * looks a letter up through drives() and builds an EmulatedDrive on the match. Nothing is cached:
 * each call reads the folder again.
 */
#include "Emulator.h"

#include "emulator/DriveFolder.h"
#include "emulator/DriveModel.h"
#include "emulator/MediumFormat.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace emu {

namespace fs = std::filesystem;

Emulator::Emulator(fs::path folder) : folder_(std::move(folder)) {}

std::optional<fs::path> Emulator::folderFromEnvironment() {
    const char* value = std::getenv(kEmulatorEnvironmentVariable);
    // An empty value counts as unset.
    if (!value || !*value)
        return std::nullopt;
    return fs::path(value);
}

std::optional<fs::path> Emulator::userFolder() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute value (leading '/') is used; otherwise the path falls back to HOME, which
    // must also be absolute.
    if (data && *data == '/')
        return fs::path(data) / "discwright" / "emulator";
    const char* home = std::getenv("HOME");
    if (!home || *home != '/')
        return std::nullopt;
    return fs::path(home) / ".local" / "share" / "discwright" / "emulator";
}

std::vector<Emulator::DriveEntry> Emulator::drives() const {
    std::vector<DriveEntry> out;
    std::error_code ec;
    // The error_code form turns a missing or unreadable folder into an empty list instead of a
    // throw.
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const DriveFolder drive(entry.path());
        if (!entry.is_directory() || !drive.isDrive())
            continue;
        try {
            out.push_back({entry.path(), drive.readConfig()});
        } catch (const std::exception&) {
            // A damaged configuration leaves that drive out, not the others.
        }
    }
    // Sorted by path, so "drive-C" comes before "drive-D".
    std::sort(out.begin(), out.end(),
              [](const DriveEntry& a, const DriveEntry& b) { return a.folder < b.folder; });
    return out;
}

Emulator::DriveEntry Emulator::addDrive(const DriveConfig& config) {
    if (!DriveConfig::isDriveLetter(config.letter))
        throw std::runtime_error("a drive letter is C to Z");
    if (!DriveModel::byName(config.model))
        throw std::runtime_error("unknown drive model " + config.model);
    // The taken-letter check only sees drives whose configuration reads; a damaged drive's letter
    // is not found here.
    for (const DriveEntry& d : drives())
        if (d.config.letter == config.letter)
            throw std::runtime_error(std::string("drive letter ") + config.letter + " is taken");
    fs::create_directories(folder_);
    ::chmod(folder_.c_str(), 0700);
    const fs::path drivePath = folder_ / (std::string(format::kDriveFolderPrefix) + config.letter);
    // create_directory returns false when the path already exists, which is refused even when it
    // holds no drive.
    if (!fs::create_directory(drivePath))
        throw std::runtime_error(drivePath.string() + " exists already");
    ::chmod(drivePath.c_str(), 0700);
    DriveFolder(drivePath).writeConfig(config);
    return {drivePath, config};
}

std::unique_ptr<EmulatedDrive> Emulator::open(char letter) const {
    for (const DriveEntry& d : drives())
        if (d.config.letter == letter)
            return std::make_unique<EmulatedDrive>(d.folder);
    return nullptr;
}

} // namespace emu
