#pragma once
// The sense data of a failed command in the fixed layout the engine reads (key in byte 2,
// additional sense code in byte 12, qualifier in byte 13), whatever form the device used.

#include <array>
#include <cstdint>
#include <span>

namespace dw {

class SenseData {
public:
    static constexpr std::size_t kSize = 32;

    SenseData() = default;

    // Takes sense bytes as a device returned them: fixed format (70h/71h) is kept as it is,
    // descriptor format (72h/73h) is turned into the fixed layout.
    static SenseData fromDevice(std::span<const std::uint8_t> bytes);
    static SenseData fromCodes(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq);

    std::uint8_t key() const { return bytes_[2] & 0x0F; }
    std::uint8_t asc() const { return bytes_[12]; }
    std::uint8_t ascq() const { return bytes_[13]; }
    bool empty() const { return bytes_[0] == 0 && key() == 0 && asc() == 0 && ascq() == 0; }

    const std::array<std::uint8_t, kSize>& bytes() const { return bytes_; }

    friend bool operator==(const SenseData&, const SenseData&) = default;

private:
    std::array<std::uint8_t, kSize> bytes_{};
};

} // namespace dw
