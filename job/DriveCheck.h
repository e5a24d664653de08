#pragma once
// The check that the configured recorders can write a disc type. The drives side
// implements it (it lists the recorders afresh and reports a failure by itself unless
// a modal dialog is open); the job only uses its answer.

namespace job {

class DriveCheck {
public:
    virtual ~DriveCheck() = default;

    // discType: the position in the disc type list (0 CD, 1 DVD, 2 DVD+R DL).
    virtual bool checkDrivesForDiscType(int discType) = 0;
};

} // namespace job
