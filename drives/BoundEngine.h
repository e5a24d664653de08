/*
 * Declares the final Engine whose overrides all answer through one binding::EngineBinding held by
 * reference. The binding is only forward-declared here, so includers of this header need not see
 * it, and the source file includes it. The overrides match the Engine interface one for one, and
 * none of them is inline, so every call passes through the source file's forwarding.
 */
#pragma once
// The drives' engine calls over the program's binding of the engine library. A missing
// library or procedure answers 0, as a failed engine call does.

#include "drives/Engine.h"

namespace binding {
// A forward declaration is enough, because the class keeps only a reference to the binding.
class EngineBinding;
}

namespace drives {

// Final, so no later class can change how the overrides forward.
class BoundEngine final : public Engine {
public:
    // Explicit, so a binding never turns into an engine by implicit conversion. Only the reference
    // is stored, so the binding must stay alive as long as this engine.
    explicit BoundEngine(binding::EngineBinding& binding) : binding_(binding) {}

    std::int32_t initializeAspi(std::int32_t useAspi, const char* aspiLibrary) override;
    std::int32_t selectDeviceByLetter(std::int32_t driveLetter) override;
    std::int32_t deviceCan(std::int32_t capabilityCode) override;
    std::int32_t deviceIsBurner() override;
    std::int32_t testUnitReady() override;
    std::int32_t lockMedium() override;
    std::int32_t unlockMedium() override;
    std::int32_t loadMedium() override;
    std::int32_t ejectMedium() override;
    std::int32_t setDeviceSpeed(std::int32_t readSpeed, std::int32_t writeSpeed) override;
    std::int32_t getReadSpeed() override;
    std::int32_t getWriteSpeed() override;
    // The one override whose answer is narrowed to the low byte of the binding's.
    std::int32_t discIs() override;
    std::int32_t erasable() override;
    std::int32_t writable() override;
    std::int32_t sessionsOnDisc() override;
    std::int32_t getTotalBlocksOnDisc() override;
    std::int32_t getFreeBlocksOnDisc() override;
    std::int32_t getState() override;
    void clearAll() override;
    std::int32_t createDir(const char* layoutParent, const char* name) override;
    std::int32_t insertFileWithName(const char* layoutDir, const char* sourceFile,
                                    const char* longName, const char* shortName,
                                    std::int32_t partial, std::int32_t startBlock,
                                    std::int32_t sizeBytes, std::int32_t sizeGiB) override;
    std::int32_t importSession(std::int32_t session, const char* layoutDir) override;
    std::int32_t setJolietFs(std::int32_t on) override;
    std::int32_t setUdfBridge(std::int32_t on) override;
    void setVolumeId(const char* id) override;
    std::int32_t setReplaceFile(std::int32_t on) override;
    std::int32_t setTestWrite(std::int32_t on) override;
    std::int32_t setBurnProof(std::int32_t on) override;
    std::int32_t setPerformOpc(std::int32_t on) override;
    std::int32_t setFinalizeDisc(std::int32_t on) override;
    std::int32_t setCacheSize(std::int32_t bytes) override;
    std::int32_t setSkipFileOnError(std::int32_t on) override;
    std::int32_t setFileErrorSkip(std::int32_t skip) override;
    std::int32_t prepare() override;
    std::int32_t getImageSize() override;
    // The callbacks and userData are passed on as given; the program's own callbacks come from
    // BurnProgress.
    std::int32_t burn(CompletionCallback done, FileErrorCallback fileError, std::int32_t userData,
                      const char* fileErrorLogPath) override;
    std::int32_t getBlocksWritten() override;
    void abortBurn() override;
    std::int32_t eraseDisc(std::int32_t quick, CompletionCallback done) override;
    std::int32_t getErrorNumber() override;

private:
    // A reference member cannot be rebound, so a BoundEngine cannot be copy-assigned, and it
    // always answers through the same binding.
    binding::EngineBinding& binding_;
};

} // namespace drives
