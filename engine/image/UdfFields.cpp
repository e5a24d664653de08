/*
 * Writes the fixed-layout fields of UDF descriptors into byte buffers the caller provides:
 * descriptor tags with their CRC and checksum, timestamps, identifiers, character set fields,
 * fixed-size strings and extent and allocation descriptors. Multi-byte numbers go through the
 * little-endian helpers of ByteFields. Most writers clear their whole field first, so bytes they
 * do not set read as zero. finishTag must run after the descriptor body is written, because the
 * CRC covers that body.
 */
#include "engine/image/UdfFields.h"

#include "engine/image/ByteFields.h"

#include <array>
#include <cstring>
#include <ctime>

namespace dw::udf {

namespace {

// Entry i is i, taken as the high byte, shifted through eight steps of polynomial 0x1021, most
// significant bit first. This lets crc() handle a whole byte with one lookup.
constexpr std::array<std::uint16_t, 256> makeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x8000) ? (value << 1) ^ 0x1021 : value << 1;
        table[i] = static_cast<std::uint16_t>(value);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = makeCrcTable();

void putTimestampFields(std::uint8_t* at, std::uint16_t typeAndZone, const CalendarTime& time) {
    std::memset(at, 0, 12);
    bytes::putLe16(at, typeAndZone);
    bytes::putLe16(at + 2, static_cast<std::uint32_t>(time.year));
    at[4] = static_cast<std::uint8_t>(time.month);
    at[5] = static_cast<std::uint8_t>(time.day);
    at[6] = static_cast<std::uint8_t>(time.hour);
    at[7] = static_cast<std::uint8_t>(time.minute);
    at[8] = static_cast<std::uint8_t>(time.second);
}

} // namespace

// Starts from 0 with no final XOR, so empty input gives 0. Each byte indexes the table with the
// running value's high byte XOR the data byte.
std::uint16_t crc(const std::uint8_t* data, std::size_t length) {
    std::uint16_t value = 0;
    for (std::size_t i = 0; i < length; ++i)
        value =
            static_cast<std::uint16_t>((value << 8) ^ kCrcTable[((value >> 8) ^ data[i]) & 0xFF]);
    return value;
}

// The CRC covers crcLength bytes of the body from byte 16. The checksum is written last and sums
// bytes 0 to 15 modulo 256, skipping byte 4, which holds it. Byte 5 is cleared so stale data stays
// out of that sum.
void finishTag(std::uint8_t* descriptor, Tag tag, std::uint32_t location, std::size_t crcLength) {
    bytes::putLe16(descriptor, static_cast<std::uint16_t>(tag));
    bytes::putLe16(descriptor + 2, 2); // descriptor version
    descriptor[5] = 0;
    bytes::putLe16(descriptor + 6, 1); // serial number
    bytes::putLe16(descriptor + 8, crc(descriptor + 16, crcLength));
    bytes::putLe16(descriptor + 10, static_cast<std::uint32_t>(crcLength));
    bytes::putLe32(descriptor + 12, location);
    std::uint8_t sum = 0;
    for (int i = 0; i < 16; ++i) {
        if (i != 4)
            sum = static_cast<std::uint8_t>(sum + descriptor[i]);
    }
    descriptor[4] = sum;
}

void putTimestamp(std::uint8_t* at, const CalendarTime& time) {
    // The offset in minutes is kept as 12-bit two's complement under the type bits 0x1000. For
    // example, -4 quarter hours gives -60 minutes, stored as 0xFC4.
    const int minutes = time.utcOffsetQuarterHours * 15;
    putTimestampFields(at, static_cast<std::uint16_t>(0x1000 | (minutes & 0x0FFF)), time);
}

void putUtcTimestamp(std::uint8_t* at, std::int64_t utcSeconds) {
    const auto seconds = static_cast<std::time_t>(utcSeconds);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    CalendarTime time;
    time.year = utc.tm_year + 1900;
    time.month = utc.tm_mon + 1;
    time.day = utc.tm_mday;
    time.hour = utc.tm_hour;
    time.minute = utc.tm_min;
    time.second = utc.tm_sec;
    // A zone field of 0 writes the time with an offset of zero minutes.
    putTimestampFields(at, 0x1000, time);
}

void putRegid(std::uint8_t* at, std::string_view identifier,
              std::initializer_list<std::uint8_t> suffix) {
    std::memset(at, 0, 32);
    // Byte 0 stays zero. The identifier fills bytes 1 to 23, zero-padded, and the suffix bytes
    // start at byte 24.
    bytes::putPadded(at + 1, 23, identifier, 0);
    std::size_t i = 0;
    for (std::uint8_t value : suffix)
        at[24 + i++] = value;
}

void putImplementationId(std::uint8_t* at) {
    putRegid(at, kImplementationId, {6});
}

void putCharspec(std::uint8_t* at) {
    std::memset(at, 0, 64);
    bytes::putPadded(at + 1, 63, "OSTA Compressed Unicode", 0);
}

void putDstring(std::uint8_t* at, std::size_t field, std::string_view text) {
    std::memset(at, 0, field);
    if (text.empty())
        return;
    // Text that does not fit is cut to field minus 1 bytes, so the last byte can hold the length.
    // For example, with a 32-byte field, a 40-byte text copies 31 bytes and sets byte 31 to 31.
    const std::size_t n = text.size() < field ? text.size() : field - 1;
    std::memcpy(at, text.data(), n);
    at[field - 1] = static_cast<std::uint8_t>(n);
}

std::string compressedUnicode(std::u16string_view text) {
    std::string out(1 + 2 * text.size(), '\0');
    // A leading 16 marks 16-bit characters, followed by UTF-16BE. A 3-character name gives 7
    // bytes.
    out[0] = 16;
    bytes::putUtf16Be(reinterpret_cast<std::uint8_t*>(out.data() + 1), text);
    return out;
}

void putExtentAd(std::uint8_t* at, std::uint32_t length, std::uint32_t location) {
    bytes::putLe32(at, length);
    bytes::putLe32(at + 4, location);
}

void putShortAd(std::uint8_t* at, std::uint32_t length, std::uint32_t position) {
    bytes::putLe32(at, length);
    bytes::putLe32(at + 4, position);
}

void putLongAd(std::uint8_t* at, std::uint32_t length, std::uint32_t logicalBlock) {
    std::memset(at, 0, 16);
    bytes::putLe32(at, length);
    bytes::putLe32(at + 4, logicalBlock); // partition reference 0 follows
}

} // namespace dw::udf
