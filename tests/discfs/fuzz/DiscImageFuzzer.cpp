// libFuzzer target of the disc reader, built only with -DSUITE_FUZZ=ON and clang, and run by
// hand: the input is an image from its sector 16 on (the 16 sectors before are zero), read the
// way the programs read a disc. Seeds are images of the peer tools without their first 32 KiB:
//   genisoimage -J -o seed.iso some-folder
//   dd if=seed.iso of=corpus/seed bs=2048 skip=16 count=64
//   discfs_fuzzer -max_len=200000 corpus

#include "discfs/DirectoryRecord.h"
#include "discfs/IsoVolume.h"

#include <cstring>
#include <vector>

namespace {

class FuzzSource final : public discfs::SectorSource {
public:
    explicit FuzzSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    discfs::DiscResult<void> read(std::uint32_t lba, std::span<std::uint8_t> out) override {
        const std::uint64_t at = std::uint64_t{lba} * discfs::kSectorSize;
        if (at + out.size() > bytes_.size())
            return discfs::discError(discfs::DiscErrorKind::ReadFailed);
        std::memcpy(out.data(), bytes_.data() + at, out.size());
        return {};
    }
    std::uint32_t lastSessionStart() const override { return 0; }
    std::optional<std::uint32_t> sectorLimit() const override {
        return static_cast<std::uint32_t>(bytes_.size() / discfs::kSectorSize);
    }
    bool isCurrent() override { return true; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every record the input would hold at any offset of a sector.
    const std::span<const std::uint8_t> input(data, size);
    for (std::size_t offset = 0; offset < std::min<std::size_t>(size, 2048); ++offset)
        (void)discfs::decodeDirectoryRecord(input.first(std::min<std::size_t>(size, 2048)), offset);

    std::vector<std::uint8_t> image(16 * discfs::kSectorSize, 0);
    image.insert(image.end(), data, data + size);
    image.resize((image.size() + discfs::kSectorSize - 1) / discfs::kSectorSize *
                 discfs::kSectorSize);
    auto volume = discfs::IsoVolume::open(std::make_unique<FuzzSource>(std::move(image)));
    if (!volume)
        return 0;
    std::vector<std::uint8_t> buffer(4096);
    std::size_t visits = 0;
    (void)(*volume)->walk([&](const std::string& path, const discfs::DirectoryEntry& entry) {
        if (entry.isFolder)
            (void)(*volume)->list(path);
        else
            (void)(*volume)->read(entry, entry.size / 2, buffer);
        (void)(*volume)->stat(path);
        return ++visits < 1000;
    });
    return 0;
}
