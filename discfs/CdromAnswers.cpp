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
        return DiscError{DiscErrorKind::ReadFailed,
                         "unknown drive status " + std::to_string(status)};
    }
}

std::optional<std::uint32_t> lastSessionStartFrom(const cdrom_multisession& answer) {
    if (!answer.xa_flag)
        return 0;
    int lba = 0;
    if (answer.addr_format == CDROM_LBA) {
        lba = answer.addr.lba;
    } else if (answer.addr_format == CDROM_MSF) {
        const cdrom_msf0& msf = answer.addr.msf;
        if (msf.second >= 60 || msf.frame >= kFramesPerSecond)
            return std::nullopt;
        lba = (msf.minute * 60 + msf.second) * kFramesPerSecond + msf.frame - kLeadInFrames;
    } else {
        return std::nullopt;
    }
    if (lba < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(lba);
}

} // namespace discfs
