#pragma once
// The drive commands of the engine, one operation per MMC command (what it builds, which data
// it moves, how it reports success: 1 or 0), the settings they use and the answers they keep.
// Data from the drive lands in the device's 64 KiB data buffer, cleared before each command
// so that a short answer never leaves stale bytes to be read at fixed offsets.

#include "engine/device/CommandExecutor.h"
#include "engine/device/MmcReplies.h"
#include "engine/device/WriteParametersPage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace dw {

// Settings the device keeps for its commands (defaults after creation).
struct DriveSettings {
    int testWrite = 0;
    int burnProof = 1;
    int performOpc = 0;
    int finalize = 0;
    std::uint16_t readSpeed = 0; // kB/s, 0 the maximum
    std::uint16_t writeSpeed = 0;
    int eraseQuick = 0;
};

class DriveCommands {
public:
    static constexpr std::size_t kDataBufferSize = 64 * 1024;

    explicit DriveCommands(CommandExecutor& executor);

    // Held by every operation: the data buffer and the kept answers are shared. Recursive, so
    // that an operation made of operations (a disc query) holds it throughout.
    std::recursive_mutex& mutex() const { return mutex_; }

    DriveSettings& settings() { return settings_; }
    const DriveSettings& settings() const { return settings_; }

    // Every operation returns 1 when the drive completed the command and 0 otherwise (WRITE
    // (10), SYNCHRONIZE CACHE and BLANK count a pending request as done too).
    int testUnitReady();
    int rezeroUnit();
    int formatUnit(std::uint8_t code, std::span<const std::uint8_t> list);
    int inquiry(std::span<std::uint8_t> buffer); // 32 bytes
    int loadMedium(bool immediate);
    int ejectMedium(bool immediate);
    int preventRemoval();
    int allowRemoval();
    int readFormatCapacities();
    int read10(std::uint32_t sector, std::uint16_t count, std::span<std::uint8_t> buffer);
    int write10(std::uint32_t sector, std::uint16_t count, std::span<std::uint8_t> buffer);
    int synchronizeCache(bool immediate);
    int readTocPmaAtip(std::uint8_t format, bool msf, std::uint8_t number, std::uint8_t length);
    int getConfiguration(std::uint16_t length, std::uint16_t feature);
    int readDiscInformation(std::uint16_t length);
    int readTrackInformation(std::uint32_t track);
    int reserveTrack(std::uint32_t sectors);
    int sendOpcInformation();
    int modeSelect10(std::span<const std::uint8_t> list);
    int modeSense10(std::uint16_t length, std::uint8_t page, bool defaults);
    int closeTrackSession(bool immediate, std::uint8_t function, std::uint8_t byte3,
                          std::uint8_t byte4, std::uint8_t byte5);
    int closeTrackOrSession(bool closeTrack, bool immediate);
    int readBufferCapacity();
    int blank(bool quick);
    // Descriptor: start and end sector, read and write size (kB), read and write time (ms).
    struct StreamingPerformance {
        std::uint32_t startSector = 0;
        std::uint32_t endSector = 0;
        std::uint32_t readSize = 0;
        std::uint32_t readTime = 1000;
        std::uint32_t writeSize = 0;
        std::uint32_t writeTime = 1000;
    };
    int setStreaming(const StreamingPerformance& performance);
    int setCdSpeed(std::uint16_t readSpeed, std::uint16_t writeSpeed);
    int sendDvdStructure(std::uint8_t format, std::span<const std::uint8_t> data);

    // Selects page 05h for the disc kind (see WriteParametersPage.h): MODE SENSE of the current
    // page, the rebuilt page sent back with MODE SELECT. 0 when either command fails.
    int setWriteParameters(int testWrite, int burnProof, int multiSession, std::uint8_t mediaCode,
                           bool bufferUnderrunProtection);

    // The device's data buffer as the last data-in command left it, and how many bytes came.
    std::span<const std::uint8_t> data() const { return dataBuffer_; }
    std::size_t transferred() const { return transferred_; }
    // The last answer, cut to the length its own leading length field (of `fieldSize` bytes)
    // declares and to what was transferred.
    std::span<const std::uint8_t> answer(std::size_t fieldSize) const;

    // Kept answers.
    const std::array<std::uint8_t, 66>& discInformationData() const { return discInformation_; }
    DiscInformation discInformation() const { return DiscInformation::parse(discInformation_); }
    const TrackInformation& trackInformation() const { return trackInformation_; }
    const std::array<std::uint8_t, 112>& configurationData() const { return configuration_; }
    const std::vector<std::uint8_t>& writeParametersPage() const { return writeParametersPage_; }

    // Drive buffer values of the last READ BUFFER CAPACITY (polled during a burn).
    std::uint32_t bufferSize() const { return bufferSize_.load(); }
    std::uint32_t blankLength() const { return blankLength_.load(); }
    void clearBufferValues();

private:
    int run(const ScsiCommand& command, std::span<std::uint8_t> data, bool pendingCountsAsDone);
    int runIn(const ScsiCommand& command);
    int runOut(const ScsiCommand& command, std::span<const std::uint8_t> data,
               bool pendingCountsAsDone = false);

    CommandExecutor& executor_;
    mutable std::recursive_mutex mutex_;
    DriveSettings settings_;
    std::vector<std::uint8_t> dataBuffer_;
    std::size_t transferred_ = 0;
    std::array<std::uint8_t, 66> discInformation_{};
    TrackInformation trackInformation_;
    std::array<std::uint8_t, 112> configuration_{};
    std::vector<std::uint8_t> writeParametersPage_;
    std::atomic<std::uint32_t> bufferSize_{0};
    std::atomic<std::uint32_t> blankLength_{0};
};

} // namespace dw
