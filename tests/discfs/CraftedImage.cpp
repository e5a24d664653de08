/*
 * Builds ISO 9660 images in memory, one 2048-byte sector at a time through CraftedImage::at.
 * Descriptors, directory records and file data go to sectors the caller chooses, with no bounds
 * checks, so every sector used must lie below the count given to the constructor. Multi-byte
 * fields are stored in both byte orders, and directory() writes "." and ".." through record()
 * before the caller's records. smallImage puts these together into the image the volume tests
 * start from.
 */
#include "CraftedImage.h"

#include <cstring>

namespace discfstest {

namespace {

// A little-endian copy goes in bytes 0 to 3 and a big-endian one in 4 to 7: 0x12345678 gives 78 56
// 34 12 12 34 56 78.
void both32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
        at[7 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void both16(std::uint8_t* at, std::uint16_t value) {
    at[0] = at[3] = static_cast<std::uint8_t>(value);
    at[1] = at[2] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

std::string ucs2(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) {
        out += static_cast<char>(unit >> 8);
        out += static_cast<char>(unit & 0xFF);
    }
    return out;
}

void CraftedImage::descriptor(std::uint32_t sector, std::uint8_t type, std::uint32_t rootExtent,
                              std::uint32_t volumeSectors) {
    std::uint8_t* d = at(sector);
    std::memset(d, 0, 2048);
    d[0] = type;
    std::memcpy(d + 1, "CD001", 5);
    d[6] = 1;
    both32(d + 80, volumeSectors);
    both16(d + 120, 1);
    both16(d + 124, 1);
    both16(d + 128, 2048);
    // The root record carries the one-byte zero identifier of "." and the default one-sector
    // length of 2048; that identifier byte at r[33] stays zero from the memset.
    Record root = Record::folder(std::string(1, '\0'), rootExtent);
    std::uint8_t* r = d + 156;
    r[0] = 34;
    both32(r + 2, root.extent);
    both32(r + 10, root.length);
    r[25] = 0x02;
    both16(r + 28, 1);
    r[32] = 1;
    d[881] = 1;
}

void CraftedImage::primary(std::uint32_t sector, std::string_view label, std::uint32_t rootExtent,
                           std::uint32_t volumeSectors) {
    descriptor(sector, 1, rootExtent, volumeSectors);
    // The 32-byte field at byte 40 is padded with spaces, and a longer label is cut at 32 bytes.
    std::memset(at(sector, 40), ' ', 32);
    std::memcpy(at(sector, 40), label.data(), std::min<std::size_t>(label.size(), 32));
}

void CraftedImage::joliet(std::uint32_t sector, std::u16string_view label, std::uint32_t rootExtent,
                          std::uint32_t volumeSectors) {
    descriptor(sector, 2, rootExtent, volumeSectors);
    // At most 16 UCS-2 units, 32 bytes, fill the identifier field at byte 40; a shorter label
    // leaves the rest of it zero.
    const std::string name = ucs2(label.substr(0, 16));
    std::memcpy(at(sector, 40), name.data(), name.size());
    std::memcpy(at(sector, 88), "%/E", 3);
}

void CraftedImage::terminator(std::uint32_t sector) {
    std::uint8_t* d = at(sector);
    std::memset(d, 0, 2048);
    d[0] = 255;
    std::memcpy(d + 1, "CD001", 5);
    d[6] = 1;
}

void CraftedImage::recognition(std::uint32_t sector, std::string_view id) {
    std::uint8_t* d = at(sector);
    std::memset(d, 0, 2048);
    // Exactly five bytes are copied, so `id` must hold at least five; the type byte stays 0.
    std::memcpy(d + 1, id.data(), 5);
    d[6] = 1;
}

std::size_t CraftedImage::record(std::uint32_t sector, std::size_t offset, const Record& r) {
    const std::size_t n = r.identifier.size();
    // The length is always even: "README.TXT;1" has 12 bytes, giving 33 + 12 + 1 pad = 46, and the
    // one-byte "." gives 34.
    const std::size_t length = 33 + n + (n % 2 == 0 ? 1 : 0);
    std::uint8_t* p = at(sector, offset);
    std::memset(p, 0, length);
    p[0] = static_cast<std::uint8_t>(length);
    p[1] = r.extendedAttributeSectors;
    both32(p + 2, r.extent);
    both32(p + 10, r.length);
    std::memcpy(p + 18, r.time, 7);
    p[25] = r.flags;
    p[26] = r.fileUnitSize;
    both16(p + 28, 1);
    p[32] = static_cast<std::uint8_t>(n);
    std::memcpy(p + 33, r.identifier.data(), n);
    return offset + length;
}

void CraftedImage::directory(std::uint32_t sector, std::uint32_t parent,
                             const std::vector<Record>& records) {
    std::memset(at(sector), 0, 2048);
    // "." and ".." take 34 bytes each, so the caller's records start at byte 68, the offset the
    // hostile-structure tests damage.
    std::size_t offset = record(sector, 0, Record::folder(std::string(1, '\0'), sector));
    offset = record(sector, offset, Record::folder(std::string(1, '\1'), parent));
    for (const Record& r : records)
        offset = record(sector, offset, r);
}

void CraftedImage::data(std::uint32_t sector, std::string_view content) {
    // Content longer than 2048 bytes runs on into the following sectors, as the 3000-byte greeting
    // does over sectors 31 and 32.
    std::memcpy(at(sector), content.data(), content.size());
}

CraftedImage smallImage(bool withJoliet) {
    CraftedImage image(kSmallImageSectors);
    image.primary(16, "BACKUP #1", kSmallIsoRoot, kSmallImageSectors);
    if (withJoliet) {
        image.joliet(17, u"Backup #1", kSmallJolietRoot, kSmallImageSectors);
        image.terminator(18);
    } else {
        // Without Joliet the terminator moves up to 17, and sector 18 stays zero.
        image.terminator(17);
    }
    const std::string hello = "hello, disc\n";
    const std::string greetings(3000, 'g');
    // The ISO root is its own parent, and both trees point at the same data sectors 30, 31 and 33.
    image.directory(20, 20,
                    {Record::file("README.TXT;1", 30, static_cast<std::uint32_t>(hello.size())),
                     Record::folder("DOCS", 22), Record::file("MAKEFILE.;1", 33, 5)});
    image.directory(22, 20, {Record::file("GRUSSE.TXT;1", 31, 3000)});
    if (withJoliet) {
        image.directory(
            21, 21,
            {Record::file(ucs2(u"readme.txt;1"), 30, static_cast<std::uint32_t>(hello.size())),
             Record::folder(ucs2(u"Docs"), 23), Record::file(ucs2(u"Makefile."), 33, 5)});
        image.directory(23, 21, {Record::file(ucs2(u"Grüße.txt"), 31, 3000)});
    }
    image.data(30, hello);
    image.data(31, greetings);
    image.data(33, "all:\n");
    return image;
}

} // namespace discfstest
