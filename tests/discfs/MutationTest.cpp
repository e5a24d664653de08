// Bounded random mutation of small images: bytes and fields of the sectors that hold the
// descriptors and directories are changed at random, and the reader opens, walks, looks up and
// reads each result. Whatever it finds, it answers with values or errors and keeps its promises
// (VolumePromises.h, as the libFuzzer targets check them): no crash, no read outside its
// buffers (the sanitizers watch), no endless walk (the reads are counted). The images are
// crafted ones, the engine's, and the libFuzzer targets' seeds.

#include "CraftedImage.h"
#include "MemorySource.h"
#include "VolumePromises.h"

#include "tests/engine/ProducedImage.h"
#include "tests/engine/TempFolder.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/MutationRounds.h"

#include "discfs/IsoVolume.h"
#include "engine/object/ImageEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

namespace {

using namespace discfs;
using discfstest::MemorySource;

// More reads than this for one small image would mean the reader goes round in circles.
constexpr std::size_t kMaxReadsPerImage = 20'000;

class Mutator {
public:
    // Mutates the sectors in `structure` of `image`.
    Mutator(const std::vector<std::uint8_t>& image, const std::set<std::uint32_t>& structure,
            std::uint32_t seed)
        : random_(seed), sectors_(structure.begin(), structure.end()),
          imageSectors_(static_cast<std::uint32_t>(image.size() / 2048)) {}

    // Changes `image`; restore() puts it back.
    void mutate(std::vector<std::uint8_t>& image) {
        const int changes = pick(1, 4);
        for (int i = 0; i < changes; ++i) {
            const std::size_t at = offsetInStructure();
            switch (pick(0, 3)) {
            case 0: // one byte: a length, a flag, a name's length
                save(image, at, 1);
                image[at] = pickOf<std::uint8_t>(
                    {0, 1, 2, 33, 34, 0x7F, 0x80, 0xFF, static_cast<std::uint8_t>(pick(0, 255))});
                break;
            case 1: // a 32-bit field: an extent, a size, a volume size
                if (at + 4 > image.size())
                    break;
                save(image, at, 4);
                putLe32(image.data() + at,
                        pickOf<std::uint32_t>({0, 1, imageSectors_ - 1, imageSectors_,
                                               imageSectors_ + 1, 0x7FFFFFFF, 0xFFFFFFFF,
                                               static_cast<std::uint32_t>(pick(0, 4096)),
                                               static_cast<std::uint32_t>(random_())}));
                break;
            case 2: { // a record-sized piece copied elsewhere: folders that point at others
                const std::size_t from = offsetInStructure();
                const std::size_t length =
                    std::min<std::size_t>({34 + static_cast<std::size_t>(pick(0, 60)),
                                           image.size() - from, image.size() - at});
                save(image, at, length);
                std::memmove(image.data() + at, image.data() + from, length);
                break;
            }
            default: // a random byte anywhere in the structure
                save(image, at, 1);
                image[at] = static_cast<std::uint8_t>(random_());
                break;
            }
        }
    }

    void restore(std::vector<std::uint8_t>& image) {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            std::copy(it->bytes.begin(), it->bytes.end(), image.begin() + it->at);
        saved_.clear();
    }

private:
    struct Saved {
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    void save(const std::vector<std::uint8_t>& image, std::size_t at, std::size_t length) {
        saved_.push_back({at,
                          {image.begin() + static_cast<std::ptrdiff_t>(at),
                           image.begin() + static_cast<std::ptrdiff_t>(at + length)}});
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    template <class T>
    T pickOf(std::initializer_list<T> values) {
        return *(values.begin() + pick(0, static_cast<int>(values.size()) - 1));
    }
    std::size_t offsetInStructure() {
        const std::uint32_t sector =
            sectors_[static_cast<std::size_t>(pick(0, static_cast<int>(sectors_.size()) - 1))];
        // Most structure sits at the start of its sector.
        const int offset = pick(0, 3) == 0 ? pick(0, 2047) : pick(0, 255);
        return std::size_t{sector} * 2048 + static_cast<std::size_t>(offset);
    }
    static void putLe32(std::uint8_t* at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    std::mt19937 random_;
    std::vector<std::uint32_t> sectors_;
    std::uint32_t imageSectors_ = 0;
    std::vector<Saved> saved_;
};

// Opens, walks, looks up and reads whatever `image` holds.
void exercise(std::span<const std::uint8_t> image, std::uint32_t sessionStart, int iteration) {
    auto owned = std::make_unique<MemorySource>(image, sessionStart);
    MemorySource& source = *owned;
    auto opened = IsoVolume::open(std::move(owned));
    if (!opened) {
        EXPECT_FALSE(opened.error().text().empty());
        return;
    }
    EXPECT_EQ(discfstest::brokenVolumePromise(**opened), "") << "iteration " << iteration;
    EXPECT_LT(source.reads, kMaxReadsPerImage) << "iteration " << iteration;
}

// Mutates what the reader reads of `base` (below the data area at `structureEnd`) and
// exercises the reader on each result, `iterations` times in the normal run.
void runMutations(const std::vector<std::uint8_t>& base, std::uint32_t sessionStart,
                  std::uint32_t structureEnd, int iterations, std::uint32_t seed) {
    std::set<std::uint32_t> structure;
    {
        auto source = std::make_unique<MemorySource>(base, sessionStart);
        std::set<std::uint32_t> read;
        source->sectorsRead = &read;
        auto volume = IsoVolume::open(std::move(source));
        ASSERT_TRUE(volume) << volume.error().text();
        ASSERT_TRUE(
            (*volume)->walk([](const std::string&, const DirectoryEntry&) { return true; }));
        for (const std::uint32_t s : read)
            if (s < structureEnd &&
                std::any_of(base.begin() + s * 2048, base.begin() + (s + 1) * 2048,
                            [](std::uint8_t b) { return b != 0; }))
                structure.insert(s);
    }
    ASSERT_GE(structure.size(), 4u) << "descriptors and folders";
    Mutator mutator(base, structure, seed);
    std::vector<std::uint8_t> image = base;
    const int rounds = testsupport::mutationRounds(iterations);
    for (int i = 0; i < rounds; ++i) {
        mutator.mutate(image);
        exercise(image, sessionStart, i);
        mutator.restore(image);
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_TRUE(image == base);
}

TEST(Mutation, CraftedImagesWithMultiExtentFiles) {
    discfstest::CraftedImage image = discfstest::smallImage();
    discfstest::Record part = discfstest::Record::file(discfstest::ucs2(u"big.bin"), 34, 2048);
    part.flags = 0x80;
    image.directory(discfstest::kSmallJolietDocs, discfstest::kSmallJolietRoot,
                    {part, discfstest::Record::file(discfstest::ucs2(u"big.bin"), 31, 3000),
                     discfstest::Record::folder(discfstest::ucs2(u"Inner"), 24)});
    image.directory(24, discfstest::kSmallJolietDocs,
                    {discfstest::Record::file(discfstest::ucs2(u"deep.txt"), 30, 12)});
    runMutations(image.bytes(), 0, 30, 1500, 20240601);
}

TEST(Mutation, EngineImagesWithAUdfBridgeInALaterSession) {
    testing_support::TempFolder temp;
    dw::ImageEngine engine;
    engine.volumeId().set("Mutated");
    ASSERT_NE(engine.createDir(u"\\", u"Folder"), 0);
    ASSERT_NE(engine.insertFileWithName(u"\\Folder", {temp.writeFile("a.txt", "abc"), true},
                                        u"a.txt", u"", {}),
              0);
    ASSERT_NE(engine.insertFileWithName(u"\\",
                                        {temp.writeFile("b.bin", std::string(5000, 'b')), true},
                                        u"Makefile", u"", {}),
              0);
    ASSERT_NE(engine.prepare(), 0);
    constexpr std::uint32_t start = 64;
    const auto session = testing_support::produceImage(engine, {start, start});
    // Sized once and copied into: GCC 12 warns falsely about an insert at the end here.
    std::vector<std::uint8_t> disc(std::size_t{start} * 2048 + session.bytes().size(), 0);
    std::copy(session.bytes().begin(), session.bytes().end(),
              disc.begin() + std::ptrdiff_t{start} * 2048);
    const std::uint32_t dataStart = start + engine.plan()->dataStart;
    runMutations(disc, start, dataStart, 1500, 7);
}

// The seeds of the libFuzzer targets: images of the peer tools from their sector 16 on, of a
// first session and of a disc whose last session starts at sector 64.
std::vector<std::uint8_t> discOfSeed(const std::string& bytes) {
    const std::size_t used = 16 * 2048 + bytes.size();
    std::vector<std::uint8_t> disc(std::max<std::size_t>(512 * 2048, (used + 2047) / 2048 * 2048),
                                   0);
    std::copy(bytes.begin(), bytes.end(), disc.begin() + 16 * 2048);
    return disc;
}

TEST(Mutation, TheFuzzSeedsOfAFirstSession) {
    std::uint32_t seed = 1;
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("discfs/fuzz/seeds/first")) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> disc = discOfSeed(bytes);
        runMutations(disc, 0, static_cast<std::uint32_t>(disc.size() / 2048), 150, seed++);
    }
}

TEST(Mutation, TheFuzzSeedsOfALaterSession) {
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("discfs/fuzz/seeds/later")) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> disc = discOfSeed(bytes);
        runMutations(disc, 32, static_cast<std::uint32_t>(disc.size() / 2048), 600, 32);
    }
}

} // namespace
