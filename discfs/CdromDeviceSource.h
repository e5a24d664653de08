#pragma once
// The disc in a CD/DVD drive, read from its block device (/dev/srN) at the last session the
// kernel reports. Opening needs read permission on the device, as every disc reader does.
//
// The kernel learns a disc's sessions and size when the disc is loaded, and keeps the
// sectors it has read: a session written since, without the disc leaving the drive, stays
// unseen. Read from the drive, the source asks the drive itself for the last session and
// reads every sector with its own READ command, past the kernel's cache and its idea of the
// disc's size; where the drive refuses such commands, the kernel's view is taken with its
// cached sectors dropped.

#include "base/UniqueFd.h"
#include "discfs/SectorSource.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace discfs {

enum class DeviceReading { Kernel, Drive };

class CdromDeviceSource final : public SectorSource {
public:
    static DiscResult<std::unique_ptr<CdromDeviceSource>>
    open(const std::filesystem::path& device, DeviceReading reading = DeviceReading::Kernel);

    DiscResult<void> read(std::uint32_t lba, std::span<std::uint8_t> out) override;
    std::uint32_t lastSessionStart() const override { return sessionStart_; }
    std::optional<std::uint32_t> sectorLimit() const override { return sectorLimit_; }
    bool isCurrent() override;

private:
    CdromDeviceSource(base::UniqueFd fd, std::string name) : fd_(std::move(fd)), name_(name) {}

    // Reads through the drive's own commands; false when it refused them.
    bool readFromDrive(std::uint32_t lba, std::span<std::uint8_t> out);
    DiscResult<std::uint32_t> kernelSessionStart();

    base::UniqueFd fd_;
    std::string name_;
    bool fromDrive_ = false;
    std::uint32_t sessionStart_ = 0;
    std::optional<std::uint32_t> sectorLimit_;
    // The session's first volume descriptor as it was at the open: another disc put in
    // meanwhile shows another one.
    std::vector<std::uint8_t> descriptor_;
};

} // namespace discfs
