#pragma once
// The CD/DVD drives of the machine as the kernel lists them: every /sys/class/block/srN whose
// SCSI device type is 5, with its INQUIRY strings and its SCSI address (host:channel:target:lun).

#include "discfs/SystemRoots.h"

#include <optional>
#include <string>
#include <vector>

namespace discfs {

struct ScsiHostAddress {
    unsigned host = 0;
    unsigned channel = 0;
    unsigned target = 0;
    unsigned lun = 0;

    std::string text() const; // "H:C:T:L"
    static std::optional<ScsiHostAddress> parse(const std::string& text);

    friend bool operator==(const ScsiHostAddress&, const ScsiHostAddress&) = default;
};

struct SysfsDrive {
    unsigned number = 0;          // N of srN
    std::filesystem::path device; // the device node, /dev/srN
    std::string vendor;           // trimmed
    std::string model;            // trimmed
    std::string revision;         // trimmed
    std::optional<ScsiHostAddress> address;
};

// The drives in the order of N.
std::vector<SysfsDrive> findSysfsDrives(const SystemRoots& roots);

} // namespace discfs
