#pragma once
// The engine's codes for the kind of disc in a drive (MediaCode) and for what a drive can do
// (CapabilityCode), and the MMC profiles the disc codes come from.

#include <cstdint>

namespace dw {

namespace media {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kCdRom = 1;
inline constexpr std::uint8_t kCdR = 2;
inline constexpr std::uint8_t kCdRw = 3;
inline constexpr std::uint8_t kDvdRom = 4;
inline constexpr std::uint8_t kDvdMinusR = 5;
inline constexpr std::uint8_t kDvdRam = 6;
inline constexpr std::uint8_t kDvdMinusRw = 7; // never detected; treated as DVD-RW
inline constexpr std::uint8_t kDvdMinusRwRestricted = 8;
inline constexpr std::uint8_t kDvdMinusRwSequential = 9;
inline constexpr std::uint8_t kDvdPlusRw = 10;
inline constexpr std::uint8_t kDvdPlusR = 11;
inline constexpr std::uint8_t kDvdPlusRDl = 12;
inline constexpr std::uint8_t kDdcdRom = 13;
inline constexpr std::uint8_t kDdcdR = 14;
inline constexpr std::uint8_t kDdcdRw = 15;

// The MediaCode of an MMC current profile; 0 for any profile not listed.
std::uint8_t fromProfile(std::uint16_t profile);
} // namespace media

namespace capability {
inline constexpr int kReadCdR = 1;
inline constexpr int kReadCdRw = 2;
inline constexpr int kReadDvdRam = 3;
inline constexpr int kReadDvdMinusR = 4;
inline constexpr int kReadDvdMinusRw = 5;
inline constexpr int kReadDvdPlusRw = 6;
inline constexpr int kReadDvdPlusR = 7;
inline constexpr int kReadDvdPlusRDl = 8;
inline constexpr int kWriteCdR = 11;
inline constexpr int kWriteCdRw = 12;
inline constexpr int kWriteDvdRam = 13;
inline constexpr int kWriteDvdMinusR = 14;
inline constexpr int kWriteDvdMinusRw = 15;
inline constexpr int kWriteDvdPlusRw = 16;
inline constexpr int kWriteDvdPlusR = 17;
inline constexpr int kWriteDvdPlusRDl = 18;
inline constexpr int kTestWrite = 21;
inline constexpr int kBufferUnderrunProtection = 22;
inline constexpr int kOpenCommandLog = 72;
inline constexpr int kCloseCommandLog = 73;
inline constexpr int kWriteAddressQuirk = 77;
} // namespace capability

} // namespace dw
