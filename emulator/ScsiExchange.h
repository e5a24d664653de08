#pragma once
// One command exchange with the emulated drive: the entry point that a transport adapter
// wraps. Mirrors what SG_IO carries: CDB bytes, data direction, data buffer and time-out in;
// SCSI status, sense bytes and residual out.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace emu {

enum class Direction { None, In, Out };

namespace status {
inline constexpr std::uint8_t kGood = 0x00;
inline constexpr std::uint8_t kCheckCondition = 0x02;
inline constexpr std::uint8_t kBusy = 0x08;
} // namespace status

struct ScsiRequest {
    std::span<const std::uint8_t> cdb;
    Direction direction = Direction::None;
    std::span<std::uint8_t> data;         // read from for Out, filled for In
    std::chrono::milliseconds timeout{0}; // commands complete at once; kept for the contract
};

struct ScsiReply {
    std::uint8_t status = status::kGood;
    std::array<std::uint8_t, 18> sense{}; // fixed format (70h); valid when senseLength > 0
    std::size_t senseLength = 0;
    std::size_t residual = 0; // bytes of the data buffer not transferred
};

} // namespace emu
