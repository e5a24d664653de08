#pragma once
// The recorder check for tests: answers as configured and records each call with
// whether a modal dialog was open (a check made while none is open may show a message).

#include "core/program/UiGate.h"
#include "job/DriveCheck.h"

#include <vector>

namespace job {

struct DriveCheckCall {
    int discType = 0;
    bool modalDialogOpen = false;
};

class FakeDriveCheck final : public DriveCheck {
public:
    explicit FakeDriveCheck(const core::UiGate& gate) : gate_(gate) {}

    bool checkDrivesForDiscType(int discType) override {
        calls.push_back({discType, gate_.modalDialogOpen});
        return canWriteDvd || discType == 0;
    }

    // Checks that could have shown the recorders' message.
    int loudChecks() const {
        int loud = 0;
        for (const DriveCheckCall& call : calls)
            loud += call.modalDialogOpen ? 0 : 1;
        return loud;
    }

    bool canWriteDvd = true;
    std::vector<DriveCheckCall> calls;

private:
    const core::UiGate& gate_;
};

} // namespace job
