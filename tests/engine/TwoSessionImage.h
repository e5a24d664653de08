#pragma once
// A disc image file holding two sessions made by the engine: the first with "old.bin" from
// sector 0, the second at sector `kStart` with "old.bin" imported from the first (its data is
// not written again) and "new folder\new.bin" written anew. Both sessions carry the UDF bridge.

#include "TempFolder.h"

#include <cstdint>
#include <string>

namespace testing_support {

struct TwoSessionImage {
    static constexpr std::uint32_t kStart = 30'000;
    std::string oldData;
    std::string newData;
    std::uint32_t secondSectors = 0; // the second session's image size
};

// Writes the image to `disc`; failures are reported to the running test (check HasFailure()).
TwoSessionImage writeTwoSessionImage(TempFolder& temp, const std::string& disc);

} // namespace testing_support
