#pragma once
// The FORMAT UNIT parameter lists the burn and the erase send (format code 1, CDB byte 1 =
// 11h): a 4-byte header (82h: format options valid and immediate, A2h: also DCRT) and one
// format descriptor of blocks, format type and type parameter.

#include <array>
#include <cstdint>

namespace dw::format_list {

using List = std::array<std::uint8_t, 12>;

inline constexpr std::uint8_t kFormatCode = 0x11;

// DVD-RW sequential, before each burn: quick format (type 15h) of 1,000 blocks, and the same
// with 0 blocks when the drive refuses that.
inline constexpr List kDvdMinusRwQuick{0x00, 0xA2, 0x00, 0x08, 0x00, 0x00,
                                       0x03, 0xE8, 0x54, 0x00, 0x00, 0x10};
inline constexpr List kDvdMinusRwQuickAnySize{0x00, 0x82, 0x00, 0x08, 0x00, 0x00,
                                              0x00, 0x00, 0x54, 0x00, 0x00, 0x10};
// DVD-RW restricted overwrite, before each burn: quick grow (type 13h).
inline constexpr List kDvdMinusRwGrow{0x00, 0x82, 0x00, 0x08, 0x00, 0x00,
                                      0x00, 0x00, 0x4C, 0x00, 0x00, 0x10};
// DVD+RW full format of 230540h blocks (type 26h).
inline constexpr List kDvdPlusRw{0x00, 0x82, 0x00, 0x08, 0x00, 0x23,
                                 0x05, 0x40, 0x98, 0x00, 0x00, 0x00};
// DVD-RAM full format of 222120h blocks of 2048 bytes (type 0).
inline constexpr List kDvdRamFull{0x00, 0x82, 0x00, 0x08, 0x00, 0x22,
                                  0x21, 0x20, 0x00, 0x00, 0x08, 0x00};

} // namespace dw::format_list
