#include "drives/testing/FakeEngine.h"

#include <algorithm>

namespace drives {

namespace {

std::string withArgs(std::string name, std::initializer_list<std::int32_t> args) {
    for (std::int32_t arg : args)
        name += ' ' + std::to_string(arg);
    return name;
}

// 0 asks for the drive's maximum; a drive takes no more than its maximum.
int takenSpeed(std::int32_t requested, int maximum) {
    return requested == 0 ? maximum : std::min<int>(requested, maximum);
}

} // namespace

std::int32_t FakeEngine::log(std::string call, std::int32_t answer) {
    calls.push_back(std::move(call));
    return answer;
}

FakeDrive* FakeEngine::drive() {
    const auto found = drives.find(selected_);
    return found == drives.end() ? nullptr : &found->second;
}

std::vector<std::string> FakeEngine::callsOf(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.rfind(name, 0) == 0)
            out.push_back(call);
    return out;
}

std::int32_t FakeEngine::initializeAspi(std::int32_t useAspi, const char* aspiLibrary) {
    selected_ = 0;
    return log("InitializeASPI " + std::to_string(useAspi) + ' ' +
                   (aspiLibrary ? aspiLibrary : "<null>"),
               initializeResult);
}

std::int32_t FakeEngine::selectDeviceByLetter(std::int32_t driveLetter) {
    const char letter = static_cast<char>(driveLetter & 0xFF);
    const auto found = drives.find(letter);
    const bool selects = letter != 0 && found != drives.end() && found->second.identifies;
    if (found != drives.end() && letter != 0)
        selected_ = letter; // an unidentified drive is selected, but fails
    return log(std::string("SelectDeviceByLetter ") + letter, selects ? 1 : 0);
}

std::int32_t FakeEngine::deviceCan(std::int32_t capabilityCode) {
    const FakeDrive* d = drive();
    return log(withArgs("DeviceCan", {capabilityCode}),
               d && d->capabilities.count(capabilityCode) ? 1 : 0);
}

std::int32_t FakeEngine::deviceIsBurner() {
    const FakeDrive* d = drive();
    return log("DeviceIsBurner", d && d->burner ? 1 : 0);
}

std::int32_t FakeEngine::unlockMedium() {
    return log("UnlockMedium", drive() ? 1 : 0);
}

std::int32_t FakeEngine::loadMedium() {
    return log("LoadMedium", drive() ? 1 : 0);
}

std::int32_t FakeEngine::ejectMedium() {
    return log("EjectMedium", drive() ? 1 : 0);
}

std::int32_t FakeEngine::setDeviceSpeed(std::int32_t readSpeed, std::int32_t writeSpeed) {
    FakeDrive* d = drive();
    if (d) {
        d->readSpeed = takenSpeed(readSpeed, d->maxReadSpeed);
        d->writeSpeed = takenSpeed(writeSpeed, d->maxWriteSpeed);
    }
    return log(withArgs("SetDeviceSpeed", {readSpeed, writeSpeed}), d ? 1 : 0);
}

std::int32_t FakeEngine::getReadSpeed() {
    const FakeDrive* d = drive();
    return log("GetReadSpeed", d ? d->readSpeed : 0);
}

std::int32_t FakeEngine::getWriteSpeed() {
    const FakeDrive* d = drive();
    return log("GetWriteSpeed", d ? d->writeSpeed : 0);
}

std::int32_t FakeEngine::discIs() {
    const FakeDrive* d = drive();
    return log("DiscIs", d ? d->media : 0);
}

std::int32_t FakeEngine::writable() {
    const FakeDrive* d = drive();
    return log("Writable", d ? d->writable : 0);
}

std::int32_t FakeEngine::sessionsOnDisc() {
    const FakeDrive* d = drive();
    return log("SessionsOnDisc", d ? d->sessions : 0);
}

std::int32_t FakeEngine::getTotalBlocksOnDisc() {
    const FakeDrive* d = drive();
    return log("GetTotalBlocksOnDisc", d ? d->totalBlocks : 0);
}

std::int32_t FakeEngine::getFreeBlocksOnDisc() {
    const FakeDrive* d = drive();
    return log("GetFreeBlocksOnDisc", d ? d->freeBlocks : 0);
}

std::int32_t FakeEngine::setCacheSize(std::int32_t bytes) {
    return log(withArgs("SetCacheSize", {bytes}), std::max<std::int32_t>(bytes, 2'097'152));
}

std::int32_t FakeEngine::getErrorNumber() {
    std::int32_t number = 0;
    if (!pendingErrors.empty()) {
        number = pendingErrors.front();
        pendingErrors.pop_front();
    }
    return log("GetErrorNumber", number);
}

} // namespace drives
