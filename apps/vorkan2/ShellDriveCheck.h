#pragma once
// The job's recorder check, answered by the drives services of the program.

#include "core/interfaces/DriveServices.h"
#include "job/DriveCheck.h"

namespace core {

class ShellDriveCheck final : public job::DriveCheck {
public:
    explicit ShellDriveCheck(DriveServices& drives) : drives_(drives) {}

    bool CheckDrivesForDiscType(int discType) override {
        return drives_.CheckDrivesForDiscType(discType);
    }

private:
    DriveServices& drives_;
};

} // namespace core
