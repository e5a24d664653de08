/*
 * Normalises sense bytes into one 32-byte fixed-format layout, so key, ASC and ASCQ are always
 * read from bytes 2, 12 and 13. Empty input gives all zeros, which empty() reports as true.
 */
#include "SenseData.h"

#include <algorithm>

namespace dw {

SenseData SenseData::fromDevice(std::span<const std::uint8_t> bytes) {
    SenseData sense;
    if (bytes.empty())
        return sense;
    const std::uint8_t responseCode = bytes[0] & 0x7F;
    // Bit 7 is masked off first, so F2h counts as 72h. Current sense (72h) maps to 70h, and
    // deferred sense (73h) maps to 71h.
    if (responseCode == 0x72 || responseCode == 0x73) {
        // Descriptor format: key, ASC and ASCQ in bytes 1 to 3.
        sense.bytes_[0] = responseCode == 0x72 ? 0x70 : 0x71;
        sense.bytes_[2] = bytes.size() > 1 ? bytes[1] & 0x0F : 0;
        // An additional length of 10 makes the result read as a complete 18-byte fixed-format
        // answer.
        sense.bytes_[7] = 10;
        sense.bytes_[12] = bytes.size() > 2 ? bytes[2] : 0;
        sense.bytes_[13] = bytes.size() > 3 ? bytes[3] : 0;
        return sense;
    }
    // Fixed format, or any other response code, is copied unchanged, and anything beyond 32 bytes
    // is dropped.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), sense.bytes_.begin());
    return sense;
}

SenseData SenseData::fromCodes(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
    SenseData sense;
    sense.bytes_[0] = 0x70;
    sense.bytes_[2] = key & 0x0F;
    sense.bytes_[7] = 10;
    sense.bytes_[12] = asc;
    sense.bytes_[13] = ascq;
    return sense;
}

} // namespace dw
