/*
 * Binds the engine library at run time. Each wrapper names a Procedure and the value to return on
 * failure. call asks resolve for the address, casts it to the pointer type of the engine's
 * declaration and calls it with the wrapper's arguments. resolve opens the library on its first
 * use, trying the candidate paths in order, then looks up each procedure by export name at that
 * procedure's first call and caches the address or its absence. One mutex covers the load and the
 * lookups, so each is tried once per binding object, and a missing library or procedure makes
 * every later call return its failed value without reaching the engine.
 */
#include "binding/EngineBinding.h"

#include <dlfcn.h>

#include <cstdio>
#include <utility>

namespace binding {

// Each enumerator's value indexes kProcedureNames, looked_ and procedures_. A new procedure goes
// into this enum and the name table at the same position and raises kProcedureCount.
enum class EngineBinding::Procedure : std::size_t {
    InitializeASPI,
    SelectDeviceByLetter,
    DeviceCan,
    DeviceIsBurner,
    TestUnitReady,
    LockMedium,
    UnlockMedium,
    LoadMedium,
    EjectMedium,
    SetDeviceSpeed,
    GetReadSpeed,
    GetWriteSpeed,
    DiscIs,
    Erasable,
    Writable,
    SessionsOnDisc,
    GetTotalBlocksOnDisc,
    GetFreeBlocksOnDisc,
    GetState,
    ClearAll,
    CreateDir,
    InsertFileWithName,
    ImportSession,
    SetJolietFS,
    SetUDFBridge,
    SetVolumeID,
    SetReplaceFile,
    SetTestWrite,
    SetBurnProof,
    SetPerformOPC,
    SetFinalizeDisc,
    SetCacheSize,
    SetSkipFileOnError,
    SetFileErrorSkip,
    Prepare,
    GetImageSize,
    Burn,
    GetBlocksWritten,
    AbortBurn,
    EraseDisc,
    GetErrorNumber,
    GetErrorString,
};

namespace {

// Export names in the order of EngineBinding::Procedure.
constexpr std::array<const char*, 42> kProcedureNames = {
    "do_InitializeASPI",
    "do_SelectDeviceByLetter",
    "do_DeviceCan",
    "do_DeviceIsBurner",
    "do_TestUnitReady",
    "do_LockMedium",
    "do_UnlockMedium",
    "do_LoadMedium",
    "do_EjectMedium",
    "do_SetDeviceSpeed",
    "do_GetReadSpeed",
    "do_GetWriteSpeed",
    "do_DiscIs",
    "do_Erasable",
    "do_Writable",
    "do_SessionsOnDisc",
    "do_GetTotalBlocksOnDisc",
    "do_GetFreeBlocksOnDisc",
    "do_GetState",
    "do_ClearAll",
    "do_CreateDir",
    "do_InsertFileWithName",
    "do_ImportSession",
    "do_SetJolietFS",
    "do_SetUDFBridge",
    "do_SetVolumeID",
    "do_SetReplaceFile",
    "do_SetTestWrite",
    "do_SetBurnProof",
    "do_SetPerformOPC",
    "do_SetFinalizeDisc",
    "do_SetCacheSize",
    "do_SetSkipFileOnError",
    "do_SetFileError_Skip",
    "do_Prepare",
    "do_GetImageSize",
    "do_Burn",
    "do_GetBlocksWritten",
    "do_AbortBurn",
    "do_EraseDisc",
    "do_GetErrorNumber",
    "do_GetErrorString",
};

} // namespace

// Nothing is loaded here; the candidates are kept until the first resolve.
EngineBinding::EngineBinding(std::vector<std::string> libraryCandidates)
    : candidates_(std::move(libraryCandidates)) {}

// dlclose runs only when a candidate was opened; the cached addresses are not used after this.
EngineBinding::~EngineBinding() {
    if (library_ != nullptr)
        dlclose(library_);
}

// Returns the procedure's address, or null when the library did not load or lacks the export. A
// null result is cached like a found one, so a missing procedure is looked up and reported only
// once.
void* EngineBinding::resolve(Procedure procedure) {
    std::lock_guard lock(mutex_);
    // The flag is set before the attempt, so a failed load is not retried and its message is
    // printed only once.
    if (!loadTried_) {
        loadTried_ = true;
        std::string causes;
        for (const auto& candidate : candidates_) {
            // RTLD_NOW binds all of the library's undefined symbols at load time, so a library
            // with unresolved dependencies fails here instead of at a later call. RTLD_LOCAL keeps
            // its symbols from resolving references of libraries opened later. The first candidate
            // that opens wins.
            library_ = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (library_ != nullptr)
                break;
            // dlerror gives this failure's reason, or null, and then the candidate's path stands
            // in. Each reason goes on its own indented line, so two failed candidates give two
            // lines after the colon.
            const char* cause = dlerror();
            causes += "\n  " + (cause ? std::string(cause) : candidate);
        }
        // Said once: every later call of the program answers as a failed engine call.
        if (library_ == nullptr)
            std::fprintf(stderr, "The engine library %s cannot be loaded:%s\n", kEngineLibraryName,
                         causes.c_str());
    }
    const auto index = static_cast<std::size_t>(procedure);
    // Skipped when the load failed, so procedures_ stays null for every procedure.
    if (library_ != nullptr && !looked_[index]) {
        looked_[index] = true;
        // Clears any pending error so the dlerror below reports only this lookup.
        dlerror();
        procedures_[index] = dlsym(library_, kProcedureNames[index]);
        if (procedures_[index] == nullptr) {
            const char* cause = dlerror();
            std::fprintf(stderr, "The engine library lacks the procedure %s: %s\n",
                         kProcedureNames[index], cause ? cause : "no address");
        }
    }
    return procedures_[index];
}

// Function is named by each wrapper as the pointer type of the engine's declaration. Result is
// deduced from failed, so the failed value fixes the type returned. Args are deduced from the
// wrapper's arguments and converted to the engine's parameter types at the pointer call.
template <typename Function, typename Result, typename... Args>
Result EngineBinding::call(Procedure procedure, Result failed, Args... args) {
    void* address = resolve(procedure);
    if (address == nullptr)
        return failed;
    // A call through a pointer takes no default arguments, so each wrapper must pass as many
    // arguments as the engine declaration has.
    return reinterpret_cast<Function>(address)(args...);
}

std::int32_t EngineBinding::initializeAspi(std::int32_t useAspi, const char* aspiLibrary) {
    // The engine procedure takes two more arguments, both passed here as 0. 0 is also the result
    // when the procedure cannot be reached.
    return call<decltype(&do_InitializeASPI)>(Procedure::InitializeASPI, 0, useAspi, aspiLibrary, 0,
                                              0);
}

std::int32_t EngineBinding::selectDeviceByLetter(std::int32_t driveLetter) {
    return call<decltype(&do_SelectDeviceByLetter)>(Procedure::SelectDeviceByLetter, 0,
                                                    driveLetter);
}

std::int32_t EngineBinding::deviceCan(std::int32_t code) {
    return call<decltype(&do_DeviceCan)>(Procedure::DeviceCan, 0, code);
}

std::int32_t EngineBinding::deviceIsBurner() {
    return call<decltype(&do_DeviceIsBurner)>(Procedure::DeviceIsBurner, 0);
}

std::int32_t EngineBinding::testUnitReady() {
    return call<decltype(&do_TestUnitReady)>(Procedure::TestUnitReady, 0);
}

std::int32_t EngineBinding::lockMedium() {
    return call<decltype(&do_LockMedium)>(Procedure::LockMedium, 0);
}

std::int32_t EngineBinding::unlockMedium() {
    return call<decltype(&do_UnlockMedium)>(Procedure::UnlockMedium, 0);
}

std::int32_t EngineBinding::loadMedium() {
    return call<decltype(&do_LoadMedium)>(Procedure::LoadMedium, 0);
}

std::int32_t EngineBinding::ejectMedium() {
    return call<decltype(&do_EjectMedium)>(Procedure::EjectMedium, 0);
}

std::int32_t EngineBinding::setDeviceSpeed(std::int32_t readSpeed, std::int32_t writeSpeed) {
    return call<decltype(&do_SetDeviceSpeed)>(Procedure::SetDeviceSpeed, 0, readSpeed, writeSpeed);
}

std::int32_t EngineBinding::getReadSpeed() {
    return call<decltype(&do_GetReadSpeed)>(Procedure::GetReadSpeed, 0);
}

std::int32_t EngineBinding::getWriteSpeed() {
    return call<decltype(&do_GetWriteSpeed)>(Procedure::GetWriteSpeed, 0);
}

std::int32_t EngineBinding::discIs() {
    return call<decltype(&do_DiscIs)>(Procedure::DiscIs, 0);
}

std::int32_t EngineBinding::erasable() {
    return call<decltype(&do_Erasable)>(Procedure::Erasable, 0);
}

std::int32_t EngineBinding::writable() {
    return call<decltype(&do_Writable)>(Procedure::Writable, 0);
}

std::int32_t EngineBinding::sessionsOnDisc() {
    return call<decltype(&do_SessionsOnDisc)>(Procedure::SessionsOnDisc, 0);
}

std::int32_t EngineBinding::getTotalBlocksOnDisc() {
    return call<decltype(&do_GetTotalBlocksOnDisc)>(Procedure::GetTotalBlocksOnDisc, 0);
}

std::int32_t EngineBinding::getFreeBlocksOnDisc() {
    return call<decltype(&do_GetFreeBlocksOnDisc)>(Procedure::GetFreeBlocksOnDisc, 0);
}

std::int32_t EngineBinding::getState() {
    return call<decltype(&do_GetState)>(Procedure::GetState, 0);
}

std::int32_t EngineBinding::clearAll() {
    return call<decltype(&do_ClearAll)>(Procedure::ClearAll, 0);
}

std::int32_t EngineBinding::createDir(const char* layoutParent, const char* name) {
    return call<decltype(&do_CreateDir)>(Procedure::CreateDir, 0, layoutParent, name);
}

std::int32_t EngineBinding::insertFileWithName(const char* layoutDir, const char* sourceFile,
                                               const char* longName, const char* shortName,
                                               std::int32_t partial, std::int32_t startBlock,
                                               std::int32_t sizeBytes, std::int32_t sizeGiB) {
    return call<decltype(&do_InsertFileWithName)>(Procedure::InsertFileWithName, 0, layoutDir,
                                                  sourceFile, longName, shortName, partial,
                                                  startBlock, sizeBytes, sizeGiB);
}

std::int32_t EngineBinding::importSession(std::int32_t session, const char* layoutDir) {
    return call<decltype(&do_ImportSession)>(Procedure::ImportSession, 0, session, layoutDir);
}

std::int32_t EngineBinding::setJolietFs(std::int32_t on) {
    return call<decltype(&do_SetJolietFS)>(Procedure::SetJolietFS, 0, on);
}

std::int32_t EngineBinding::setUdfBridge(std::int32_t on) {
    return call<decltype(&do_SetUDFBridge)>(Procedure::SetUDFBridge, 0, on);
}

// There is no result to fall back on, so this resolves directly instead of using call and does
// nothing when the procedure is missing.
void EngineBinding::setVolumeId(const char* id) {
    if (void* address = resolve(Procedure::SetVolumeID))
        reinterpret_cast<decltype(&do_SetVolumeID)>(address)(id);
}

std::int32_t EngineBinding::setReplaceFile(std::int32_t on) {
    return call<decltype(&do_SetReplaceFile)>(Procedure::SetReplaceFile, 0, on);
}

std::int32_t EngineBinding::setTestWrite(std::int32_t on) {
    return call<decltype(&do_SetTestWrite)>(Procedure::SetTestWrite, 0, on);
}

std::int32_t EngineBinding::setBurnProof(std::int32_t on) {
    return call<decltype(&do_SetBurnProof)>(Procedure::SetBurnProof, 0, on);
}

std::int32_t EngineBinding::setPerformOpc(std::int32_t on) {
    return call<decltype(&do_SetPerformOPC)>(Procedure::SetPerformOPC, 0, on);
}

std::int32_t EngineBinding::setFinalizeDisc(std::int32_t on) {
    return call<decltype(&do_SetFinalizeDisc)>(Procedure::SetFinalizeDisc, 0, on);
}

std::int32_t EngineBinding::setCacheSize(std::int32_t bytes) {
    return call<decltype(&do_SetCacheSize)>(Procedure::SetCacheSize, 0, bytes);
}

std::int32_t EngineBinding::setSkipFileOnError(std::int32_t on) {
    return call<decltype(&do_SetSkipFileOnError)>(Procedure::SetSkipFileOnError, 0, on);
}

std::int32_t EngineBinding::setFileErrorSkip(std::int32_t skip) {
    // The export behind this procedure is named do_SetFileError_Skip, with an underscore the
    // enumerator lacks.
    return call<decltype(&do_SetFileError_Skip)>(Procedure::SetFileErrorSkip, 0, skip);
}

std::int32_t EngineBinding::prepare() {
    return call<decltype(&do_Prepare)>(Procedure::Prepare, 0);
}

std::int32_t EngineBinding::getImageSize() {
    return call<decltype(&do_GetImageSize)>(Procedure::GetImageSize, 0);
}

std::int32_t EngineBinding::burn(CompletionCallback done, FileErrorCallback fileError,
                                 std::int32_t userData, const char* fileErrorLogPath) {
    return call<decltype(&do_Burn)>(Procedure::Burn, 0, done, fileError, userData,
                                    fileErrorLogPath);
}

std::int32_t EngineBinding::getBlocksWritten() {
    return call<decltype(&do_GetBlocksWritten)>(Procedure::GetBlocksWritten, 0);
}

std::int32_t EngineBinding::abortBurn() {
    return call<decltype(&do_AbortBurn)>(Procedure::AbortBurn, 0);
}

std::int32_t EngineBinding::eraseDisc(std::int32_t quick, CompletionCallback done) {
    return call<decltype(&do_EraseDisc)>(Procedure::EraseDisc, 0, quick, done);
}

std::int32_t EngineBinding::getErrorNumber() {
    return call<decltype(&do_GetErrorNumber)>(Procedure::GetErrorNumber, 0);
}

const char* EngineBinding::getErrorString() {
    // The cast makes Result const char* instead of std::nullptr_t, so the engine's text can be
    // returned through call and a failure gives null.
    return call<decltype(&do_GetErrorString)>(Procedure::GetErrorString,
                                              static_cast<const char*>(nullptr));
}

} // namespace binding
