#pragma once
// What the kernel's CD-ROM ioctls answer, turned into what the reader needs: whether the
// drive holds a disc (CDROM_DRIVE_STATUS) and where its last session begins
// (CDROMMULTISESSION).

#include "discfs/DiscError.h"

#include <linux/cdrom.h>

#include <cstdint>
#include <optional>

namespace discfs {

// Nothing when a drive in `status` may hold a readable disc (CDS_NO_INFO: the drive cannot
// tell, so reading is tried); else why it does not.
std::optional<DiscError> driveStatusError(int status);

// The first sector of the last session: the address given when the kernel marks the disc
// multi-session (xa_flag), else 0. Nothing for an address no disc can have.
std::optional<std::uint32_t> lastSessionStartFrom(const cdrom_multisession& answer);

} // namespace discfs
