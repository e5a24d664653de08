#pragma once
// The files of one emulated drive (see MediumFormat.h): reading and atomically replacing its
// configuration, state and medium, and the lock that serialises access between processes.

#include "base/UniqueFd.h"
#include "emulator/DriveConfig.h"
#include "emulator/DriveState.h"
#include "emulator/MediumSource.h"
#include "emulator/MediumState.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace emu {

class DriveFolder {
public:
    explicit DriveFolder(std::filesystem::path folder);

    const std::filesystem::path& path() const { return folder_; }
    std::filesystem::path file(std::string_view name) const { return folder_ / name; }
    std::filesystem::path imageFile() const;

    // True when the folder holds a drive configuration.
    bool isDrive() const;

    // An exclusive lock on the drive, held for the lifetime of the returned object. The lock
    // file stays open with the DriveFolder; one thread at a time may take its lock.
    class Lock {
    public:
        explicit Lock(int fd);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int fd_;
    };
    Lock lock() const;

    // How many times the drive's files have changed: kept in the lock file so that a process
    // can tell, holding the lock, whether its copy of the state is still current. Every writer
    // raises it before it lets the lock go.
    std::uint64_t generation() const;
    void setGeneration(std::uint64_t generation) const;

    // The readers and writers below throw std::runtime_error on a damaged or unreadable file.
    DriveConfig readConfig() const;
    void writeConfig(const DriveConfig& config) const;

    // The state and the medium are written while the drive's lock is held, and read under it:
    // a text no shorter than the file's is written over it in place (see MediumFormat.h).
    std::string readStateText() const; // "" when the drive has no state file yet
    void writeStateText(const std::string& text) const;

    std::string readMediumText() const; // "" when the drive holds no disc
    void writeMediumText(const std::string& text) const;

    // Removes the disc's two files, or moves them to `prefix`.state and `prefix`.img.
    void removeMedium(const std::optional<std::filesystem::path>& prefix) const;

    // Creates the disc files from `source` and returns its state.
    MediumState createMedium(const MediumSource& source) const;

    // Creates the disc files from a given state, with sectors copied from `imageFile` or none.
    void createMedium(const MediumState& state,
                      const std::optional<std::filesystem::path>& imageFile) const;

private:
    std::filesystem::path folder_;
    mutable base::UniqueFd lockFd_;
};

// Reads a whole small text file; "" when it does not exist.
std::string readTextFile(const std::filesystem::path& file);
// Replaces a file through a temporary file and a rename, so readers never see half of it.
void replaceTextFile(const std::filesystem::path& file, const std::string& text);

} // namespace emu
