#pragma once
// Opens the transport of a drive of the letter map: SG_IO for /dev/srN, the emulated recorder
// for an emulated drive (which takes its time on the engine's clock when it is paced). Tests
// put their own transports in its place.

#include "base/Clock.h"
#include "discfs/DriveLetterMap.h"
#include "engine/device/Transport.h"

#include <memory>

namespace dw {

class TransportFactory {
public:
    virtual ~TransportFactory() = default;
    // Null when the drive cannot be opened.
    virtual std::unique_ptr<Transport> open(const discfs::MappedDrive& drive,
                                            base::Clock& clock) = 0;
};

class SystemTransportFactory final : public TransportFactory {
public:
    std::unique_ptr<Transport> open(const discfs::MappedDrive& drive, base::Clock& clock) override;
};

} // namespace dw
