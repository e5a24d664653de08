#pragma once

#include <cstdint>

namespace job {

// What a listing is for.
enum class ScanMode : std::int16_t {
    Backup = 0,
    Estimate = 1,
    IndexSearch = 3,
};

} // namespace job
