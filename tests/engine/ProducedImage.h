#pragma once
// Images produced in tests straight from an engine's layout and plan, at any start sector and
// UDF base (what a later session needs), without the reader and writer threads.

#include "ImageBytes.h"

#include "engine/image/ImageProducer.h"
#include "engine/object/ImageEngine.h"

#include <cstdint>
#include <string>

namespace testing_support {

// A source-error handler that skips every unreadable source and counts them.
class SkipAllSources : public dw::SourceErrorHandler {
public:
    bool skipUnreadable(const std::string&, int) override {
        ++skipped;
        return true;
    }
    int skipped = 0;
};

inline constexpr std::int64_t kBuildTime = 1'700'000'000; // 2023-11-14 22:13:20 UTC

// The whole image of `engine`'s prepared layout; fails the test when the producer does not end
// exactly where its plan says.
ImageBytes produceImage(dw::ImageEngine& engine, dw::ImageOrigin origin = {},
                        std::int64_t nowUtc = kBuildTime);

// Only the first `sectors` sectors (the header, the boot image and the UDF file entries), so that
// large sparse sources are never read.
ImageBytes produceHead(dw::ImageEngine& engine, std::uint64_t sectors, dw::ImageOrigin origin = {});

// Writes the image at sector `origin.start` of a (sparse) file, behind whatever the file holds,
// as a later session lies on a disc.
void produceIntoFile(dw::ImageEngine& engine, dw::ImageOrigin origin, const std::string& path);

} // namespace testing_support
