#pragma once
// An engine for tests of the drives' logic: drives by letter with the answers a test sets,
// the engine's selection and speed rules, erases and burns that end when the test says, and
// a log of every call in order. Like the real engine, an erase makes its completion callback
// before it reports idle, and a burn reports idle just before its callback.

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
    bool unknownDisc = false;   // a disc the engine cannot name (media 0) is loaded
    bool trayOpen = false;      // ready when the tray is closed on a disc
    bool locked = false;
    int erasable = 0;
    bool eraseFails = false;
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
    std::int32_t testUnitReady() override;
    std::int32_t lockMedium() override;
    std::int32_t unlockMedium() override;
    std::int32_t loadMedium() override;
    std::int32_t ejectMedium() override;
    std::int32_t setDeviceSpeed(std::int32_t readSpeed, std::int32_t writeSpeed) override;
    std::int32_t getReadSpeed() override;
    std::int32_t getWriteSpeed() override;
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
    std::int32_t burn(CompletionCallback done, FileErrorCallback fileError, std::int32_t userData,
                      const char* fileErrorLogPath) override;
    std::int32_t getBlocksWritten() override;
    void abortBurn() override;
    std::int32_t eraseDisc(std::int32_t quick, CompletionCallback done) override;
    std::int32_t getErrorNumber() override;

    // The drives of the engine's device table by letter.
    std::map<char, FakeDrive> drives;
    // The answer of initializeAspi (the table is kept either way).
    std::int32_t initializeResult = 1;
    // Pending errors, taken front first.
    std::deque<std::int32_t> pendingErrors;
    // The answers of the session import (the session used) and of the image plan (sectors).
    std::int32_t importResult = 1;
    std::int32_t prepareResult = 1;

    // The answers of the operation starts: 0 refuses, as the engine does while another
    // operation has not made its completion callback.
    std::int32_t eraseStartResult = 1;
    std::int32_t burnStartResult = 1;
    // An operation ends inside its start; otherwise when the test calls finishOperation.
    bool completeAtOnce = true;
    // How many do_GetState calls after an erase's callback still answer the erase state.
    int statePollsAfterErase = 1;
    // The prepared image's size, and the blocks written answered in turn (the last repeats).
    std::int32_t imageSize = 0;
    std::deque<std::int32_t> blocksWritten;

    // Ends the running erase (failed as its drive's eraseFails says) or burn.
    void finishOperation(bool burnFailed = false);
    bool operationRunning() const { return done_ != nullptr; }

    // Every call in order: its name without "do_" and its arguments, e.g. "SetDeviceSpeed 0 0";
    // a drive letter as its character, "SelectDeviceByLetter E"; a text in double quotes,
    // "CreateDir "\" "Docs"".
    std::vector<std::string> calls;
    // The calls whose name begins with `name`.
    std::vector<std::string> callsOf(const std::string& name) const;

    char selected() const { return selected_; }

private:
    // The selected drive; null when none is.
    FakeDrive* drive();
    std::int32_t log(std::string call, std::int32_t answer);

    char selected_ = 0;
    // The running operation: its callback and drive; the state do_GetState answers.
    CompletionCallback done_ = nullptr;
    std::int32_t userData_ = 0;
    bool erasing_ = false;
    char operationDrive_ = 0;
    int state_ = 0;
    int statePolls_ = 0;
    std::int32_t lastBlocks_ = 0;
};

} // namespace drives
