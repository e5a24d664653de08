/*
 * Handles unit-level commands: identification, tray and lock control, the buffer report, speed
 * requests and streaming descriptors. The speeds stored by setCdSpeed are read later by the
 * capabilities page and by write pacing. The lock set by preventAllowMediumRemoval blocks eject in
 * startStopUnit and appears on page 2Ah.
 */
#include "UnitCommands.h"

#include "base/BigEndian.h"
#include "emulator/CommandContext.h"
#include "emulator/TrayMechanism.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace emu {

void testUnitReady(CommandContext&) {}

void rezeroUnit(CommandContext&) {}

void inquiry(CommandContext& c) {
    if (c.cdb(1) & 0x01) // no vital product data pages
        return c.fail(sense::kInvalidFieldInCdb);
    std::array<std::uint8_t, 36> data{};
    data[0] = 0x05; // CD/DVD device
    data[1] = 0x80; // removable medium
    data[2] = 0x05;
    data[3] = 0x02;
    // Additional length counts the bytes after byte 4: 36 − 5 = 31.
    data[4] = static_cast<std::uint8_t>(data.size() - 5);
    // Pads with spaces and cuts longer text to the width, so a 10-character vendor keeps only its
    // first 8 characters.
    auto put = [&](std::size_t at, const std::string& text, std::size_t width) {
        std::memset(data.data() + at, ' ', width);
        std::memcpy(data.data() + at, text.data(), std::min(width, text.size()));
    };
    put(8, c.model().vendor, 8);
    put(16, c.model().product, 16);
    put(32, c.model().revision, 4);
    c.answer(data, c.cdb16(3));
}

void startStopUnit(CommandContext& c) {
    const bool loadEject = c.cdb(4) & 0x02;
    const bool start = c.cdb(4) & 0x01;
    // Without the LoEj bit nothing moves, and the command succeeds.
    if (!loadEject)
        return;
    TrayMechanism tray(c.state(), c.medium(), c.folder());
    // Ending the buffer run first keeps a paced write run from continuing across a tray movement.
    c.buffer().endRun();
    if (start)
        return tray.close();
    // The lock refuses only ejection; loading goes ahead while locked.
    if (c.state().locked)
        return c.fail(sense::kRemovalPrevented);
    tray.open();
}

void preventAllowMediumRemoval(CommandContext& c) {
    c.state().locked = (c.cdb(4) & 0x01) != 0;
}

void readBufferCapacity(CommandContext& c) {
    if (c.cdb(1) & 0x01) // block mode is not provided
        return c.fail(sense::kInvalidFieldInCdb);
    std::array<std::uint8_t, 12> data{};
    const std::uint32_t bytes = c.buffer().capacity();
    base::writeBe16(data, 0, 10);
    base::writeBe32(data, 4, bytes);
    // Unpaced, the buffer drains at once: always empty.
    base::writeBe32(data, 8, bytes - std::min(bytes, c.buffer().fill()));
    c.answer(data, c.cdb16(7));
}

void setCdSpeed(CommandContext& c) {
    // Stored as given, without checks; FFFFh is read as "fastest" by the capabilities page and
    // chooseSpeed.
    c.state().requestedReadSpeed = c.cdb16(2);
    c.state().requestedWriteSpeed = c.cdb16(4);
}

void setStreaming(CommandContext& c) {
    if (c.cdb(8) != 0) // only the performance descriptor
        return c.fail(sense::kInvalidFieldInCdb);
    const std::size_t length = c.cdb16(9);
    const auto data = c.dataOut();
    // Both the declared length and the received data must hold one 28-byte descriptor.
    if (length < 28 || data.size() < 28)
        return c.fail(sense::kInvalidFieldInCdb);
    // An end address below the start address, or zero in the 32-bit fields at bytes 16 or 24, is
    // refused. An accepted descriptor changes no state.
    if (base::readBe32(data, 8) < base::readBe32(data, 4) || base::readBe32(data, 16) == 0 ||
        base::readBe32(data, 24) == 0)
        return c.fail(sense::kInvalidFieldInParameters);
}

} // namespace emu
