/*
 * Answers each engine call from the FakeDrive at the selected letter, most queries answering 0
 * when no drive is selected, and logs every call with its arguments. Erase and burn keep their
 * callback, user data and drive until finishOperation applies the result and calls back: inside
 * the start when completeAtOnce is set, later from the test otherwise. getState holds the erase
 * state for a few polls after its callback, and errors and written blocks come from queues the
 * test fills.
 */
#include "drives/testing/FakeEngine.h"

#include <algorithm>

namespace drives {

namespace {

// E.g. ("SetDeviceSpeed", {0, 0}) gives "SetDeviceSpeed 0 0".
std::string withArgs(std::string name, std::initializer_list<std::int32_t> args) {
    for (std::int32_t arg : args)
        name += ' ' + std::to_string(arg);
    return name;
}

std::string withTexts(std::string name, std::initializer_list<const char*> texts) {
    // A null text is logged as an empty pair of quotes.
    for (const char* text : texts)
        name += std::string(" \"") + (text ? text : "") + '"';
    return name;
}

// 0 asks for the drive's maximum; a drive takes no more than its maximum.
int takenSpeed(std::int32_t requested, int maximum) {
    // E.g. with maximum 5540: 0 or 8000 sets 5540, 2770 sets 2770.
    return requested == 0 ? maximum : std::min<int>(requested, maximum);
}

} // namespace

// Returns the answer so each method logs and answers in one statement.
std::int32_t FakeEngine::log(std::string call, std::int32_t answer) {
    calls.push_back(std::move(call));
    return answer;
}

FakeDrive* FakeEngine::drive() {
    // Looked up at each call, so a test's later edits to drives take effect; no selection, or a
    // letter no longer in the map, gives null.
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
    // Clears the selection; the drive table is left as the test set it.
    selected_ = 0;
    return log("InitializeASPI " + std::to_string(useAspi) + ' ' +
                   (aspiLibrary ? aspiLibrary : "<null>"),
               initializeResult);
}

std::int32_t FakeEngine::selectDeviceByLetter(std::int32_t driveLetter) {
    // Only the low byte is taken as the letter.
    const char letter = static_cast<char>(driveLetter & 0xFF);
    const auto found = drives.find(letter);
    const bool selects = letter != 0 && found != drives.end() && found->second.identifies;
    // A letter not in the map keeps the earlier selection.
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

std::int32_t FakeEngine::testUnitReady() {
    const FakeDrive* d = drive();
    // Ready needs a closed tray and either a known medium or unknownDisc.
    return log("TestUnitReady", d && !d->trayOpen && (d->media != 0 || d->unknownDisc) ? 1 : 0);
}

std::int32_t FakeEngine::lockMedium() {
    FakeDrive* d = drive();
    if (d)
        d->locked = true;
    return log("LockMedium", d ? 1 : 0);
}

std::int32_t FakeEngine::unlockMedium() {
    FakeDrive* d = drive();
    if (d)
        d->locked = false;
    return log("UnlockMedium", d ? 1 : 0);
}

std::int32_t FakeEngine::loadMedium() {
    FakeDrive* d = drive();
    if (d)
        d->trayOpen = false;
    return log("LoadMedium", d ? 1 : 0);
}

std::int32_t FakeEngine::ejectMedium() {
    FakeDrive* d = drive();
    if (d) {
        // Ejecting also unlocks.
        d->locked = false;
        d->trayOpen = true;
    }
    return log("EjectMedium", d ? 1 : 0);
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

std::int32_t FakeEngine::erasable() {
    const FakeDrive* d = drive();
    return log("Erasable", d ? d->erasable : 0);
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

std::int32_t FakeEngine::getState() {
    // State 2 stays while the erase callback is pending; after it, statePolls_ counts down. With
    // statePollsAfterErase 1, the first poll brings it to 0 and still answers 2, and the second
    // brings it to -1 and answers 0. A burn's state is already 0 when its callback runs.
    if (state_ != 0 && done_ == nullptr && erasing_ && --statePolls_ < 0)
        state_ = 0;
    return log("GetState", state_);
}

void FakeEngine::clearAll() {
    log("ClearAll", 0);
}

std::int32_t FakeEngine::setBurnProof(std::int32_t on) {
    return log(withArgs("SetBurnProof", {on}), on != 0 ? 1 : 0);
}

std::int32_t FakeEngine::setPerformOpc(std::int32_t on) {
    return log(withArgs("SetPerformOPC", {on}), on != 0 ? 1 : 0);
}

std::int32_t FakeEngine::createDir(const char* layoutParent, const char* name) {
    return log(withTexts("CreateDir", {layoutParent, name}), 1);
}

std::int32_t FakeEngine::insertFileWithName(const char* layoutDir, const char* sourceFile,
                                            const char* longName, const char* shortName,
                                            std::int32_t partial, std::int32_t startBlock,
                                            std::int32_t sizeBytes, std::int32_t sizeGiB) {
    return log(
        withArgs(withTexts("InsertFileWithName", {layoutDir, sourceFile, longName, shortName}),
                 {partial, startBlock, sizeBytes, sizeGiB}),
        1);
}

std::int32_t FakeEngine::importSession(std::int32_t session, const char* layoutDir) {
    return log(withTexts(withArgs("ImportSession", {session}), {layoutDir}), importResult);
}

std::int32_t FakeEngine::setJolietFs(std::int32_t on) {
    // The bool converts to 1 or 0.
    return log(withArgs("SetJolietFS", {on}), on != 0);
}

std::int32_t FakeEngine::setUdfBridge(std::int32_t on) {
    return log(withArgs("SetUDFBridge", {on}), on != 0);
}

void FakeEngine::setVolumeId(const char* id) {
    log(withTexts("SetVolumeID", {id}), 0);
}

std::int32_t FakeEngine::setReplaceFile(std::int32_t on) {
    return log(withArgs("SetReplaceFile", {on}), on != 0);
}

std::int32_t FakeEngine::setTestWrite(std::int32_t on) {
    return log(withArgs("SetTestWrite", {on}), on != 0);
}

std::int32_t FakeEngine::setFinalizeDisc(std::int32_t on) {
    return log(withArgs("SetFinalizeDisc", {on}), on != 0);
}

std::int32_t FakeEngine::setCacheSize(std::int32_t bytes) {
    // Answers no less than 2 MiB: 1 MiB answers 2097152, 64 MiB answers 67108864.
    return log(withArgs("SetCacheSize", {bytes}), std::max<std::int32_t>(bytes, 2'097'152));
}

std::int32_t FakeEngine::setSkipFileOnError(std::int32_t on) {
    return log(withArgs("SetSkipFileOnError", {on}), on != 0);
}

std::int32_t FakeEngine::setFileErrorSkip(std::int32_t skip) {
    return log(withArgs("SetFileError_Skip", {skip}), skip != 0);
}

std::int32_t FakeEngine::prepare() {
    return log("Prepare", prepareResult);
}

std::int32_t FakeEngine::getImageSize() {
    return log("GetImageSize", imageSize);
}

std::int32_t FakeEngine::burn(CompletionCallback done, FileErrorCallback, std::int32_t userData,
                              const char* fileErrorLogPath) {
    log(std::string("Burn ") + (fileErrorLogPath ? fileErrorLogPath : "<null>"), 0);
    // Refused with 0 and no state change when the test says so or an earlier operation has not
    // called back; the call is logged either way.
    if (burnStartResult == 0 || done_ != nullptr)
        return 0;
    done_ = done;
    userData_ = userData;
    erasing_ = false;
    operationDrive_ = selected_;
    state_ = 1;
    // Restarts the reported blocks until getBlocksWritten takes a queued value.
    lastBlocks_ = 0;
    if (completeAtOnce)
        finishOperation();
    return 1;
}

std::int32_t FakeEngine::getBlocksWritten() {
    // E.g. queue {10, 20}: 10, 20, then 20 again; an empty queue repeats the last value.
    if (!blocksWritten.empty()) {
        lastBlocks_ = blocksWritten.front();
        if (blocksWritten.size() > 1)
            blocksWritten.pop_front();
    }
    return log("GetBlocksWritten", lastBlocks_);
}

void FakeEngine::abortBurn() {
    log("AbortBurn", 0);
    // On an idle engine only the call is logged.
    if (state_ == 0)
        return;
    pendingErrors.push_front(4); // the engine's own error comes before the drive's
    // State 6 makes finishOperation report the burn as failed even when burnFailed is false.
    state_ = 6;
}

std::int32_t FakeEngine::eraseDisc(std::int32_t quick, CompletionCallback done) {
    log(withArgs("EraseDisc", {quick}), 0);
    if (eraseStartResult == 0 || done_ != nullptr)
        return 0;
    done_ = done;
    userData_ = 0;
    erasing_ = true;
    operationDrive_ = selected_;
    state_ = 2;
    if (completeAtOnce)
        finishOperation();
    return 1;
}

void FakeEngine::finishOperation(bool burnFailed) {
    // done_ is cleared before the callback so the callback can start a new operation.
    const CompletionCallback done = done_;
    if (done == nullptr)
        return;
    done_ = nullptr;
    const auto found = drives.find(operationDrive_);
    FakeDrive* d = found == drives.end() ? nullptr : &found->second;
    if (erasing_) {
        // A drive removed from the map meanwhile counts as a failed erase.
        const bool failed = d == nullptr || d->eraseFails;
        if (!failed) {
            // A successful erase leaves no session and the whole disc free.
            d->sessions = 0;
            d->freeBlocks = d->totalBlocks;
        }
        statePolls_ = statePollsAfterErase;
        done(failed ? 1 : 0, 0);
    } else {
        // Read before the state is reset, so an abort reaches the callback.
        const bool aborted = state_ == 6;
        state_ = 0;
        done(burnFailed || aborted ? 1 : 0, userData_);
    }
}

std::int32_t FakeEngine::getErrorNumber() {
    std::int32_t number = 0;
    // An empty queue answers 0.
    if (!pendingErrors.empty()) {
        number = pendingErrors.front();
        pendingErrors.pop_front();
    }
    return log("GetErrorNumber", number);
}

} // namespace drives
