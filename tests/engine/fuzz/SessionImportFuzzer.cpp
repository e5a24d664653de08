// libFuzzer target of the session import, built only with -DSUITE_FUZZ=ON and clang, and run
// by hand. The input is a list of byte patches, 5 bytes each (a little-endian offset into the
// first 150 sectors of a small image the engine builds itself, and the new byte), so that every
// input is a damaged version of a real session:
//   session_import_fuzzer -max_len=4000 corpus

#include "engine/burn/SessionImporter.h"
#include "engine/image/ImageProducer.h"
#include "engine/image/PosixSourceFiles.h"
#include "engine/layout/LayoutTree.h"
#include "engine/object/ImageEngine.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kHeaderBytes = 150 * 2048;

class SkipEverySource : public dw::SourceErrorHandler {
public:
    bool skipUnreadable(const std::string&, int) override { return true; }
};

// Folders and files with and without dots, nested, in a Joliet and an ISO 9660 tree.
std::vector<std::uint8_t> buildImage() {
    dw::ImageEngine engine;
    engine.setUdfBridge(false);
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
        source.path = "/nonexistent";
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

class MemoryDisc : public dw::SectorReader {
public:
    explicit MemoryDisc(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool read(std::uint32_t sector, std::span<std::uint8_t, kSectorBytes> out) override {
        if (std::uint64_t{sector} * kSectorBytes + kSectorBytes > bytes_.size())
            return false;
        std::memcpy(out.data(), bytes_.data() + std::size_t{sector} * kSectorBytes, kSectorBytes);
        return true;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> original = buildImage();
    std::vector<std::uint8_t> image = original;
    for (std::size_t i = 0; i + 5 <= size; i += 5) {
        std::uint32_t offset = 0;
        std::memcpy(&offset, data + i, 4);
        image[offset % std::min(kHeaderBytes, image.size())] = data[i + 4];
    }
    MemoryDisc disc(image);
    dw::LayoutTree tree;
    const std::uint64_t sectors = image.size() / 2048;
    dw::SessionImporter(tree, disc, static_cast<std::uint32_t>(sectors))
        .importVolume(0, tree.root());
    // What is imported points at data on the disc only.
    for (const auto& entry : tree.files())
        if (entry.imported && entry.importedExtent + (entry.size + 2047) / 2048 > sectors)
            __builtin_trap();
    return 0;
}
