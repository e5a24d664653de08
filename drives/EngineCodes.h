#pragma once
// The codes the engine answers with: the kind of disc in the selected drive (MediaCode, from
// do_DiscIs) and what a recorder can do (CapabilityCode, asked with do_DeviceCan).

namespace drives {

namespace media {
inline constexpr int kNone = 0;
inline constexpr int kCdRom = 1;
inline constexpr int kCdR = 2;
inline constexpr int kCdRw = 3;
inline constexpr int kDvdRom = 4;
inline constexpr int kDvdR = 5;
inline constexpr int kDvdRam = 6;
inline constexpr int kDvdRw = 7; // never reported; named like the other DVD-RW kinds
inline constexpr int kDvdRwRestricted = 8;
inline constexpr int kDvdRwSequential = 9;
inline constexpr int kDvdPlusRw = 10;
inline constexpr int kDvdPlusR = 11;
inline constexpr int kDvdPlusRDl = 12;
inline constexpr int kDdcdRom = 13;
inline constexpr int kDdcdR = 14;
inline constexpr int kDdcdRw = 15;
} // namespace media

namespace capability {
// Writing: 11 CD-R, 12 CD-RW, then the DVD kinds in this order.
inline constexpr int kWriteDvdRam = 13;
inline constexpr int kWriteDvdR = 14;
inline constexpr int kWriteDvdRw = 15;
inline constexpr int kWriteDvdPlusRw = 16;
inline constexpr int kWriteDvdPlusR = 17;
inline constexpr int kWriteDvdPlusRDl = 18;
} // namespace capability

// Pressed discs, which take no data.
inline bool isReadOnlyDisc(int mediaCode) {
    return mediaCode == media::kCdRom || mediaCode == media::kDvdRom ||
           mediaCode == media::kDdcdRom;
}

// The kinds that take the DVD speed unit and the DVD speed choices.
inline bool isDvdDisc(int mediaCode) {
    return mediaCode >= media::kDvdRom && mediaCode <= media::kDvdPlusRDl;
}

} // namespace drives
