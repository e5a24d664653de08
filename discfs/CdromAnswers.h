#pragma once
// What the kernel's CD-ROM ioctls answer, turned into what the reader needs: whether the
// drive holds a disc (CDROM_DRIVE_STATUS) and where its last session begins
// (CDROMMULTISESSION); and the two commands the reader sends the drive itself when the
// kernel's view of the disc may be out of date, with the answer of the first.

#include "discfs/DiscError.h"

#include <linux/cdrom.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace discfs {

// Nothing when a drive in `status` may hold a readable disc (CDS_NO_INFO: the drive cannot
// tell, so reading is tried); else why it does not.
std::optional<DiscError> driveStatusError(int status);

// The first sector of the last session: the address given when the kernel marks the disc
// multi-session (xa_flag), else 0. Nothing for an address no disc can have.
std::optional<std::uint32_t> lastSessionStartFrom(const cdrom_multisession& answer);

// READ TOC/PMA/ATIP in its multi-session form (format 1, addresses as sector numbers).
inline constexpr std::uint16_t kSessionInfoLength = 12;
std::array<std::uint8_t, 10> readSessionInfoCommand();

// The first sector of the last complete session in a READ TOC format 1 answer; nothing for
// a short answer or an address no disc can have.
std::optional<std::uint32_t> lastSessionStartFromToc(std::span<const std::uint8_t> answer);

// READ(10) of `count` sectors from sector `lba`.
std::array<std::uint8_t, 10> read10Command(std::uint32_t lba, std::uint16_t count);

} // namespace discfs
