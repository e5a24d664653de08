#pragma once
// The job's recorder check, answered by the drives services of the program.

#include "core/interfaces/DriveServices.h"
#include "job/DriveCheck.h"

namespace core {

class ShellDriveCheck final : public job::DriveCheck {
public:
    explicit ShellDriveCheck(DriveServices& drives) : drives_(drives) {}

    bool checkDrivesForDiscType(int discType) override {
        return drives_.checkDrivesForDiscType(discType);
    }

private:
    DriveServices& drives_;
};

} // namespace core
