/*
 * Sense data carried by failing commands: a sense key, an additional code and a qualifier.
 * Handlers pass a code to c.fail, and medium checks return one, with kNone meaning the step
 * succeeded. Equality covers all three bytes, so callers can test a result with != sense::kNone.
 */
#pragma once
// Sense key, additional sense code and qualifier of the emulated drive's answers, with the
// conditions a real MMC recorder reports.

#include <cstdint>

namespace emu {

struct SenseCode {
    std::uint8_t key = 0;
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;

    // The qualifier counts, so kLbaOutOfRange and kInvalidWriteAddress compare unequal though they
    // share key and additional code.
    friend bool operator==(const SenseCode&, const SenseCode&) = default;
};

namespace sense {
inline constexpr SenseCode kNone{0x0, 0x00, 0x00};
// Key 2 means not ready: the 04h group reports work still in progress, and the 3Ah group reports
// that no disc is present.
inline constexpr SenseCode kBecomingReady{0x2, 0x04, 0x01};
inline constexpr SenseCode kFormatInProgress{0x2, 0x04, 0x04};
inline constexpr SenseCode kOperationInProgress{0x2, 0x04, 0x07};
inline constexpr SenseCode kLongWriteInProgress{0x2, 0x04, 0x08};
inline constexpr SenseCode kNoMedium{0x2, 0x3A, 0x00};
inline constexpr SenseCode kNoMediumTrayClosed{0x2, 0x3A, 0x01};
inline constexpr SenseCode kNoMediumTrayOpen{0x2, 0x3A, 0x02};
inline constexpr SenseCode kWriteError{0x3, 0x0C, 0x00};
inline constexpr SenseCode kLossOfStreaming{0x3, 0x0C, 0x09}; // a buffer underrun
inline constexpr SenseCode kInternalTargetFailure{0x4, 0x44, 0x00};
inline constexpr SenseCode kUnrecoveredReadError{0x3, 0x11, 0x00};
inline constexpr SenseCode kSessionFixationError{0x3, 0x72, 0x00};
// Key 5 means illegal request: the command or its data is refused and the disc is left as it was.
inline constexpr SenseCode kInvalidOpcode{0x5, 0x20, 0x00};
inline constexpr SenseCode kLbaOutOfRange{0x5, 0x21, 0x00};
inline constexpr SenseCode kInvalidWriteAddress{0x5, 0x21, 0x02};
inline constexpr SenseCode kInvalidFieldInCdb{0x5, 0x24, 0x00};
inline constexpr SenseCode kInvalidFieldInParameters{0x5, 0x26, 0x00};
inline constexpr SenseCode kCommandSequenceError{0x5, 0x2C, 0x00};
inline constexpr SenseCode kIncompatibleFormat{0x5, 0x30, 0x02};
inline constexpr SenseCode kCannotWriteIncompatible{0x5, 0x30, 0x05};
inline constexpr SenseCode kCannotFormat{0x5, 0x30, 0x06};
inline constexpr SenseCode kRemovalPrevented{0x5, 0x53, 0x02};
// Key 6 means unit attention, reported to signal a medium change or reset.
inline constexpr SenseCode kMediumMayHaveChanged{0x6, 0x28, 0x00};
inline constexpr SenseCode kPowerOnReset{0x6, 0x29, 0x00};
} // namespace sense

} // namespace emu
