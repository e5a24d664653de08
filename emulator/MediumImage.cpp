/*
 * Keeps an emulated disc in a sparse file where sector lba starts at byte lba × kSector. Reads and
 * writes use positional I/O and retry after EINTR and short transfers. The object tracks the file
 * length in size_, updated by write and clear, so contentEnd needs no system call. importFile
 * streams another file through write, so zero sectors past the end become holes.
 */
#include "MediumImage.h"

#include "emulator/MediumFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace emu {

namespace {

constexpr std::size_t kSector = format::kSectorSize;

[[noreturn]] void throwErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Only a span of at most one sector can match the static zero buffer; a longer span counts as not
// zero.
bool allZero(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t kZeros[kSector] = {};
    return bytes.size() <= kSector && std::memcmp(bytes.data(), kZeros, bytes.size()) == 0;
}

off_t fileSize(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throwErrno("stat of a medium image");
    return st.st_size;
}

// pwrite may write less than asked, so the loop advances data and offset by what went through
// until size reaches 0.
void writeAll(int fd, const std::uint8_t* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("write of a medium image");
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

} // namespace

// O_NOFOLLOW makes open fail on a symbolic link. The length is read once here and from then on
// tracked in size_.
MediumImage::MediumImage(const std::filesystem::path& file)
    : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (!fd_)
        throwErrno("open of a medium image");
    size_ = fileSize(fd_.get());
}

void MediumImage::read(std::uint32_t lba, std::span<std::uint8_t> out) const {
    // Zero-filling first means a read that reaches end of file (pread returns 0) leaves the rest
    // of out as zeros.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    off_t offset = static_cast<off_t>(lba) * static_cast<off_t>(kSector);
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd_.get(), out.data() + done, out.size() - done, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("read of a medium image");
        }
        if (n == 0)
            break; // past the end: zeros
        done += static_cast<std::size_t>(n);
        offset += n;
    }
}

void MediumImage::write(std::uint32_t lba, std::span<const std::uint8_t> data) {
    const off_t start = static_cast<off_t>(lba) * static_cast<off_t>(kSector);
    const off_t end = start + static_cast<off_t>(data.size());
    const off_t size = size_;
    modified_ = true;
    // Write the part below the current end and any non-zero data; zeros past the end stay holes.
    std::size_t lastData = 0;
    // Finds the end of the last sector that must be stored: one that starts below the old length,
    // or one with any non-zero byte; zero sectors before it are written too. For example, with an
    // old length of 10 sectors, a 4-sector write at lba 8 whose last two sectors are zero stores
    // lba 8–9 and then extends the file to 12 sectors, leaving lba 10–11 as holes.
    for (std::size_t at = 0; at < data.size(); at += kSector) {
        const auto sector = data.subspan(at, std::min(kSector, data.size() - at));
        if (start + static_cast<off_t>(at) < size || !allZero(sector))
            lastData = at + sector.size();
    }
    if (lastData > 0)
        writeAll(fd_.get(), data.data(), lastData, start);
    // ftruncate runs only when trailing zero sectors were skipped, because a full pwrite already
    // set the length. size_ grows either way.
    if (end > size) {
        if (lastData != data.size() && ::ftruncate(fd_.get(), end) != 0)
            throwErrno("extend of a medium image");
        size_ = end;
    }
}

std::uint32_t MediumImage::contentEnd() const {
    return static_cast<std::uint32_t>((size_ + static_cast<off_t>(kSector) - 1) /
                                      static_cast<off_t>(kSector));
}

void MediumImage::clear() {
    if (::ftruncate(fd_.get(), 0) != 0)
        throwErrno("clear of a medium image");
    size_ = 0;
    modified_ = true;
}

// Reads 64 KiB blocks, pads the last partial sector with zeros and writes each block at
// consecutive sectors. A block shorter than 64 KiB ends the import. The file at `to` is removed
// first so the image starts empty.
std::uint32_t MediumImage::importFile(const std::filesystem::path& from,
                                      const std::filesystem::path& to) {
    base::UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in)
        throwErrno("open of an image file");
    std::filesystem::remove(to);
    MediumImage image(to);
    std::vector<std::uint8_t> block(64 * 1024);
    std::uint32_t lba = 0;
    off_t total = 0;
    while (true) {
        std::size_t filled = 0;
        // Keeps reading until the block is full or end of file, so a short read does not end the
        // import early.
        while (filled < block.size()) {
            const ssize_t n = ::read(in.get(), block.data() + filled, block.size() - filled);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throwErrno("read of an image file");
            }
            if (n == 0)
                break;
            filled += static_cast<std::size_t>(n);
        }
        if (filled == 0)
            break;
        total += static_cast<off_t>(filled);
        const std::size_t whole = (filled + kSector - 1) / kSector * kSector;
        std::fill(block.begin() + static_cast<std::ptrdiff_t>(filled),
                  block.begin() + static_cast<std::ptrdiff_t>(whole), std::uint8_t{0});
        image.write(lba, std::span<const std::uint8_t>(block.data(), whole));
        lba += static_cast<std::uint32_t>(whole / kSector);
        if (filled < block.size())
            break;
    }
    // Rounds up like contentEnd: a file of 3 sectors plus 10 bytes gives 4.
    return static_cast<std::uint32_t>((total + static_cast<off_t>(kSector) - 1) /
                                      static_cast<off_t>(kSector));
}

} // namespace emu
