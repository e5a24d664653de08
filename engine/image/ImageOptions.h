#pragma once
// The settings that shape an image plan: which trees it carries and the boot image.

#include <cstdint>
#include <string>

namespace dw {

struct ImageOptions {
    bool joliet = true;
    bool udfBridge = true;
    bool longNameMode = false;
    // El Torito boot image; no boot record when the path is empty.
    std::string bootImagePath;
    std::uint64_t bootImageBytes = 0; // one of the accepted sizes, measured when it was chosen

    bool hasBootImage() const { return !bootImagePath.empty(); }
};

} // namespace dw
