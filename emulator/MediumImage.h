#pragma once
// The sparse image file of an emulated disc: sector n at byte n x 2048, holes for sectors
// never written. Sectors of zeros written past the end are not stored, so formatting and
// overwriting a whole disc with zeros costs no space.

#include "base/UniqueFd.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

namespace emu {

class MediumImage {
public:
    // Opens the image, creating an empty one (mode 0600) when it does not exist.
    // Throws std::system_error when it cannot.
    explicit MediumImage(const std::filesystem::path& file);

    // Fills `out` (whole sectors) from sector `lba` on; holes and sectors past the end read
    // as zeros.
    void read(std::uint32_t lba, std::span<std::uint8_t> out) const;

    // Writes whole sectors from sector `lba` on.
    void write(std::uint32_t lba, std::span<const std::uint8_t> data);

    // Sectors up to the end of the file (its length rounded up to whole sectors).
    std::uint32_t contentEnd() const;

    // Drops every sector.
    void clear();

    // True when a write or clear happened since the last call.
    bool takeModified() { return std::exchange(modified_, false); }

    // Copies `from` into a new image at `to`, leaving holes for blocks of zeros; returns its
    // size in sectors (rounded up).
    static std::uint32_t importFile(const std::filesystem::path& from,
                                    const std::filesystem::path& to);

private:
    base::UniqueFd fd_;
    off_t size_ = 0; // the file's length; this object is its only writer while it lives
    bool modified_ = false;
};

} // namespace emu
