/*
 * Rebuilds page 05h from zeros for the disc kind and splices it into a copy of the drive's MODE
 * SENSE answer to form the MODE SELECT list. Settings are applied in a fixed order and later steps
 * overwrite earlier ones, so the per-kind branches decide the final write type, track mode, link
 * size and packet fields.
 */
#include "WriteParametersPage.h"

#include "base/BigEndian.h"
#include "engine/device/MediaCode.h"
#include "engine/device/ReplyLength.h"

#include <algorithm>
#include <array>

namespace dw {

namespace {

constexpr std::size_t kPageBufferSize = 72;
constexpr std::size_t kMaxPageLength = kPageBufferSize - 2;

void setLowNibble(std::uint8_t& byte, std::uint8_t value) {
    byte = static_cast<std::uint8_t>((byte & 0xF0) | value);
}
void setBit(std::uint8_t& byte, int bit, bool on) {
    byte = static_cast<std::uint8_t>(on ? byte | (1 << bit) : byte & ~(1 << bit));
}
void setMultiSession(std::array<std::uint8_t, kPageBufferSize>& page, bool on) {
    page[3] = static_cast<std::uint8_t>((page[3] & 0x3F) | (on ? 0xC0 : 0x00));
}

// Byte 2: write type (bits 0-3), test write (bit 4), LS_V (bit 5), BUFE (bit 6).
// Byte 3: track mode (bits 0-3), fixed packet (bit 5), multi-session (bits 6-7).
// Byte 4: data block type; byte 5: link size; bytes 10-13: packet size; 14-15: pause length.
constexpr int kTestWriteBit = 4, kLinkSizeValidBit = 5, kBufferUnderrunBit = 6, kFixedPacketBit = 5;

void setPacket(std::array<std::uint8_t, kPageBufferSize>& page, bool fixed, std::uint32_t size) {
    setBit(page[3], kFixedPacketBit, fixed);
    base::writeBe32(page, 10, size);
}

} // namespace

std::vector<std::uint8_t> buildWriteParametersList(std::span<const std::uint8_t> answer,
                                                   std::size_t transferred,
                                                   const WriteParameters& p) {
    const std::size_t returned = std::min(transferred, answer.size());
    // The page is taken at byte 8 when that byte's low six bits give page code 05h; otherwise it
    // is assumed to start at byte 16.
    const std::size_t pageStart = answer.size() > 8 && (answer[8] & 0x3F) == 0x05 ? 8 : 16;
    // Too few bytes to hold the page code and length yield an empty list.
    if (returned < pageStart + 2)
        return {};
    // Example: 60 bytes returned with the page at 8 and a reported length of 50 keeps 50; a
    // reported 80 is cut to 50 by the returned bytes, and nothing exceeds 70.
    const std::size_t pageLength =
        clampLength(answer[pageStart + 1], kMaxPageLength, returned - pageStart - 2);

    // Starts from zeros, so every field not set below is zero whatever the drive reported.
    std::array<std::uint8_t, kPageBufferSize> page{};
    page[0] = 0x05;
    page[1] = static_cast<std::uint8_t>(pageLength);
    setLowNibble(page[2], 1); // track-at-once
    setLowNibble(page[3], 4); // data track
    setLowNibble(page[4], 8); // mode 1, 2048 bytes
    page[8] = 0;              // session format

    const std::uint8_t kind = p.mediaCode;
    if (kind == media::kDdcdR || kind == media::kDdcdRw) {
        setLowNibble(page[2], 2);
        setLowNibble(page[3], 5);
    } else if (kind == media::kDvdMinusR || kind == media::kDvdMinusRw ||
               kind == media::kDvdMinusRwRestricted || kind == media::kDvdMinusRwSequential) {
        setLowNibble(page[2], 0); // incremental
        setLowNibble(page[3], 5);
    }
    // During a test write the multi-session bits stay clear here, though the DVD-R kinds and DVD+R
    // DL set them below anyway.
    if (p.testWrite != 1)
        setMultiSession(page, p.multiSession == 1);
    if (kind == media::kDvdMinusR) {
        setMultiSession(page, true);
        setPacket(page, true, 16);
        page[5] = 16;
        setBit(page[2], kLinkSizeValidBit, true);
    } else if (kind == media::kDvdMinusRwSequential || kind == media::kDvdMinusRwRestricted) {
        setMultiSession(page, true);
        setPacket(page, false, 16);
        page[5] = 16;
        setBit(page[2], kLinkSizeValidBit, true);
    }
    setLowNibble(page[4], 8);
    if (p.testWrite == 1)
        setBit(page[2], kTestWriteBit, true);
    if (kind == media::kDvdPlusR || kind == media::kDvdPlusRw) {
        setLowNibble(page[2], 2);
        setLowNibble(page[3], 4);
        page[6] = 0;
        setBit(page[2], kLinkSizeValidBit, true);
        page[5] = 16;
        if (kind == media::kDvdPlusRw) {
            setPacket(page, false, 0);
        } else {
            setPacket(page, true, 16);
            // A single-session DVD+R undoes the fixed packet and link size just set.
            if (p.multiSession == 0) {
                setPacket(page, false, 0);
                page[5] = 0;
            }
        }
    }
    if (kind == media::kDvdPlusRDl) {
        setLowNibble(page[2], 2);
        setLowNibble(page[3], 4);
        page[6] = 0;
        setBit(page[2], kLinkSizeValidBit, true);
        page[5] = 0;
        setPacket(page, false, 0);
        setMultiSession(page, p.multiSession != 0);
    } else if (p.burnProof == 1 && p.bufferUnderrunProtection) {
        setBit(page[2], kBufferUnderrunBit, true);
    }
    base::writeBe16(page, 14, 150); // audio pause length

    // The header and any bytes before the page come from the answer; the slice stays inside it
    // because pageLength was kept within the returned bytes.
    std::vector<std::uint8_t> list(
        answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(pageStart + pageLength + 2));
    std::copy_n(page.begin(), pageLength + 2,
                list.begin() + static_cast<std::ptrdiff_t>(pageStart));
    return list;
}

} // namespace dw
