/*
 * Turns Linux CD-ROM ioctl answers and raw READ TOC replies into a drive error or the first sector
 * of the last session, and builds the 10-byte command blocks that are sent through SG_IO. Each
 * function looks only at its argument, or returns a new array.
 */
#include "CdromAnswers.h"

namespace discfs {

namespace {

constexpr int kFramesPerSecond = 75;
constexpr int kLeadInFrames = 150; // MSF 00:02:00 is sector 0

} // namespace

std::optional<DiscError> driveStatusError(int status) {
    switch (status) {
    case CDS_NO_INFO:
    case CDS_DISC_OK:
        return std::nullopt;
    case CDS_NO_DISC:
        return DiscError{DiscErrorKind::NoDisc, {}};
    case CDS_TRAY_OPEN:
        return DiscError{DiscErrorKind::NoDisc, "the tray is open"};
    case CDS_DRIVE_NOT_READY:
        return DiscError{DiscErrorKind::NoDisc, "the drive is not ready"};
    default:
        // Any status not listed is treated as a read failure and carries its number in the text.
        return DiscError{DiscErrorKind::ReadFailed,
                         "unknown drive status " + std::to_string(status)};
    }
}

std::optional<std::uint32_t> lastSessionStartFrom(const cdrom_multisession& answer) {
    // Without xa_flag the disc is treated as a single session starting at sector 0.
    if (!answer.xa_flag)
        return 0;
    int lba = 0;
    if (answer.addr_format == CDROM_LBA) {
        lba = answer.addr.lba;
    } else if (answer.addr_format == CDROM_MSF) {
        const cdrom_msf0& msf = answer.addr.msf;
        // A second of 60 or more, or a frame of 75 or more, is impossible. Example: 00:02:00 gives
        // (0*60+2)*75+0-150 = 0, and 01:00:10 gives (60+0)*75+10-150 = 4360.
        if (msf.second >= 60 || msf.frame >= kFramesPerSecond)
            return std::nullopt;
        lba = (msf.minute * 60 + msf.second) * kFramesPerSecond + msf.frame - kLeadInFrames;
    } else {
        return std::nullopt;
    }
    // MSF addresses before 00:02:00 produce a negative number and are rejected.
    if (lba < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(lba);
}

std::array<std::uint8_t, 10> readSessionInfoCommand() {
    // Byte 8 carries the allocation length, so the drive returns at most kSessionInfoLength bytes.
    return {0x43, 0x00, 0x01, 0, 0, 0, 0, 0, kSessionInfoLength, 0};
}

std::optional<std::uint32_t> lastSessionStartFromToc(std::span<const std::uint8_t> answer) {
    if (answer.size() < kSessionInfoLength)
        return std::nullopt;
    // Bytes 0 and 1 count the bytes after them: one track descriptor at least.
    const unsigned length = unsigned{answer[0]} << 8 | answer[1];
    // length counts only the bytes after the two length bytes, so length+2 is the whole answer; it
    // must reach kSessionInfoLength to cover the header and one descriptor.
    if (length + 2 < kSessionInfoLength)
        return std::nullopt;
    // Bytes 8 to 11 hold the start address in big-endian order.
    const std::uint32_t lba = std::uint32_t{answer[8]} << 24 | std::uint32_t{answer[9]} << 16 |
                              std::uint32_t{answer[10]} << 8 | answer[11];
    if (lba > 0x7FFFFFFF) // a negative address lies in the lead-in
        return std::nullopt;
    return lba;
}

std::array<std::uint8_t, 10> read10Command(std::uint32_t lba, std::uint16_t count) {
    // Bytes 2 to 5 carry lba in big-endian order and bytes 7 to 8 carry count; for example, lba
    // 0x00010010 and count 32 give 00 01 00 10 and then 00 20.
    return {0x28,
            0x00,
            static_cast<std::uint8_t>(lba >> 24),
            static_cast<std::uint8_t>(lba >> 16),
            static_cast<std::uint8_t>(lba >> 8),
            static_cast<std::uint8_t>(lba),
            0x00,
            static_cast<std::uint8_t>(count >> 8),
            static_cast<std::uint8_t>(count),
            0x00};
}

} // namespace discfs
