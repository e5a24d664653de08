#pragma once
// Opens the transport of a drive of the letter map: SG_IO for /dev/srN, the emulated recorder
// for an emulated drive. Tests put their own transports in its place.

#include "discfs/DriveLetterMap.h"
#include "engine/device/Transport.h"

#include <memory>

namespace dw {

class TransportFactory {
public:
    virtual ~TransportFactory() = default;
    // Null when the drive cannot be opened.
    virtual std::unique_ptr<Transport> open(const discfs::MappedDrive& drive) = 0;
};

class SystemTransportFactory final : public TransportFactory {
public:
    std::unique_ptr<Transport> open(const discfs::MappedDrive& drive) override;
};

} // namespace dw
