/*
 * Opens a CD/DVD block device, checks that a disc is present, finds the first sector of the last
 * session and keeps a copy of that session's first volume descriptor. When reading from the drive
 * is requested, it first asks the drive for the session with READ TOC through SG_IO. If the drive
 * answers, every later read goes through READ(10) commands. Otherwise the kernel's
 * CDROMMULTISESSION answer and plain positional reads are used, after the cached pages are
 * dropped. read() dispatches on fromDrive_, and isCurrent() checks the drive status, the
 * media-changed flag and a new copy of the descriptor.
 */
#include "CdromDeviceSource.h"

#include "discfs/CdromAnswers.h"
#include "discfs/PositionalRead.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

namespace discfs {

namespace {

// The volume descriptors of a session start at its sector 16; that sector is read at open and
// again by isCurrent.
constexpr std::uint32_t kFirstDescriptor = 16;
// Each READ(10) covers at most 32 sectors, so a large read becomes several commands.
constexpr std::size_t kSectorsPerRead = 32;
constexpr unsigned kCommandTimeoutMs = 30'000;

// Sends one command that reads into `out` from the drive: the bytes it gave, nothing when the
// kernel refused the command or the drive answered with an error.
std::optional<std::size_t> sgRead(int fd, std::span<const std::uint8_t> command,
                                  std::span<std::uint8_t> out) {
    std::array<std::uint8_t, 32> sense{};
    sg_io_hdr_t h{};
    h.interface_id = 'S';
    h.cmd_len = static_cast<unsigned char>(command.size());
    h.cmdp = const_cast<std::uint8_t*>(command.data());
    h.dxfer_direction = SG_DXFER_FROM_DEV;
    h.dxferp = out.data();
    h.dxfer_len = static_cast<unsigned>(out.size());
    h.sbp = sense.data();
    h.mx_sb_len = static_cast<unsigned char>(sense.size());
    h.timeout = kCommandTimeoutMs;
    // A result counts only when the ioctl succeeds, SG reports no error and the residual count
    // lies between 0 and out.size(). The return is the number of bytes actually moved; for
    // example, asking for 12 with a resid of 2 gives 10.
    if (::ioctl(fd, SG_IO, &h) != 0 || (h.info & SG_INFO_OK_MASK) != SG_INFO_OK || h.resid < 0 ||
        static_cast<std::size_t>(h.resid) > out.size())
        return std::nullopt;
    return out.size() - static_cast<std::size_t>(h.resid);
}

} // namespace

DiscResult<std::unique_ptr<CdromDeviceSource>>
CdromDeviceSource::open(const std::filesystem::path& device, DeviceReading reading) {
    // O_NONBLOCK: an empty drive still opens, and answers the status query.
    base::UniqueFd fd(::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        return discError(DiscErrorKind::ReadFailed, device.string() + ": " + std::strerror(errno));
    // A negative answer means the device does not take the CD-ROM status ioctl.
    const int status = ::ioctl(fd.get(), CDROM_DRIVE_STATUS, CDSL_CURRENT);
    if (status < 0)
        return discError(DiscErrorKind::ReadFailed,
                         device.string() + ": not a CD/DVD drive: " + std::strerror(errno));
    if (const auto error = driveStatusError(status))
        return *error;

    // The object is built before the session is known, because kernelSessionStart and read need
    // its descriptor and name.
    std::unique_ptr<CdromDeviceSource> source(
        new CdromDeviceSource(std::move(fd), device.string()));
    std::optional<std::uint32_t> start;
    if (reading == DeviceReading::Drive) {
        std::array<std::uint8_t, kSessionInfoLength> answer{};
        // A short answer is passed on with its real size, and lastSessionStartFromToc then rejects
        // it.
        if (const auto got = sgRead(source->fd_.get(), readSessionInfoCommand(), answer))
            start = lastSessionStartFromToc(std::span(answer).first(*got));
        // fromDrive_ becomes true only when the drive gave a usable READ TOC answer, so read()
        // sends READ(10) only to drives that accepted the first command.
        source->fromDrive_ = start.has_value();
        if (!start) // the kernel's view, without the sectors it kept
            ::posix_fadvise(source->fd_.get(), 0, 0, POSIX_FADV_DONTNEED);
    }
    // Kernel reading, or a drive that refused the command, falls back to the kernel's session
    // address; a failure there fails the open.
    if (!start) {
        const auto kernel = source->kernelSessionStart();
        if (!kernel)
            return kernel.error();
        start = *kernel;
    }
    source->sessionStart_ = *start;
    std::uint64_t bytes = 0;
    // A limit is set only for kernel reads, because drive reads may reach sectors beyond the
    // kernel's idea of the size. A size below one sector leaves the limit unset, and larger counts
    // are clamped to UINT32_MAX.
    if (!source->fromDrive_ && ::ioctl(source->fd_.get(), BLKGETSIZE64, &bytes) == 0 &&
        bytes >= kSectorSize)
        source->sectorLimit_ =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes / kSectorSize, UINT32_MAX));
    // Starts the change report afresh, so that isCurrent() sees changes from now on.
    ::ioctl(source->fd_.get(), CDROM_MEDIA_CHANGED, CDSL_CURRENT);
    // The descriptor is read through read(), so it takes the same path (drive or kernel) as every
    // later read, and a failure here fails the open.
    source->descriptor_.resize(kSectorSize);
    if (const auto read = source->read(*start + kFirstDescriptor, source->descriptor_); !read)
        return read.error();
    return source;
}

DiscResult<std::uint32_t> CdromDeviceSource::kernelSessionStart() {
    cdrom_multisession session{};
    // LBA form is requested, but lastSessionStartFrom also accepts an MSF answer.
    session.addr_format = CDROM_LBA;
    if (::ioctl(fd_.get(), CDROMMULTISESSION, &session) != 0)
        return discError(DiscErrorKind::ReadFailed,
                         name_ + ": the last session: " + std::strerror(errno));
    const auto start = lastSessionStartFrom(session);
    // A failed ioctl is reported as a read failure, while an impossible address is reported as
    // damage.
    if (!start)
        return discError(DiscErrorKind::Damaged, name_ + ": no last session");
    return *start;
}

bool CdromDeviceSource::readFromDrive(std::uint32_t lba, std::span<std::uint8_t> out) {
    while (!out.empty()) {
        // Each round takes up to kSectorsPerRead whole sectors; for example, 70 sectors are sent
        // as 32, 32 and then 6.
        const std::size_t sectors =
            std::min<std::size_t>(out.size() / kSectorSize, kSectorsPerRead);
        const std::span<std::uint8_t> chunk = out.first(sectors * kSectorSize);
        // A refused command or a short transfer both end the read with false.
        if (sgRead(fd_.get(), read10Command(lba, static_cast<std::uint16_t>(sectors)), chunk) !=
            chunk.size())
            return false;
        // Both the sector number and the buffer advance by the same number of sectors before the
        // next round.
        lba += static_cast<std::uint32_t>(sectors);
        out = out.subspan(sectors * kSectorSize);
    }
    return true;
}

DiscResult<void> CdromDeviceSource::read(std::uint32_t lba, std::span<std::uint8_t> out) {
    if (fromDrive_) {
        if (!readFromDrive(lba, out))
            return discError(DiscErrorKind::ReadFailed, name_ + ": sector " + std::to_string(lba) +
                                                            ": the drive's READ failed");
        return {};
    }
    // The byte offset is widened to 64 bits before the multiplication, so high sector numbers do
    // not wrap.
    const PositionalRead r = readAt(fd_.get(), out, std::uint64_t{lba} * kSectorSize);
    if (r.error != 0)
        return discError(DiscErrorKind::ReadFailed,
                         name_ + ": sector " + std::to_string(lba) + ": " + std::strerror(r.error));
    // A short read without an error means the device ended before the requested sectors.
    if (r.bytes < out.size())
        return discError(DiscErrorKind::ReadFailed,
                         name_ + ": sector " + std::to_string(lba) + " lies past the disc's end");
    return {};
}

bool CdromDeviceSource::isCurrent() {
    const int status = ::ioctl(fd_.get(), CDROM_DRIVE_STATUS, CDSL_CURRENT);
    // A failed status query, or any status that does not allow reading, counts as a different
    // disc.
    if (status < 0 || driveStatusError(status))
        return false;
    // The kernel keeps one change flag for all who ask through ioctls, so a change another
    // program asked about first goes unseen here; the descriptor read again catches it.
    if (::ioctl(fd_.get(), CDROM_MEDIA_CHANGED, CDSL_CURRENT) > 0)
        return false;
    std::vector<std::uint8_t> now(kSectorSize);
    // The check goes through read(), so drive reads fetch the descriptor from the drive itself; a
    // failed read also counts as not current.
    return read(sessionStart_ + kFirstDescriptor, now).ok() && now == descriptor_;
}

} // namespace discfs
