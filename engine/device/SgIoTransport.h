#pragma once
// The transport of a real recorder: SG_IO on /dev/srN. The device is opened for reading and
// writing without blocking (an empty drive must open), or for reading only when that is all
// the user may do; the descriptor stays open until the object goes, because the kernel unlocks
// the door at the last close.

#include "base/UniqueFd.h"
#include "engine/device/Transport.h"

#include <filesystem>
#include <memory>

namespace dw {

class SgIoTransport final : public Transport {
public:
    // Null when the device cannot be opened at all.
    static std::unique_ptr<SgIoTransport> open(const std::filesystem::path& device);

    TransportResult execute(const Cdb& cdb, DataDirection direction, std::span<std::uint8_t> buffer,
                            std::chrono::milliseconds timeout) override;
    bool reopen() override;

    bool readOnly() const { return readOnly_; }

private:
    SgIoTransport(std::filesystem::path device, base::UniqueFd fd, bool readOnly);
    static base::UniqueFd openDevice(const std::filesystem::path& device, bool& readOnly);

    std::filesystem::path device_;
    base::UniqueFd fd_;
    bool readOnly_ = false;
};

} // namespace dw
