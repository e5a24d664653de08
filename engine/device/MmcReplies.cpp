/*
 * Turns raw answer bytes into the typed reply structs by reading each field at a fixed offset
 * through bounded helpers. A short or empty span therefore gives zeros or NUL text instead of a
 * read past its end. Each parse is independent and uses only the span it is given.
 */
#include "MmcReplies.h"

#include "base/BigEndian.h"

namespace dw {

namespace {

// A byte past the end reads as 0, just as an unfilled byte of a cleared buffer would.
std::uint8_t byteAt(std::span<const std::uint8_t> d, std::size_t at) {
    return at < d.size() ? d[at] : 0;
}
std::uint16_t be16At(std::span<const std::uint8_t> d, std::size_t at) {
    // A field lying only partly inside the span reads as 0 as a whole, not as its leading bytes.
    return at + 2 <= d.size() ? base::readBe16(d, at) : 0;
}
std::uint32_t be32At(std::span<const std::uint8_t> d, std::size_t at) {
    return at + 4 <= d.size() ? base::readBe32(d, at) : 0;
}
std::string textAt(std::span<const std::uint8_t> d, std::size_t at, std::size_t width) {
    std::string out;
    // The result always has exactly `width` characters: missing bytes become NUL characters and
    // trailing padding is kept.
    for (std::size_t i = at; i < at + width; ++i)
        out += static_cast<char>(byteAt(d, i));
    return out;
}

} // namespace

InquiryData InquiryData::parse(std::span<const std::uint8_t> data) {
    InquiryData q;
    // The low five bits are the peripheral device type; an empty answer gives 0, not the struct's
    // default 1Fh.
    q.deviceType = byteAt(data, 0) & 0x1F;
    q.vendor = textAt(data, 8, 8);
    q.product = textAt(data, 16, 16);
    q.revision = textAt(data, 32, 4);
    return q;
}

DiscInformation DiscInformation::parse(std::span<const std::uint8_t> data) {
    DiscInformation d;
    const std::uint8_t b2 = byteAt(data, 2);
    d.discStatus = b2 & 0x03;
    d.lastSessionState = (b2 >> 2) & 0x03;
    d.erasable = (b2 & 0x10) != 0;
    d.sessions = byteAt(data, 4);
    d.lastTrackInLastSession = byteAt(data, 6);
    return d;
}

TrackInformation TrackInformation::parse(std::span<const std::uint8_t> data) {
    TrackInformation t;
    t.dataLength = be16At(data, 0);
    t.trackNumber = byteAt(data, 2);
    t.session = byteAt(data, 3);
    t.fixedPacket = (byteAt(data, 6) & 0x10) != 0;
    t.trackStart = be32At(data, 8);
    t.nextWritable = be32At(data, 12);
    t.freeBlocks = be32At(data, 16);
    t.fixedPacketSize = be32At(data, 20);
    t.trackSize = be32At(data, 24);
    t.lastRecorded = be32At(data, 28);
    return t;
}

ConfigurationAnswer ConfigurationAnswer::parse(std::span<const std::uint8_t> data) {
    // The first feature descriptor starts at byte 8, right after the 8-byte header, so its byte 4
    // sits at byte 12.
    return {be16At(data, 6), be16At(data, 8), byteAt(data, 12)};
}

BufferCapacity BufferCapacity::parse(std::span<const std::uint8_t> data) {
    return {be32At(data, 4), be32At(data, 8)};
}

std::uint32_t formatCapacityOf(std::span<const std::uint8_t> data) {
    // Descriptors are eight bytes long, and only the first three are checked; a 28-byte answer (4
    // + 3 × 8) holds all of them.
    for (std::size_t at : {4u, 12u, 20u}) {
        if (byteAt(data, at + 4) == 0x00 && byteAt(data, at + 5) == 0x00 &&
            byteAt(data, at + 6) == 0x08 && byteAt(data, at + 7) == 0x00)
            return be32At(data, at);
    }
    return 0;
}

} // namespace dw
