#pragma once
// The disc in an emulated drive, read straight from the drive's folder (the format of
// emulator/MediumFormat.h), so that a disc another process wrote can be read here.
// Every read holds the drive's lock shared, and first checks through the lock file's change
// counter that the disc is still the one this source was opened on.

#include "base/UniqueFd.h"
#include "discfs/SectorSource.h"
#include "emulator/MediumState.h"

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace discfs {

class EmulatedMediumSource final : public SectorSource {
public:
    // The disc in the drive kept in `driveFolder`: NoDisc for an empty drive or an open tray,
    // NotReadable for a blank disc.
    static DiscResult<std::unique_ptr<EmulatedMediumSource>>
    open(const std::filesystem::path& driveFolder);

    DiscResult<void> read(std::uint32_t lba, std::span<std::uint8_t> out) override;
    std::uint32_t lastSessionStart() const override { return sessionStart_; }
    std::optional<std::uint32_t> sectorLimit() const override { return sectorLimit_; }
    bool isCurrent() override;

private:
    // What identifies the disc in the drive: its recorded state and its image file.
    struct Identity {
        std::string mediumText;
        dev_t device = 0;
        ino_t inode = 0;
        friend bool operator==(const Identity&, const Identity&) = default;
    };

    EmulatedMediumSource() = default;
    // With the lock held: the drive's disc as it is now, or why none can be read.
    static DiscResult<Identity> currentIdentity(const std::filesystem::path& folder);
    // With the lock held: true when the drive still holds the disc this source was opened on.
    bool stillCurrent();

    std::filesystem::path folder_;
    base::UniqueFd lockFd_;
    base::UniqueFd imageFd_;
    std::uint64_t generation_ = 0;
    Identity identity_;
    emu::MediumState medium_;
    std::uint32_t sessionStart_ = 0;
    std::uint32_t sectorLimit_ = 0;
};

// Where the last session holding data begins on `medium`; nothing when no session holds data.
std::optional<std::uint32_t> lastSessionStartOf(const emu::MediumState& medium);

} // namespace discfs
