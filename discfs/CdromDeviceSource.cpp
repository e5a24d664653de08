#include "CdromDeviceSource.h"

#include "discfs/CdromAnswers.h"
#include "discfs/PositionalRead.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace discfs {

namespace {

constexpr std::uint32_t kFirstDescriptor = 16;

} // namespace

DiscResult<std::unique_ptr<CdromDeviceSource>>
CdromDeviceSource::open(const std::filesystem::path& device) {
    // O_NONBLOCK: an empty drive still opens, and answers the status query.
    base::UniqueFd fd(::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        return discError(DiscErrorKind::ReadFailed, device.string() + ": " + std::strerror(errno));
    const int status = ::ioctl(fd.get(), CDROM_DRIVE_STATUS, CDSL_CURRENT);
    if (status < 0)
        return discError(DiscErrorKind::ReadFailed,
                         device.string() + ": not a CD/DVD drive: " + std::strerror(errno));
    if (const auto error = driveStatusError(status))
        return *error;

    cdrom_multisession session{};
    session.addr_format = CDROM_LBA;
    if (::ioctl(fd.get(), CDROMMULTISESSION, &session) != 0)
        return discError(DiscErrorKind::ReadFailed,
                         device.string() + ": the last session: " + std::strerror(errno));
    const auto start = lastSessionStartFrom(session);
    if (!start)
        return discError(DiscErrorKind::Damaged, device.string() + ": no last session");

    std::unique_ptr<CdromDeviceSource> source(
        new CdromDeviceSource(std::move(fd), device.string()));
    source->sessionStart_ = *start;
    std::uint64_t bytes = 0;
    if (::ioctl(source->fd_.get(), BLKGETSIZE64, &bytes) == 0 && bytes >= kSectorSize)
        source->sectorLimit_ =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes / kSectorSize, UINT32_MAX));
    // Starts the change report afresh, so that isCurrent() sees changes from now on.
    ::ioctl(source->fd_.get(), CDROM_MEDIA_CHANGED, CDSL_CURRENT);
    source->descriptor_.resize(kSectorSize);
    if (const auto read = source->read(*start + kFirstDescriptor, source->descriptor_); !read)
        return read.error();
    return source;
}

DiscResult<void> CdromDeviceSource::read(std::uint32_t lba, std::span<std::uint8_t> out) {
    const PositionalRead r = readAt(fd_.get(), out, std::uint64_t{lba} * kSectorSize);
    if (r.error != 0)
        return discError(DiscErrorKind::ReadFailed,
                         name_ + ": sector " + std::to_string(lba) + ": " + std::strerror(r.error));
    if (r.bytes < out.size())
        return discError(DiscErrorKind::ReadFailed,
                         name_ + ": sector " + std::to_string(lba) + " lies past the disc's end");
    return {};
}

bool CdromDeviceSource::isCurrent() {
    const int status = ::ioctl(fd_.get(), CDROM_DRIVE_STATUS, CDSL_CURRENT);
    if (status < 0 || driveStatusError(status))
        return false;
    // The kernel keeps one change flag for all who ask through ioctls, so a change another
    // program asked about first goes unseen here; the descriptor read again catches it.
    if (::ioctl(fd_.get(), CDROM_MEDIA_CHANGED, CDSL_CURRENT) > 0)
        return false;
    std::vector<std::uint8_t> now(kSectorSize);
    return read(sessionStart_ + kFirstDescriptor, now).ok() && now == descriptor_;
}

} // namespace discfs
