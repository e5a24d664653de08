#pragma once
// The sectors of a disc image file: sector n at byte n x 2048. Sectors past the end of the
// file cannot be read.

#include "base/UniqueFd.h"
#include "discfs/SectorSource.h"

#include <filesystem>
#include <memory>

namespace discfs {

class ImageFileSource final : public SectorSource {
public:
    // Opens `file`; `sessionStart` is where the session to read begins (an image of a
    // multi-session disc holds the later sessions behind the first).
    static DiscResult<std::unique_ptr<ImageFileSource>> open(const std::filesystem::path& file,
                                                             std::uint32_t sessionStart = 0);

    DiscResult<void> read(std::uint32_t lba, std::span<std::uint8_t> out) override;
    std::uint32_t lastSessionStart() const override { return sessionStart_; }
    std::optional<std::uint32_t> sectorLimit() const override { return sectors_; }
    bool isCurrent() override { return true; }

private:
    ImageFileSource(base::UniqueFd fd, std::uint32_t sectors, std::uint32_t sessionStart,
                    std::string name);

    base::UniqueFd fd_;
    std::uint32_t sectors_;
    std::uint32_t sessionStart_;
    std::string name_;
};

} // namespace discfs
