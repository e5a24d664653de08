#pragma once
// How a burn ends on the disc, after the data, a failure or an abort alike: the track, session
// or disc closed the way the disc kind needs, the drive waited for, the disc unlocked, loaded
// and made ready again.

#include <cstdint>

namespace dw {

class DriveDevice;

struct ClosingPlan {
    std::uint8_t kind = 0;     // MediaCode of the disc
    std::uint8_t sessions = 0; // do_SessionsOnDisc when the writer started
    bool testWrite = false;
    bool burnProof = true;
    bool finalize = false; // no further session can be added
};

class DiscClosing {
public:
    // False when the drive did not become ready in time: the disc may not be closed.
    static bool close(DriveDevice& device, const ClosingPlan& plan);

private:
    static bool closeByKind(DriveDevice& device, const ClosingPlan& plan);
};

} // namespace dw
