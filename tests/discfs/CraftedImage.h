#pragma once
// ISO 9660 images put together byte by byte, for the structures no writer makes on purpose:
// damaged records, folders that contain themselves, multi-extent and interleaved files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace discfstest {

struct Record {
    std::uint32_t extent = 0;
    std::uint32_t length = 0;
    std::uint8_t flags = 0;
    std::string identifier; // the identifier's bytes as stored
    std::uint8_t extendedAttributeSectors = 0;
    std::uint8_t fileUnitSize = 0;
    // 2023-11-14 22:13:20 UTC
    std::uint8_t time[7] = {123, 11, 14, 22, 13, 20, 0};

    static Record file(std::string identifier, std::uint32_t extent, std::uint32_t length) {
        Record r;
        r.identifier = std::move(identifier);
        r.extent = extent;
        r.length = length;
        return r;
    }
    static Record folder(std::string identifier, std::uint32_t extent,
                         std::uint32_t length = 2048) {
        Record r = file(std::move(identifier), extent, length);
        r.flags = 0x02;
        return r;
    }
};

// The UCS-2 big-endian bytes of a Joliet identifier.
std::string ucs2(std::u16string_view text);

class CraftedImage {
public:
    explicit CraftedImage(std::uint32_t sectors) : bytes_(std::size_t{sectors} * 2048, 0) {}

    // A primary (type 1) or Joliet (type 2 with the UCS-2 escape) descriptor at `sector`.
    void primary(std::uint32_t sector, std::string_view label, std::uint32_t rootExtent,
                 std::uint32_t volumeSectors);
    void joliet(std::uint32_t sector, std::u16string_view label, std::uint32_t rootExtent,
                std::uint32_t volumeSectors);
    void terminator(std::uint32_t sector);
    // A sector with the 5-byte identifier of a volume recognition descriptor ("BEA01").
    void recognition(std::uint32_t sector, std::string_view id);

    // A one-sector directory at `sector`: "." and "..", then `records`.
    void directory(std::uint32_t sector, std::uint32_t parent, const std::vector<Record>& records);
    // Writes one record at byte `offset` of `sector`; returns the offset after it.
    std::size_t record(std::uint32_t sector, std::size_t offset, const Record& r);
    void data(std::uint32_t sector, std::string_view content);

    std::uint8_t* at(std::uint32_t sector, std::size_t offset = 0) {
        return bytes_.data() + std::size_t{sector} * 2048 + offset;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    void descriptor(std::uint32_t sector, std::uint8_t type, std::uint32_t rootExtent,
                    std::uint32_t volumeSectors);

    std::vector<std::uint8_t> bytes_;
};

// A small image: "Backup #1" with a Joliet and an ISO tree of the same content:
//   \readme.txt ("hello, disc\n"), \Docs\Grüße.txt (3000 bytes of 'g'), \Makefile. (dot rule)
// ISO tree at 20 (root) and 22 (DOCS), Joliet tree at 21 and 23; data from sector 30.
CraftedImage smallImage(bool withJoliet = true);
inline constexpr std::uint32_t kSmallImageSectors = 40;
inline constexpr std::uint32_t kSmallIsoRoot = 20;
inline constexpr std::uint32_t kSmallJolietRoot = 21;
inline constexpr std::uint32_t kSmallJolietDocs = 23;

} // namespace discfstest
