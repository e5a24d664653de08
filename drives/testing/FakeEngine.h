#pragma once
// An engine for tests of the drives' logic: drives by letter with the answers a test sets,
// the engine's selection and speed rules, and a log of every call in order.

#include "drives/Engine.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace drives {

struct FakeDrive {
    bool identifies = true; // answers the identification when it is selected
    bool burner = true;
    std::set<int> capabilities; // do_DeviceCan codes that answer 1
    int media = 0;              // MediaCode
    int sessions = 0;
    int totalBlocks = 0;
    int freeBlocks = 0;
    int writable = 0;
    int maxReadSpeed = 0; // kB/s
    int maxWriteSpeed = 0;
    int readSpeed = 0; // what the drive runs at now
    int writeSpeed = 0;
};

class FakeEngine final : public Engine {
public:
    std::int32_t initializeAspi(std::int32_t useAspi, const char* aspiLibrary) override;
    std::int32_t selectDeviceByLetter(std::int32_t driveLetter) override;
    std::int32_t deviceCan(std::int32_t capabilityCode) override;
    std::int32_t deviceIsBurner() override;
    std::int32_t unlockMedium() override;
    std::int32_t loadMedium() override;
    std::int32_t ejectMedium() override;
    std::int32_t setDeviceSpeed(std::int32_t readSpeed, std::int32_t writeSpeed) override;
    std::int32_t getReadSpeed() override;
    std::int32_t getWriteSpeed() override;
    std::int32_t discIs() override;
    std::int32_t writable() override;
    std::int32_t sessionsOnDisc() override;
    std::int32_t getTotalBlocksOnDisc() override;
    std::int32_t getFreeBlocksOnDisc() override;
    std::int32_t setCacheSize(std::int32_t bytes) override;
    std::int32_t getErrorNumber() override;

    // The drives of the engine's device table by letter.
    std::map<char, FakeDrive> drives;
    // The answer of initializeAspi (the table is kept either way).
    std::int32_t initializeResult = 1;
    // Pending errors, taken front first.
    std::deque<std::int32_t> pendingErrors;

    // Every call in order: its name without "do_" and its arguments, e.g. "SetDeviceSpeed 0 0";
    // a drive letter as its character, "SelectDeviceByLetter E".
    std::vector<std::string> calls;
    // The calls whose name begins with `name`.
    std::vector<std::string> callsOf(const std::string& name) const;

    char selected() const { return selected_; }

private:
    // The selected drive; null when none is.
    FakeDrive* drive();
    std::int32_t log(std::string call, std::int32_t answer);

    char selected_ = 0;
};

} // namespace drives
