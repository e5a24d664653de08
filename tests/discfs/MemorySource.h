#pragma once
// Sectors held in memory, for crafted and mutated images: owned, or a view of bytes that
// outlive the source.

#include "discfs/SectorSource.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace discfstest {

class MemorySource final : public discfs::SectorSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes, std::uint32_t sessionStart = 0)
        : owned_(std::move(bytes)), sessionStart_(sessionStart) {
        owned_.resize((owned_.size() + 2047) / 2048 * 2048);
        bytes_ = owned_;
    }
    // `bytes` must be a whole number of sectors.
    MemorySource(std::span<const std::uint8_t> bytes, std::uint32_t sessionStart)
        : bytes_(bytes), sessionStart_(sessionStart) {}

    discfs::DiscResult<void> read(std::uint32_t lba, std::span<std::uint8_t> out) override {
        ++reads;
        if (sectorsRead)
            for (std::uint32_t s = 0; s < out.size() / 2048; ++s)
                sectorsRead->insert(lba + s);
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
    std::set<std::uint32_t>* sectorsRead = nullptr; // collects every sector read when set

private:
    std::vector<std::uint8_t> owned_;
    std::span<const std::uint8_t> bytes_;
    std::uint32_t sessionStart_;
};

} // namespace discfstest
