#pragma once
// The device table: the CD/DVD drives found at the last listing, each with its drive letter,
// SCSI address and entry text "%d:%d:%d,%c: %s %s %s " (address, letter, INQUIRY vendor,
// product and revision). Drives come from the shared drive-letter map, walked from C to Z.

#include "discfs/DriveLetterMap.h"
#include "engine/device/CommandExecutor.h"
#include "engine/device/CommandLog.h"
#include "engine/device/TransportFactory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dw {

struct DeviceEntry {
    char letter = '?';
    DeviceAddress address{0, 0, 0};
    std::string text; // "" when the drive did not identify itself as a CD/DVD device
    discfs::MappedDrive drive;
};

class DeviceTable {
public:
    static constexpr std::size_t kCapacity = 26;

    // Lists the drives of `map` afresh: every drive that opens gets an entry (those without an
    // address after the others, numbered on from the highest host adapter). Returns the number
    // of drives opened. Writes the listing lines into `log` when it is open.
    std::size_t list(const discfs::DriveLetterMap& map, TransportFactory& transports,
                     base::Clock& clock, CommandLog& log);
    void clear() { entries_.clear(); }

    std::size_t count() const { return entries_.size(); }
    const DeviceEntry* entry(std::size_t index) const;
    std::optional<std::size_t> indexOfLetter(char letter) const;

    // The entry text for an address, a letter and the INQUIRY data (bytes 8 to 47 already made
    // printable).
    static std::string entryText(DeviceAddress address, char letter,
                                 std::span<const std::uint8_t> inquiry);

private:
    std::vector<DeviceEntry> entries_;
};

} // namespace dw
