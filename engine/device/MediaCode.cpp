/*
 * Maps an MMC current-profile number to the engine's one-byte disc code by a linear search through
 * a fixed table of fourteen pairs.
 */
#include "MediaCode.h"

#include <array>
#include <utility>

namespace dw::media {

std::uint8_t fromProfile(std::uint16_t profile) {
    // The pairs are not sorted by profile (2Bh comes before 20h), so every pair is scanned in
    // turn; kDvdMinusRw is never returned by this table.
    static constexpr std::array<std::pair<std::uint16_t, std::uint8_t>, 14> kProfiles{{
        {0x0008, kCdRom},
        {0x0009, kCdR},
        {0x000A, kCdRw},
        {0x0010, kDvdRom},
        {0x0011, kDvdMinusR},
        {0x0012, kDvdRam},
        {0x0013, kDvdMinusRwRestricted},
        {0x0014, kDvdMinusRwSequential},
        {0x001A, kDvdPlusRw},
        {0x001B, kDvdPlusR},
        {0x002B, kDvdPlusRDl},
        {0x0020, kDdcdRom},
        {0x0021, kDdcdR},
        {0x0022, kDdcdRw},
    }};
    for (const auto& [p, code] : kProfiles)
        if (p == profile)
            return code;
    // Any unlisted profile, including 0, gives kNone.
    return kNone;
}

} // namespace dw::media
