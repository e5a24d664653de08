#pragma once
// What a command handler of the emulated drive works on: the request, the reply being built,
// the drive's model and state, its drive buffer, and the disc (with its image) when one is
// loaded.

#include "emulator/DriveBuffer.h"
#include "emulator/DriveFolder.h"
#include "emulator/DriveModel.h"
#include "emulator/DriveState.h"
#include "emulator/MediumImage.h"
#include "emulator/MediumState.h"
#include "emulator/ScsiExchange.h"
#include "emulator/SenseCode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace emu {

class CommandContext {
public:
    CommandContext(const ScsiRequest& request, const DriveModel& model, DriveState& state,
                   std::optional<MediumState>& medium, const DriveFolder& folder,
                   std::unique_ptr<MediumImage>& image, DriveBuffer& buffer);

    const ScsiRequest& request() const { return request_; }
    const ScsiReply& reply() const { return reply_; }
    const DriveModel& model() const { return model_; }
    DriveState& state() { return state_; }
    std::optional<MediumState>& medium() { return medium_; }
    const DriveFolder& folder() const { return folder_; }
    DriveBuffer& buffer() { return buffer_; }

    std::uint8_t cdb(std::size_t index) const;
    std::uint16_t cdb16(std::size_t index) const;
    std::uint32_t cdb24(std::size_t index) const;
    std::uint32_t cdb32(std::size_t index) const;

    // The data sent with an Out command.
    std::span<const std::uint8_t> dataOut() const;

    // The disc's sector image, opened on first use (and kept open by the drive).
    MediumImage& image();

    // Answers with CHECK CONDITION and fixed-format sense.
    void fail(SenseCode sense);
    void failBusy();
    bool failed() const { return reply_.status != status::kGood; }

    // Sends `answer` to the host, cut to the allocation length and the host's buffer.
    void answer(std::span<const std::uint8_t> answer, std::size_t allocationLength);
    // Fills the host's buffer directly (sector data); `size` bytes become valid.
    std::span<std::uint8_t> dataIn(std::size_t size);

    // True when the loaded page 05h asks for simulated writing.
    bool testWriteSelected() const;
    // True when the loaded page 05h turns buffer-underrun protection on (BUFE) and the drive
    // has it.
    bool underrunProtectionSelected() const;

    // Drive state changes from an immediate command: the next `immediateBusyPolls` medium
    // accesses answer not ready with `sense`.
    void startBackgroundOperation(SenseCode sense);

    ScsiReply takeReply() { return reply_; }

private:
    const ScsiRequest& request_;
    const DriveModel& model_;
    DriveState& state_;
    std::optional<MediumState>& medium_;
    const DriveFolder& folder_;
    std::unique_ptr<MediumImage>& image_;
    DriveBuffer& buffer_;
    ScsiReply reply_;
};

// The write-parameters page (05h) a drive starts with: track-at-once, data mode 1,
// no multi-session, audio pause 150.
std::vector<std::uint8_t> initialWriteParameters();

} // namespace emu
