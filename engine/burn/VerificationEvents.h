#pragma once
// The caller's verification callbacks, their user value and the verify log, as
// do_SetDataVerificationEvents sets them.

#include "engine/include/discwright.h"

#include <cstdint>
#include <string>

namespace dw {

struct VerificationEvents {
    VerifyStartCallback start = nullptr;
    VerifyFileCallback file = nullptr;
    VerifyEndCallback end = nullptr;
    std::int32_t userData = 0;
    std::string logPath; // "" for no log
};

} // namespace dw
