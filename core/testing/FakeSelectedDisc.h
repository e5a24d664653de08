#pragma once
// The engine's selected disc for tests; counts how often it was asked.

#include "core/SelectedDiscBlocks.h"

namespace core {

class FakeSelectedDisc final : public SelectedDiscBlocks {
public:
    std::int64_t freeBlocks() override {
        ++queries;
        return free;
    }
    std::int64_t totalBlocks() override {
        ++queries;
        return total;
    }

    std::int64_t free = 0;
    std::int64_t total = 0;
    int queries = 0;
};

} // namespace core
