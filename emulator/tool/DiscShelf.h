#pragma once
// The shelf of the emulator's folder: the discs taken out of its drives, kept whole (the
// disc's state with all its sessions, and its sectors), so that a written disc is never lost
// when another one goes into the drive. Each disc is a folder "shelf/NAME" holding the two
// medium files of a drive (MediumFormat.h); NAME is the disc's label and the time it was
// taken out (ShelfName.h).

#include "emulator/EmulatedDrive.h"
#include "emulator/MediumState.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace emu {

class DiscShelf {
public:
    explicit DiscShelf(std::filesystem::path emulatorFolder);

    const std::filesystem::path& folder() const { return folder_; }

    struct Disc {
        std::string name;
        MediumState medium;
    };
    // The discs on the shelf in the order of their names; a damaged one is left out.
    std::vector<Disc> discs() const;

    // Takes the disc out of `drive`; a disc that holds data goes onto the shelf, whose name
    // is returned, a blank one is dropped. Nothing when the drive was empty or the disc blank.
    std::optional<std::string> takeOut(EmulatedDrive& drive);

    // The state of the disc `name`; throws std::runtime_error when there is none.
    MediumState medium(const std::string& name) const;

    // Puts the disc `name` into `drive` (which must be empty or its disc taken out first);
    // it leaves the shelf.
    void load(const std::string& name, EmulatedDrive& drive);

    // Writes the disc's sectors from sector 0 to the end of what was written as an image
    // file, zeros where nothing was written; returns its size in sectors.
    std::uint32_t save(const std::string& name, const std::filesystem::path& file) const;

    void discard(const std::string& name);

private:
    // The folder of the disc `name`, checked to be on the shelf.
    std::filesystem::path discFolder(const std::string& name) const;

    std::filesystem::path folder_;
};

} // namespace emu
