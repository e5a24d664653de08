#pragma once
// Sectors held in memory, for crafted and mutated images.

#include "discfs/SectorSource.h"

#include <cstring>
#include <string>
#include <vector>

namespace discfstest {

class MemorySource final : public discfs::SectorSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes, std::uint32_t sessionStart = 0)
        : bytes_(std::move(bytes)), sessionStart_(sessionStart) {
        bytes_.resize((bytes_.size() + 2047) / 2048 * 2048);
    }

    discfs::DiscResult<void> read(std::uint32_t lba, std::span<std::uint8_t> out) override {
        ++reads;
        const std::uint64_t at = std::uint64_t{lba} * 2048;
        if (at + out.size() > bytes_.size())
            return discfs::discError(discfs::DiscErrorKind::ReadFailed,
                                     "sector " + std::to_string(lba));
        std::memcpy(out.data(), bytes_.data() + at, out.size());
        return {};
    }
    std::uint32_t lastSessionStart() const override { return sessionStart_; }
    std::optional<std::uint32_t> sectorLimit() const override {
        return static_cast<std::uint32_t>(bytes_.size() / 2048);
    }
    bool isCurrent() override { return true; }

    std::size_t reads = 0;

private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t sessionStart_;
};

} // namespace discfstest
