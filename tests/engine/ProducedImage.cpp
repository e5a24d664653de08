/*
 * Produces images from a prepared ImageEngine: the whole image into memory, only its first
 * sectors, or written into a file at the origin's start sector. Each helper builds a producer over
 * POSIX source files with SkipAllSources as the error handler. Failures are reported as gtest
 * expectations rather than return codes.
 */
#include "ProducedImage.h"

#include "engine/image/PosixSourceFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace testing_support {

namespace {

std::unique_ptr<dw::ImageProducer> makeProducer(dw::ImageEngine& engine, dw::ImageOrigin origin,
                                                std::int64_t nowUtc, dw::SourceFiles& files,
                                                dw::SourceErrorHandler& errors) {
    EXPECT_NE(engine.plan(), nullptr) << "the layout must be prepared";
    return std::make_unique<dw::ImageProducer>(
        engine.layout(), engine.plan(), origin,
        dw::VolumeLabel{engine.volumeId().narrow(), engine.volumeId().wide()}, nowUtc, files,
        errors);
}

} // namespace

ImageBytes produceImage(dw::ImageEngine& engine, dw::ImageOrigin origin, std::int64_t nowUtc) {
    dw::PosixSourceFiles files;
    SkipAllSources errors;
    auto producer = makeProducer(engine, origin, nowUtc, files, errors);
    std::vector<std::uint8_t> bytes(producer->sectors() * 2048);
    EXPECT_TRUE(producer->produce(bytes));
    EXPECT_TRUE(producer->complete());
    return ImageBytes(std::move(bytes));
}

// Fills only the first `sectors` sectors and does not check `complete()`, since the image is left
// unfinished.
ImageBytes produceHead(dw::ImageEngine& engine, std::uint64_t sectors, dw::ImageOrigin origin) {
    dw::PosixSourceFiles files;
    SkipAllSources errors;
    auto producer = makeProducer(engine, origin, kBuildTime, files, errors);
    std::vector<std::uint8_t> bytes(sectors * 2048);
    EXPECT_TRUE(producer->produce(bytes));
    return ImageBytes(std::move(bytes));
}

void produceIntoFile(dw::ImageEngine& engine, dw::ImageOrigin origin, const std::string& path) {
    dw::PosixSourceFiles files;
    SkipAllSources errors;
    auto producer = makeProducer(engine, origin, kBuildTime, files, errors);
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600); // keeps what lies before
    ASSERT_GE(fd, 0);
    std::vector<std::uint8_t> chunk(65536);
    // The byte offset is the start sector times 2048, for example start 16 gives 32768.
    off_t at = static_cast<off_t>(origin.start) * 2048;
    while (producer->produced() < producer->sectors()) {
        // Writes at most 32 sectors at a time, which is 65536 bytes and exactly fills `chunk`.
        const std::size_t sectors =
            std::min<std::uint64_t>(32, producer->sectors() - producer->produced());
        ASSERT_TRUE(producer->produce(std::span(chunk).first(sectors * 2048)));
        ASSERT_EQ(pwrite(fd, chunk.data(), sectors * 2048, at),
                  static_cast<ssize_t>(sectors * 2048));
        at += static_cast<off_t>(sectors * 2048);
    }
    close(fd);
    EXPECT_TRUE(producer->complete());
}

} // namespace testing_support
