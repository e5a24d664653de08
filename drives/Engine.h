#pragma once
// The burning engine as the drives subsystem calls it: one procedure per engine call it uses,
// each answering as the engine's export does (1/0, counts, codes), on the device the engine
// selected last. The program binds the one engine library it loads (BoundEngine); tests of
// pure logic use a fake that records the calls. Actions that need further engine calls add
// them here.

#include "engine/include/discwright.h"

#include <cstdint>

namespace drives {

class Engine {
public:
    virtual ~Engine() = default;

    // Recorders.
    // Lists the recorders anew; no device is selected afterwards. 1 when any was found.
    virtual std::int32_t initializeAspi(std::int32_t useAspi, const char* aspiLibrary) = 0;
    // Selects the device with that drive letter (the character code); 0 when there is none.
    virtual std::int32_t selectDeviceByLetter(std::int32_t driveLetter) = 0;

    // Drive control on the selected device.
    virtual std::int32_t deviceCan(std::int32_t capabilityCode) = 0;
    virtual std::int32_t deviceIsBurner() = 0;
    // 1 when a disc is loaded and ready.
    virtual std::int32_t testUnitReady() = 0;
    virtual std::int32_t lockMedium() = 0;
    virtual std::int32_t unlockMedium() = 0;
    virtual std::int32_t loadMedium() = 0;
    virtual std::int32_t ejectMedium() = 0;
    // kB/s; 0 for the drive's maximum.
    virtual std::int32_t setDeviceSpeed(std::int32_t readSpeed, std::int32_t writeSpeed) = 0;
    virtual std::int32_t getReadSpeed() = 0;
    virtual std::int32_t getWriteSpeed() = 0;

    // Disc information on the selected device.
    // The MediaCode of the disc (only the low byte of the engine's answer means anything).
    virtual std::int32_t discIs() = 0;
    virtual std::int32_t erasable() = 0;
    virtual std::int32_t writable() = 0;
    virtual std::int32_t sessionsOnDisc() = 0;
    virtual std::int32_t getTotalBlocksOnDisc() = 0;
    virtual std::int32_t getFreeBlocksOnDisc() = 0;
    // 0 idle; an erase's state while one runs, else the burn's (EngineState).
    virtual std::int32_t getState() = 0;

    // Layout of the next image: empties it. A layout path names a folder of it:
    // "\"-separated, "\" or "" the root. The creates and inserts answer a non-zero handle, or
    // 0 when refused.
    virtual void clearAll() = 0;
    virtual std::int32_t createDir(const char* layoutParent, const char* name) = 0;
    // With partial non-zero the entry holds sizeGiB x 2^30 + sizeBytes bytes of the source
    // from byte startBlock x 2048; shortName "" leaves the short name to the engine.
    virtual std::int32_t insertFileWithName(const char* layoutDir, const char* sourceFile,
                                            const char* longName, const char* shortName,
                                            std::int32_t partial, std::int32_t startBlock,
                                            std::int32_t sizeBytes, std::int32_t sizeGiB) = 0;
    // The disc's session (0: the last complete one) into the layout folder; the session
    // number used, 0 when none was imported.
    virtual std::int32_t importSession(std::int32_t session, const char* layoutDir) = 0;

    // Image and write options; the setters answer the value stored.
    virtual std::int32_t setJolietFs(std::int32_t on) = 0;
    virtual std::int32_t setUdfBridge(std::int32_t on) = 0;
    // At most 31 bytes are kept.
    virtual void setVolumeId(const char* id) = 0;
    // On: an entry of a name the layout holds already replaces it (an imported one).
    virtual std::int32_t setReplaceFile(std::int32_t on) = 0;
    virtual std::int32_t setTestWrite(std::int32_t on) = 0;
    virtual std::int32_t setBurnProof(std::int32_t on) = 0;
    virtual std::int32_t setPerformOpc(std::int32_t on) = 0;
    virtual std::int32_t setFinalizeDisc(std::int32_t on) = 0;
    virtual std::int32_t setCacheSize(std::int32_t bytes) = 0;
    // On: a source file that cannot be read is written as zeros and the burn goes on; the
    // file-error answer (skip) is preset.
    virtual std::int32_t setSkipFileOnError(std::int32_t on) = 0;
    virtual std::int32_t setFileErrorSkip(std::int32_t skip) = 0;

    // Writing and erasing. A start answers 1 when the operation runs on the engine's threads
    // (its completion callback follows once), 0 when it did not start (no callback follows).
    // Builds the image plan of the layout: the sectors planned, 0 or less when it failed.
    virtual std::int32_t prepare() = 0;
    // Sectors of the prepared image, rounded up to 32.
    virtual std::int32_t getImageSize() = 0;
    virtual std::int32_t burn(CompletionCallback done, FileErrorCallback fileError,
                              std::int32_t userData, const char* fileErrorLogPath) = 0;
    virtual std::int32_t getBlocksWritten() = 0;
    // Only while an operation runs: the burn ends through its completion callback.
    virtual void abortBurn() = 0;
    virtual std::int32_t eraseDisc(std::int32_t quick, CompletionCallback done) = 0;

    // Errors: takes the pending error and clears it (the engine's own before the drive's).
    virtual std::int32_t getErrorNumber() = 0;
};

} // namespace drives
