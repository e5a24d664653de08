/*
 * Each Engine call is forwarded unchanged to the binding given at construction, and the binding's
 * answer is returned, except in discIs. The object keeps no state of its own beyond that
 * reference, so the binding must outlive it. Any order the calls need, such as selecting a device
 * before asking about its medium, is kept by the callers and the engine, not here. Because only
 * the binding is touched, the program's other classes reach the engine through the Engine
 * interface alone.
 */
#include "drives/BoundEngine.h"

#include "binding/EngineBinding.h"

namespace drives {

std::int32_t BoundEngine::initializeAspi(std::int32_t useAspi, const char* aspiLibrary) {
    return binding_.initializeAspi(useAspi, aspiLibrary);
}

std::int32_t BoundEngine::selectDeviceByLetter(std::int32_t driveLetter) {
    // The drive letter travels as its character code: DeviceDialogModel passes letter.unicode(),
    // so drive "E" arrives as 69.
    return binding_.selectDeviceByLetter(driveLetter);
}

std::int32_t BoundEngine::deviceCan(std::int32_t capabilityCode) {
    return binding_.deviceCan(capabilityCode);
}

std::int32_t BoundEngine::deviceIsBurner() {
    return binding_.deviceIsBurner();
}

std::int32_t BoundEngine::testUnitReady() {
    return binding_.testUnitReady();
}

std::int32_t BoundEngine::lockMedium() {
    return binding_.lockMedium();
}

std::int32_t BoundEngine::unlockMedium() {
    return binding_.unlockMedium();
}

std::int32_t BoundEngine::loadMedium() {
    return binding_.loadMedium();
}

std::int32_t BoundEngine::ejectMedium() {
    return binding_.ejectMedium();
}

std::int32_t BoundEngine::setDeviceSpeed(std::int32_t readSpeed, std::int32_t writeSpeed) {
    // Both speeds go to the binding in one call, read speed first, as the parameters stand.
    return binding_.setDeviceSpeed(readSpeed, writeSpeed);
}

std::int32_t BoundEngine::getReadSpeed() {
    return binding_.getReadSpeed();
}

std::int32_t BoundEngine::getWriteSpeed() {
    return binding_.getWriteSpeed();
}

std::int32_t BoundEngine::discIs() {
    // Only the low eight bits of the binding's answer are kept: 0x1234 comes back as 0x34, and -1
    // comes back as 255. This is the one call here whose answer differs from the binding's.
    return binding_.discIs() & 0xFF;
}

std::int32_t BoundEngine::erasable() {
    return binding_.erasable();
}

std::int32_t BoundEngine::writable() {
    return binding_.writable();
}

std::int32_t BoundEngine::sessionsOnDisc() {
    return binding_.sessionsOnDisc();
}

std::int32_t BoundEngine::getTotalBlocksOnDisc() {
    return binding_.getTotalBlocksOnDisc();
}

std::int32_t BoundEngine::getFreeBlocksOnDisc() {
    return binding_.getFreeBlocksOnDisc();
}

std::int32_t BoundEngine::getState() {
    return binding_.getState();
}

void BoundEngine::clearAll() {
    // The binding gives no answer for this call, so none is passed on.
    binding_.clearAll();
}

std::int32_t BoundEngine::setBurnProof(std::int32_t on) {
    return binding_.setBurnProof(on);
}

std::int32_t BoundEngine::setPerformOpc(std::int32_t on) {
    return binding_.setPerformOpc(on);
}

std::int32_t BoundEngine::createDir(const char* layoutParent, const char* name) {
    return binding_.createDir(layoutParent, name);
}

std::int32_t BoundEngine::insertFileWithName(const char* layoutDir, const char* sourceFile,
                                             const char* longName, const char* shortName,
                                             std::int32_t partial, std::int32_t startBlock,
                                             std::int32_t sizeBytes, std::int32_t sizeGiB) {
    // The eight arguments keep their order; sizeBytes and sizeGiB are passed as separate values,
    // not combined here.
    return binding_.insertFileWithName(layoutDir, sourceFile, longName, shortName, partial,
                                       startBlock, sizeBytes, sizeGiB);
}

std::int32_t BoundEngine::importSession(std::int32_t session, const char* layoutDir) {
    return binding_.importSession(session, layoutDir);
}

std::int32_t BoundEngine::setJolietFs(std::int32_t on) {
    return binding_.setJolietFs(on);
}

std::int32_t BoundEngine::setUdfBridge(std::int32_t on) {
    return binding_.setUdfBridge(on);
}

void BoundEngine::setVolumeId(const char* id) {
    binding_.setVolumeId(id);
}

std::int32_t BoundEngine::setReplaceFile(std::int32_t on) {
    return binding_.setReplaceFile(on);
}

std::int32_t BoundEngine::setTestWrite(std::int32_t on) {
    return binding_.setTestWrite(on);
}

std::int32_t BoundEngine::setFinalizeDisc(std::int32_t on) {
    return binding_.setFinalizeDisc(on);
}

std::int32_t BoundEngine::setCacheSize(std::int32_t bytes) {
    return binding_.setCacheSize(bytes);
}

std::int32_t BoundEngine::setSkipFileOnError(std::int32_t on) {
    return binding_.setSkipFileOnError(on);
}

std::int32_t BoundEngine::setFileErrorSkip(std::int32_t skip) {
    return binding_.setFileErrorSkip(skip);
}

std::int32_t BoundEngine::prepare() {
    return binding_.prepare();
}

std::int32_t BoundEngine::getImageSize() {
    return binding_.getImageSize();
}

std::int32_t BoundEngine::burn(CompletionCallback done, FileErrorCallback fileError,
                               std::int32_t userData, const char* fileErrorLogPath) {
    // Both callbacks and userData go to the binding untouched. BurnProgress passes the run's token
    // as userData, so the callbacks can tell which run they belong to.
    return binding_.burn(done, fileError, userData, fileErrorLogPath);
}

std::int32_t BoundEngine::getBlocksWritten() {
    // BurnProgress polls this on each progress tick. A 0 answer is shown as the track still being
    // set up.
    return binding_.getBlocksWritten();
}

void BoundEngine::abortBurn() {
    // BurnProgress asks for this once per stopped burn, after it has switched its timer off.
    binding_.abortBurn();
}

std::int32_t BoundEngine::eraseDisc(std::int32_t quick, CompletionCallback done) {
    // The completion callback has the same type as the one burn takes.
    return binding_.eraseDisc(quick, done);
}

std::int32_t BoundEngine::getErrorNumber() {
    return binding_.getErrorNumber();
}

} // namespace drives
