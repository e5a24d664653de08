#pragma once
// One emulated MMC recorder, kept in its drive folder (MediumFormat.h) so that every process
// that opens the folder sees the same drive and disc. `execute` is the command entry point a
// transport adapter wraps; the other operations are the control interface for tests and the
// control tool (a hand that inserts discs, arms faults and reads the drive's own command log).
// Every operation locks the folder for its duration.
//
// A paced drive (setPaced) writes through its drive buffer at its real speed on `clock`, the
// clock its user waits with: a WRITE that finds the buffer full, and a SYNCHRONIZE CACHE or
// CLOSE TRACK/SESSION that is not immediate, wait (without the folder's lock) until the buffer
// has drained far enough, as a real drive holds such a command.

#include "base/Clock.h"
#include "emulator/DriveBuffer.h"
#include "emulator/DriveConfig.h"
#include "emulator/DriveFolder.h"
#include "emulator/DriveModel.h"
#include "emulator/DriveState.h"
#include "emulator/FaultRule.h"
#include "emulator/LoggedCommand.h"
#include "emulator/MediumImage.h"
#include "emulator/MediumSource.h"
#include "emulator/MediumState.h"
#include "emulator/ScsiExchange.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace emu {

class EmulatedDrive {
public:
    // Opens the drive in `folder`; throws std::runtime_error when it holds no valid drive.
    explicit EmulatedDrive(std::filesystem::path folder,
                           base::Clock& clock = base::Clock::steady());

    const DriveConfig& config() const { return config_; }
    const DriveModel& model() const { return model_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

    // Runs one command as the drive would.
    ScsiReply execute(const ScsiRequest& request);

    // --- control interface ---

    // Puts a disc in (replacing the loaded one) and closes the tray.
    void insert(const MediumSource& source);
    // Puts in a disc of a given recorded state, its sectors copied from `imageFile` (or none).
    void insert(const MediumState& medium,
                const std::optional<std::filesystem::path>& imageFile = std::nullopt);
    // Takes the disc out; with `keepAs`, its files are moved to keepAs.state and keepAs.img,
    // from where MediumSource::saved(keepAs) puts it back. False when the drive was empty.
    bool remove(const std::optional<std::filesystem::path>& keepAs = std::nullopt);
    void openTray();
    void closeTray();

    // Changer: discs loaded one after another, each when the tray closes after an eject.
    void queueMedium(const MediumSource& source);

    void addFault(const FaultRule& rule);
    void clearFaults();

    // The next `polls` medium accesses answer NOT READY with `sense`.
    void setNotReady(std::uint32_t polls, SenseCode sense = sense::kBecomingReady);
    // How many polls an immediate FORMAT, BLANK, SYNCHRONIZE CACHE or CLOSE lasts (default 1).
    void setImmediateBusyPolls(std::uint32_t polls);
    void clearUnitAttention();

    // Pacing: writes at the drive's real speed through its buffer (off: as fast as the host
    // sends them). Kept in the drive's state, so every process that opens the drive paces.
    void setPaced(bool on);

    void setCommandLogging(bool on);
    std::vector<LoggedCommand> commandLog() const;
    void clearCommandLog();

    struct Snapshot {
        DriveState state;
        std::optional<MediumState> medium;
        std::uint32_t contentEnd = 0; // sectors up to the end of the image
    };
    Snapshot snapshot() const;

    // Reads sectors straight from the disc image (zeros where nothing was written).
    std::vector<std::uint8_t> readImage(std::uint32_t lba, std::uint32_t count) const;

private:
    struct Loaded {
        DriveState state;
        std::optional<MediumState> medium;
    };
    Loaded load() const;
    void store(const Loaded& loaded);
    void forget() const;
    // Runs `change` on the loaded state under the folder lock and stores the result.
    void modify(const std::function<void(Loaded&)>& change);
    ScsiReply run(const ScsiRequest& request, Loaded& loaded);
    // The wait of a paced drive before `request` runs: room in the buffer for a WRITE, an
    // empty buffer for a flush that is not immediate.
    void waitForBuffer(const ScsiRequest& request);
    void appendLog(const ScsiRequest& request, const ScsiReply& reply) const;

    DriveFolder folder_;
    DriveConfig config_;
    DriveModel model_;
    base::Clock& clock_;
    mutable std::mutex mutex_; // threads of one process; the folder lock covers processes
    DriveBuffer buffer_;       // guarded by mutex_

    // The state as last read or written, current while the folder's generation is unchanged,
    // and the disc image kept open meanwhile.
    mutable std::optional<Loaded> cached_;
    mutable std::uint64_t generation_ = 0;
    mutable std::unique_ptr<MediumImage> image_;
};

} // namespace emu
