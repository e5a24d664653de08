#pragma once
// The transport of an emulated recorder: each command goes to the emulated drive's execute
// entry point, so the engine's whole command path runs against it.

#include "base/Clock.h"
#include "emulator/EmulatedDrive.h"
#include "engine/device/Transport.h"

#include <filesystem>
#include <memory>

namespace dw {

class EmulatedTransport final : public Transport {
public:
    // Null when the folder holds no usable drive. A paced drive takes its time on `clock`.
    static std::unique_ptr<EmulatedTransport> open(const std::filesystem::path& driveFolder,
                                                   base::Clock& clock);

    explicit EmulatedTransport(std::unique_ptr<emu::EmulatedDrive> drive);

    TransportResult execute(const Cdb& cdb, DataDirection direction, std::span<std::uint8_t> buffer,
                            std::chrono::milliseconds timeout) override;
    bool reopen() override { return true; }

    emu::EmulatedDrive& drive() { return *drive_; }

private:
    std::unique_ptr<emu::EmulatedDrive> drive_;
};

} // namespace dw
