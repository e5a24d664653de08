#pragma once
// The disc in a CD/DVD drive, read from its block device (/dev/srN) at the last session the
// kernel reports. Opening needs read permission on the device, as every disc reader does.

#include "base/UniqueFd.h"
#include "discfs/SectorSource.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace discfs {

class CdromDeviceSource final : public SectorSource {
public:
    static DiscResult<std::unique_ptr<CdromDeviceSource>> open(const std::filesystem::path& device);

    DiscResult<void> read(std::uint32_t lba, std::span<std::uint8_t> out) override;
    std::uint32_t lastSessionStart() const override { return sessionStart_; }
    std::optional<std::uint32_t> sectorLimit() const override { return sectorLimit_; }
    bool isCurrent() override;

private:
    CdromDeviceSource(base::UniqueFd fd, std::string name) : fd_(std::move(fd)), name_(name) {}

    base::UniqueFd fd_;
    std::string name_;
    std::uint32_t sessionStart_ = 0;
    std::optional<std::uint32_t> sectorLimit_;
    // The session's first volume descriptor as it was at the open: another disc put in
    // meanwhile shows another one.
    std::vector<std::uint8_t> descriptor_;
};

} // namespace discfs
