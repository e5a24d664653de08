#pragma once
// A busy pointer for tests: counts the spans and knows whether one is open.

#include "core/system/BusyPointer.h"

namespace core {

class CountingBusyPointer final : public BusyPointer {
public:
    void show() override {
        ++shows;
        ++open;
    }
    void restore() override { --open; }

    int shows = 0;
    int open = 0;
};

} // namespace core
