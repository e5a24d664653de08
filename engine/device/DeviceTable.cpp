/*
 * Walks drive letters C to Z through the drive-letter map, opens a transport for each mapped drive
 * and sends it an INQUIRY to build its entry text, writing one command-log line per letter. Drives
 * with a SCSI address are kept first in letter order, and the rest are appended and renumbered.
 * The finished table answers lookups by index or by letter until the next listing.
 */
#include "DeviceTable.h"

#include "engine/device/SpcCommands.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace dw {

namespace {

constexpr int kDriveTypeCdRom = 5;
constexpr int kDriveTypeOther = 1; // a letter the map does not name: no such drive
constexpr std::uint8_t kListingInquiryLength = 64;

// Copies `width` bytes from `at`, so the span must be at least at+width long; the INQUIRY data
// here is 64 bytes and is read up to byte 35.
std::string field(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + width));
}

} // namespace

std::string DeviceTable::entryText(DeviceAddress address, char letter,
                                   std::span<const std::uint8_t> inquiry) {
    // The longest text, "255:255:255,Z: " plus 8+16+4 field characters and blanks, is under 50
    // bytes, so 128 leaves room.
    char text[128];
    std::snprintf(text, sizeof text, "%d:%d:%d,%c: %s %s %s ", address.hostAdapter, address.target,
                  address.lun, letter, field(inquiry, 8, 8).c_str(), field(inquiry, 16, 16).c_str(),
                  field(inquiry, 32, 4).c_str());
    return text;
}

std::size_t DeviceTable::list(const discfs::DriveLetterMap& map, TransportFactory& transports,
                              base::Clock& clock, CommandLog& log) {
    // The table starts empty, so earlier entries are gone even if no drive opens now.
    entries_.clear();
    std::vector<DeviceEntry> addressed;
    std::vector<DeviceEntry> unaddressed; // in the order they would fill the table from its end
    char line[64];
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const discfs::MappedDrive* drive = map.find(letter);
        if (!drive) {
            std::snprintf(line, sizeof line, "%c: ( %d ", letter, kDriveTypeOther);
            log.write(std::string(line) + ")\n");
            continue;
        }
        std::unique_ptr<Transport> transport = transports.open(*drive, clock);
        // A drive that cannot be opened gets only a closing parenthesis in the log and no entry,
        // so it is not counted in the result.
        if (!transport) {
            log.write(")\n");
            continue;
        }
        DeviceEntry entry;
        entry.letter = letter;
        entry.drive = *drive;
        if (drive->address)
            entry.address = {static_cast<std::uint8_t>(drive->address->host),
                             static_cast<std::uint8_t>(drive->address->target),
                             static_cast<std::uint8_t>(drive->address->lun)};
        std::array<std::uint8_t, kListingInquiryLength> data{};
        const ScsiCommand inquiry = spc::inquiry(kListingInquiryLength);
        const TransportResult result =
            transport->execute(inquiry.cdb, inquiry.direction, data, inquiry.timeout);
        // Text is made only when INQUIRY succeeded and the peripheral device type (low five bits
        // of byte 0) is 5; otherwise the drive still gets an entry, with empty text.
        if (std::holds_alternative<TransportOk>(result) && (data[0] & 0x1F) == 5) {
            // Bytes 8 to 47 span the vendor, product and revision fields; control bytes and those
            // above 7Fh become blanks.
            for (std::size_t i = 8; i < 48; ++i)
                if (data[i] < 0x20 || data[i] > 0x7F)
                    data[i] = ' ';
            entry.text = entryText(entry.address, letter, data);
        }
        std::snprintf(line, sizeof line, "%c: %d - ( ", letter, kDriveTypeCdRom);
        log.write(std::string(line) + entry.text + ")\n");
        (drive->address ? addressed : unaddressed).push_back(std::move(entry));
    }

    // Drives without an address follow the others, numbered on from the highest host adapter.
    std::uint8_t highest = 0;
    for (const DeviceEntry& e : addressed)
        highest = std::max(highest, e.address.hostAdapter);
    entries_ = std::move(addressed);
    // Example: addressed drives on host adapters 0 and 2 leave highest at 2, so two unaddressed
    // drives become 3:0:0 and 4:0:0, and everything before the first colon in their text is
    // replaced by the new number.
    for (DeviceEntry& e : unaddressed) {
        e.address = {static_cast<std::uint8_t>(++highest), 0, 0};
        if (!e.text.empty())
            e.text = std::to_string(e.address.hostAdapter) + e.text.substr(e.text.find(':'));
        entries_.push_back(std::move(e));
    }
    // Letters C to Z give at most 24 entries, within the capacity of 26.
    if (entries_.size() > kCapacity)
        entries_.resize(kCapacity);
    return entries_.size();
}

// The pointer stays valid only until the next list() or clear().
const DeviceEntry* DeviceTable::entry(std::size_t index) const {
    return index < entries_.size() ? &entries_[index] : nullptr;
}

std::optional<std::size_t> DeviceTable::indexOfLetter(char letter) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].letter == letter)
            return i;
    return std::nullopt;
}

} // namespace dw
