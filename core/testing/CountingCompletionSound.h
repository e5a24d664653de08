#pragma once
// A completion sound for tests: counts how often it played.

#include "core/system/CompletionSound.h"

namespace core {

class CountingCompletionSound final : public CompletionSound {
public:
    void play() override { ++plays; }
    int plays = 0;
};

} // namespace core
