#pragma once
// The free and total 2048-byte blocks of the disc in the engine's selected drive,
// which FormatByteSize shows for a byte count of 0 in its disc modes. Implemented
// over the engine binding; without it no disc is known (0 blocks).

#include <cstdint>

namespace core {

class SelectedDiscBlocks {
public:
    virtual ~SelectedDiscBlocks() = default;
    virtual std::int64_t freeBlocks() = 0;
    virtual std::int64_t totalBlocks() = 0;
};

class NoSelectedDisc final : public SelectedDiscBlocks {
public:
    std::int64_t freeBlocks() override { return 0; }
    std::int64_t totalBlocks() override { return 0; }
};

} // namespace core
