/*
 * Picks the emulated recorder, given the engine's clock, for an emulated drive and SG_IO for any
 * other kind, both opened on the drive's path.
 */
#include "TransportFactory.h"

#include "engine/device/EmulatedTransport.h"
#include "engine/device/SgIoTransport.h"

namespace dw {

std::unique_ptr<Transport> SystemTransportFactory::open(const discfs::MappedDrive& drive,
                                                        base::Clock& clock) {
    if (drive.kind == discfs::DriveKind::Emulated)
        return EmulatedTransport::open(drive.path, clock);
    return SgIoTransport::open(drive.path);
}

} // namespace dw
