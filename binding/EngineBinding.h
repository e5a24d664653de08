#pragma once
// The programs' binding of the engine library: loaded by name at the first call, each procedure
// looked up by name at its own first call. When the library or a procedure is missing, the call
// answers as a failed engine call does: 0, or null for text.

#include "binding/LibraryLocation.h"
#include "engine/include/discwright.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace binding {

class EngineBinding {
public:
    explicit EngineBinding(std::vector<std::string> libraryCandidates = engineLibraryCandidates());
    EngineBinding(const EngineBinding&) = delete;
    EngineBinding& operator=(const EngineBinding&) = delete;
    ~EngineBinding();

    // Recorders.
    std::int32_t initializeAspi(std::int32_t useAspi, const char* aspiLibrary);
    std::int32_t selectDeviceByLetter(std::int32_t driveLetter);

    // Drive control on the selected device.
    std::int32_t deviceCan(std::int32_t code);
    std::int32_t deviceIsBurner();
    std::int32_t testUnitReady();
    std::int32_t lockMedium();
    std::int32_t unlockMedium();
    std::int32_t loadMedium();
    std::int32_t ejectMedium();
    std::int32_t setDeviceSpeed(std::int32_t readSpeed, std::int32_t writeSpeed);
    std::int32_t getReadSpeed();
    std::int32_t getWriteSpeed();

    // Disc information.
    std::int32_t discIs();
    std::int32_t erasable();
    std::int32_t writable();
    std::int32_t sessionsOnDisc();
    std::int32_t getTotalBlocksOnDisc();
    std::int32_t getFreeBlocksOnDisc();
    std::int32_t getState();

    // Layout.
    std::int32_t clearAll();
    std::int32_t createDir(const char* layoutParent, const char* name);
    std::int32_t insertFileWithName(const char* layoutDir, const char* sourceFile,
                                    const char* longName, const char* shortName,
                                    std::int32_t partial, std::int32_t startBlock,
                                    std::int32_t sizeBytes, std::int32_t sizeGiB);
    std::int32_t importSession(std::int32_t session, const char* layoutDir);

    // Image and write options.
    std::int32_t setJolietFs(std::int32_t on);
    std::int32_t setUdfBridge(std::int32_t on);
    void setVolumeId(const char* id);
    std::int32_t setReplaceFile(std::int32_t on);
    std::int32_t setTestWrite(std::int32_t on);
    std::int32_t setBurnProof(std::int32_t on);
    std::int32_t setPerformOpc(std::int32_t on);
    std::int32_t setFinalizeDisc(std::int32_t on);
    std::int32_t setCacheSize(std::int32_t bytes);
    std::int32_t setSkipFileOnError(std::int32_t on);
    std::int32_t setFileErrorSkip(std::int32_t skip);

    // Writing and erasing.
    std::int32_t prepare();
    std::int32_t getImageSize();
    std::int32_t burn(CompletionCallback done, FileErrorCallback fileError, std::int32_t userData,
                      const char* fileErrorLogPath);
    std::int32_t getBlocksWritten();
    std::int32_t abortBurn();
    std::int32_t eraseDisc(std::int32_t quick, CompletionCallback done);

    // Errors.
    std::int32_t getErrorNumber();
    const char* getErrorString();

private:
    enum class Procedure : std::size_t;
    static constexpr std::size_t kProcedureCount = 42;

    void* resolve(Procedure procedure);
    template <typename Function, typename Result, typename... Args>
    Result call(Procedure procedure, Result failed, Args... args);

    const std::vector<std::string> candidates_;
    std::mutex mutex_;
    bool loadTried_ = false;
    void* library_ = nullptr;
    std::array<bool, kProcedureCount> looked_{};
    std::array<void*, kProcedureCount> procedures_{};
};

} // namespace binding
