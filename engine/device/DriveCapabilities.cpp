/*
 * Reads what the recorder can do: the default and then the current capabilities page through MODE
 * SENSE (10), a probe of vendor page 30h, and three GET CONFIGURATION feature queries. A 64-byte
 * copy of the page serves the speed, test-write, buffer-underrun and buffer-size getters. A flag
 * array indexed by capability code is filled from the page's read and write bytes and then widened
 * by the features. read must run before can and the getters give the drive's values.
 */
#include "DriveCapabilities.h"

#include "base/BigEndian.h"
#include "engine/device/MediaCode.h"

#include <algorithm>

namespace dw {

namespace {

constexpr std::uint8_t kCapabilitiesPage = 0x2A;
constexpr std::uint8_t kVendorPage = 0x30;
constexpr std::uint16_t kSenseLength = 128;
constexpr std::uint16_t kConfigurationLength = 112;

bool bit(std::uint8_t byte, int n) {
    return (byte >> n) & 1;
}

} // namespace

// The page follows the 8-byte mode header, or sits at 16 when an 8-byte block descriptor comes
// first; the first offset whose low six bits are 2Ah wins, and with no match page_ is left as it
// was.
bool DriveCapabilities::copyPage(std::span<const std::uint8_t> data) {
    for (std::size_t at : {8u, 16u}) {
        if (at < data.size() && (data[at] & 0x3F) == kCapabilitiesPage) {
            // 64 bytes, of which those past the mode data the drive returned read as zero.
            page_.fill(0);
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at),
                        std::min(page_.size(), data.size() - at), page_.begin());
            return true;
        }
    }
    return false;
}

int DriveCapabilities::read(DriveCommands& commands) {
    // On an early return, page_ and the default speeds are zero, while flags_ and the other speeds
    // keep their last values.
    page_.fill(0);
    defaultMaxReadSpeed_ = 0;
    defaultMaxWriteSpeed_ = 0;
    if (!commands.modeSense10(kSenseLength, kCapabilitiesPage, true))
        return 0;
    copyPage(commands.answer(2));
    defaultMaxReadSpeed_ = base::readBe16(page_, 8);
    defaultMaxWriteSpeed_ = base::readBe16(page_, 18);

    // The page of current values replaces the default copy; if no page is found in this answer,
    // page_ still holds the default page.
    commands.modeSense10(kSenseLength, kCapabilitiesPage, false);
    copyPage(commands.answer(2)); // taken from the buffer even when the command failed
    maxReadSpeed_ = base::readBe16(page_, 8);
    currentReadSpeed_ = base::readBe16(page_, 14);
    maxWriteSpeed_ = base::readBe16(page_, 18);
    currentWriteSpeed_ = base::readBe16(page_, 20);

    // Only the success of the vendor-page sense matters; its data is not kept.
    if (commands.modeSense10(kSenseLength, kVendorPage, true))
        page_[4] |= 0x80;

    using namespace capability;
    const std::uint8_t reads = page_[2];
    const std::uint8_t writes = page_[3];
    // Resetting here keeps a previous drive's features from lingering once the page has been read.
    flags_.fill(false);
    flags_[kReadCdR] = bit(reads, 0);
    flags_[kReadCdRw] = bit(reads, 1);
    flags_[kReadDvdRam] = bit(reads, 5);
    flags_[kReadDvdMinusR] = bit(reads, 4);
    flags_[kWriteCdR] = bit(writes, 0);
    flags_[kWriteCdRw] = bit(writes, 1);
    flags_[kWriteDvdRam] = bit(writes, 5);
    flags_[kWriteDvdMinusR] = bit(writes, 4);

    // A feature is present when the first descriptor of the answer is that very feature.
    auto feature = [&](std::uint16_t code, std::uint8_t& flags) {
        // The command's status is ignored; only whether the parsed first feature equals `code`
        // decides.
        commands.getConfiguration(kConfigurationLength, code);
        const ConfigurationAnswer answer = ConfigurationAnswer::parse(commands.configurationData());
        flags = answer.firstFeatureFlags;
        return answer.firstFeature == code;
    };
    std::uint8_t f = 0;
    // Bit 0 of the feature's flag byte decides writing for both DVD+RW and DVD+R.
    if (feature(0x002A, f)) { // DVD+RW, which also answers for DVD+R
        flags_[kReadDvdPlusRw] = flags_[kReadDvdPlusR] = true;
        flags_[kWriteDvdPlusRw] = flags_[kWriteDvdPlusR] = bit(f, 0);
    }
    if (feature(0x003B, f)) { // DVD+R DL
        flags_[kReadDvdPlusRDl] = true;
        flags_[kWriteDvdPlusRDl] = bit(f, 0);
    }
    // This sets the DVD-R flags to true even where the page's bits were clear; bit 1 decides
    // DVD-RW.
    if (feature(0x002F, f)) { // DVD-R/-RW write
        flags_[kReadDvdMinusR] = flags_[kWriteDvdMinusR] = true;
        flags_[kReadDvdMinusRw] = flags_[kWriteDvdMinusRw] = bit(f, 1);
    }
    return 1;
}

// Test write and buffer underrun protection come from the page, codes 1 to 18 come from flags_,
// and any other code gives 0.
int DriveCapabilities::can(int code) const {
    if (code == capability::kTestWrite)
        return bit(page_[3], 2) ? 1 : 0;
    if (code == capability::kBufferUnderrunProtection)
        return bufferUnderrunProtection() ? 1 : 0;
    if (code >= 1 && code < static_cast<int>(flags_.size()))
        return flags_[static_cast<std::size_t>(code)] ? 1 : 0;
    return 0;
}

// Big-endian bytes 12 and 13 of the kept page, so 0 when the page was not read.
std::uint16_t DriveCapabilities::bufferSizeKiB() const {
    return base::readBe16(page_, 12);
}

} // namespace dw
