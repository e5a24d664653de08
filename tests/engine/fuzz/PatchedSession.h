#pragma once
// What the session fuzzers share: a small first session the engine builds once (folders and
// files with and without dots, nested, in a Joliet and an ISO 9660 tree), damaged in place by
// the input and put back after each run, read through a sector reader of memory, and the
// promises of an imported tree.
//
// The input is a list of byte patches, 5 bytes each: a little-endian offset into the first 150
// sectors of the image, and the new byte.

#include "tests/engine/ImportPromises.h"

#include "engine/burn/SectorReader.h"
#include "engine/burn/SessionImporter.h"
#include "engine/image/ImageProducer.h"
#include "engine/image/PosixSourceFiles.h"
#include "engine/layout/LayoutDir.h"
#include "engine/layout/LayoutTree.h"
#include "engine/object/ImageEngine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace sessionfuzz {

inline void require(bool promise, const char* what) {
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

class SkipEverySource : public dw::SourceErrorHandler {
public:
    bool skipUnreadable(const std::string&, int) override { return true; }
};

inline std::vector<std::uint8_t> buildFirstSession() {
    dw::ImageEngine engine;
    engine.setUdfBridge(false);
    engine.volumeId().set("FUZZ");
    engine.createDir(u"", u"Photos");
    engine.createDir(u"Photos", u"2024");
    engine.createDir(u"Photos\\2024", u"deep");
    dw::LayoutTree& tree = engine.layout();
    const std::pair<const char16_t*, std::uint64_t> files[] = {
        {u"readme.txt", 100}, {u"NOTES", 3000}, {u"empty.dat", 0}, {u"big.bin", 70'000}};
    for (const auto& [name, size] : files) {
        dw::FileDescription file;
        file.name = name;
        file.size = size;
        dw::EntrySource source;
        source.path = "/nonexistent"; // written as zeros
        tree.addFileNode(*tree.findLayoutDir(u"Photos\\2024"), file, source);
        tree.addFileNode(tree.root(), file, source);
    }
    engine.prepare();
    dw::PosixSourceFiles sources;
    SkipEverySource skip;
    dw::ImageProducer producer(tree, engine.plan(), {0, 0}, dw::VolumeLabel{"FUZZ", u"FUZZ"},
                               1'700'000'000, sources, skip);
    std::vector<std::uint8_t> image(producer.sectors() * 2048);
    producer.produce(image);
    return image;
}

// The input's patches applied to `image` for as long as it lives; the bytes they changed are
// put back at its end, so the next run finds the image unchanged.
class Patches {
public:
    Patches(std::vector<std::uint8_t>& image, const std::uint8_t* data, std::size_t size)
        : image_(image) {
        const std::size_t reach = std::min<std::size_t>(150 * 2048, image.size());
        for (std::size_t i = 0; i + 5 <= size; i += 5) {
            std::uint32_t offset = 0;
            std::memcpy(&offset, data + i, 4);
            const std::size_t at = offset % reach;
            saved_.emplace_back(at, image[at]);
            image[at] = data[i + 4];
        }
    }
    ~Patches() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            image_[it->first] = it->second;
    }
    Patches(const Patches&) = delete;
    Patches& operator=(const Patches&) = delete;

private:
    std::vector<std::uint8_t>& image_;
    std::vector<std::pair<std::size_t, std::uint8_t>> saved_;
};

class MemoryDisc : public dw::SectorReader {
public:
    explicit MemoryDisc(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool read(std::uint32_t sector, std::span<std::uint8_t, kSectorBytes> out) override {
        if (std::uint64_t{sector} * kSectorBytes + kSectorBytes > bytes_.size())
            return false;
        std::memcpy(out.data(), bytes_.data() + std::size_t{sector} * kSectorBytes, kSectorBytes);
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// The import's promises (ImportPromises.h); a broken one aborts.
inline void requireImportedTreeSound(const dw::LayoutTree& tree, std::uint64_t sectors) {
    const std::string broken = testing_support::brokenImportPromise(tree, sectors);
    require(broken.empty(), broken.c_str());
}

} // namespace sessionfuzz
