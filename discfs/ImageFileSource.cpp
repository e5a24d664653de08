/*
 * Opens a disc image that must be a regular file, counts its sectors by rounding its size up to
 * whole sectors, and serves sector reads from it by positional reads. The session start is only
 * stored and handed back.
 */
#include "ImageFileSource.h"

#include "discfs/PositionalRead.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace discfs {

DiscResult<std::unique_ptr<ImageFileSource>>
ImageFileSource::open(const std::filesystem::path& file, std::uint32_t sessionStart) {
    base::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return discError(DiscErrorKind::ReadFailed, file.string() + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return discError(DiscErrorKind::ReadFailed, file.string() + ": not a regular file");
    // Rounded up, so a 5000-byte file counts (5000 + 2047) / 2048 = 3 sectors, and its last 904
    // bytes form a sector of their own.
    const std::uint64_t sectors =
        (static_cast<std::uint64_t>(st.st_size) + kSectorSize - 1) / kSectorSize;
    if (sectors > UINT32_MAX)
        return discError(DiscErrorKind::Unsupported, file.string() + ": larger than a disc");
    return std::unique_ptr<ImageFileSource>(new ImageFileSource(
        std::move(fd), static_cast<std::uint32_t>(sectors), sessionStart, file.string()));
}

ImageFileSource::ImageFileSource(base::UniqueFd fd, std::uint32_t sectors,
                                 std::uint32_t sessionStart, std::string name)
    : fd_(std::move(fd)), sectors_(sectors), sessionStart_(sessionStart), name_(std::move(name)) {}

DiscResult<void> ImageFileSource::read(std::uint32_t lba, std::span<std::uint8_t> out) {
    const std::uint64_t count = out.size() / kSectorSize;
    // lba is widened to 64 bits by count, so the sum cannot wrap before it is compared with the
    // sector count.
    if (lba + count > sectors_)
        return discError(DiscErrorKind::ReadFailed,
                         name_ + ": sector " + std::to_string(lba) + " lies past the image's end");
    // A short read without an error means the file ended. In the 3-sector file above, sector 2
    // yields 904 bytes and the other 1144 are zeroed below.
    const PositionalRead r = readAt(fd_.get(), out, std::uint64_t{lba} * kSectorSize);
    if (r.error != 0)
        return discError(DiscErrorKind::ReadFailed, name_ + ": " + std::strerror(r.error));
    // The last sector of an image whose length is not a whole number of sectors.
    std::memset(out.data() + r.bytes, 0, out.size() - r.bytes);
    return {};
}

} // namespace discfs
