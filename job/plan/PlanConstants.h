#pragma once
// Fixed values of the disc plan: capacities, per-row costs, split sizes and limits.

#include <array>
#include <cstdint>
#include <string_view>

namespace job {

inline constexpr std::int64_t kMiB = 1'048'576;

// Planned capacity per position of the job's disc-type list; any other position plans a CD.
inline constexpr std::array<std::int64_t, 3> kDiscCapacity{720'183'296, 4'689'297'408,
                                                           8'531'214'336};
inline constexpr std::array<std::string_view, 3> kDiscTypeText{"CD 700MB", "DVD 4.7GB", "DVD+R DL"};

inline constexpr std::int64_t kDiscReserve = 16'777'216; // counted on every disc first
inline constexpr std::int64_t kRowOverhead = 4'096;      // per row placed on a disc
inline constexpr std::int64_t kSplitMargin = 8'192;      // kept free at a disc-boundary cut
inline constexpr std::int64_t kPieceAlignment = 2'048;
inline constexpr std::int64_t kMaxIsoFileSize = 2'147'483'648;
inline constexpr std::int64_t kGigabytePieceSize = 1'073'741'824;
inline constexpr std::int64_t kGigabyteLastPieceLimit = 1'084'227'584;
// The image records 32-bit sizes: nothing planned may reach 4 GiB.
inline constexpr std::int64_t kFourGiB = 4'294'967'296;
inline constexpr std::int64_t kLargestPiece = 4'294'965'248; // 4 GiB less one sector

inline constexpr std::size_t kNameLengthLimit = 107;
inline constexpr std::size_t kPieceNameLengthLimit = 103; // room for ".001"

inline constexpr int kDiscLimit = 100;
inline constexpr std::size_t kRowLimit = 1'000'000;

// The engine's layout tables per disc.
inline constexpr int kLayoutEntryLimit = 200'000;
inline constexpr int kLayoutDirectoryLimit = 65'000;

// Split thresholds by list position (MiB).
inline constexpr std::array<int, 13> kSplitFileSizeMiB{5,   10,  20,  30,  40,  50, 100,
                                                       200, 300, 400, 500, 600, 700};
inline constexpr std::array<int, 15> kSplitDiscSpaceMiB{1,  2,  3,   4,   5,   10,  20, 30,
                                                        40, 50, 100, 200, 300, 400, 500};

inline constexpr std::string_view kInstallerName = "_Mendloft_Installer.exe";

inline std::int64_t discCapacity(int discType) {
    return discType >= 0 && discType < 3 ? kDiscCapacity[static_cast<std::size_t>(discType)]
                                         : kDiscCapacity[0];
}

inline std::string_view discTypeText(int discType) {
    return discType >= 0 && discType < 3 ? kDiscTypeText[static_cast<std::size_t>(discType)]
                                         : kDiscTypeText[0];
}

inline bool isDvd(int discType) {
    return discType == 1 || discType == 2;
}

} // namespace job
