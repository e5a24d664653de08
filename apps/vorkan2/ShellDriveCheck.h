#pragma once
// The job's recorder check, answered by the drives services of the program.

#include "core/interfaces/DriveServices.h"
#include "job/DriveCheck.h"

namespace vorkan2 {

class ShellDriveCheck final : public job::DriveCheck {
public:
    explicit ShellDriveCheck(core::DriveServices& drives) : drives_(drives) {}

    bool checkDrivesForDiscType(int discType) override {
        return drives_.checkDrivesForDiscType(discType);
    }

private:
    core::DriveServices& drives_;
};

} // namespace vorkan2
