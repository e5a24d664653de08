/*
 * Builds each command as a CDB of its opcode with fields filled, paired through `command` with a
 * data direction, a transfer length and a timeout; nothing is sent here. The helper defaults to no
 * data, zero length and the standard timeout, so FORMAT UNIT and SYNCHRONIZE CACHE pass the long
 * timeout explicitly.
 */
#include "SpcCommands.h"

#include "engine/device/ScsiOpcode.h"

namespace dw::spc {

namespace {

constexpr std::uint32_t kSectorSize = 2048;
constexpr std::uint8_t kImmediate = 0x01;

ScsiCommand command(Cdb cdb, DataDirection direction = DataDirection::None,
                    std::uint32_t length = 0,
                    std::chrono::milliseconds timeout = kStandardTimeout) {
    return {cdb, direction, length, timeout};
}

} // namespace

ScsiCommand testUnitReady() {
    return command(Cdb(opcode::kTestUnitReady, 6));
}

ScsiCommand rezeroUnit() {
    return command(Cdb(opcode::kRezeroUnit, 6));
}

ScsiCommand formatUnit(std::uint8_t code, std::uint32_t listLength) {
    return command(Cdb(opcode::kFormatUnit, 6).set(1, code), DataDirection::Out, listLength,
                   kLongTimeout);
}

ScsiCommand inquiry(std::uint8_t allocationLength) {
    return command(Cdb(opcode::kInquiry, 6).set(4, allocationLength), DataDirection::In,
                   allocationLength);
}

ScsiCommand loadMedium(bool immediate) {
    // Byte 1 bit 0 is the immediate bit; byte 4 value 0x03 sets LoEj and Start (load and spin up),
    // while 0x02 in ejectMedium sets LoEj alone (eject).
    return command(Cdb(opcode::kStartStopUnit, 6).set(1, immediate ? kImmediate : 0).set(4, 0x03));
}

ScsiCommand ejectMedium(bool immediate) {
    return command(Cdb(opcode::kStartStopUnit, 6).set(1, immediate ? kImmediate : 0).set(4, 0x02));
}

ScsiCommand preventAllowMediumRemoval(bool prevent) {
    return command(Cdb(opcode::kPreventAllowMediumRemoval, 6).set(4, prevent ? 1 : 0));
}

ScsiCommand read10(std::uint32_t lba, std::uint16_t count) {
    // The transfer length follows from the sector count: read10(100, 16) expects 16 × 2048 = 32768
    // bytes, and a 16-bit count keeps the product within 32 bits.
    return command(Cdb(opcode::kRead10, 10).set32(2, lba).set16(7, count), DataDirection::In,
                   std::uint32_t{count} * kSectorSize);
}

// Unlike read10, the byte length is the caller's and is not derived from `count`.
ScsiCommand write10(std::uint32_t lba, std::uint16_t count, std::uint32_t length) {
    return command(Cdb(opcode::kWrite10, 10).set32(2, lba).set16(7, count), DataDirection::Out,
                   length);
}

ScsiCommand synchronizeCache(bool immediate) {
    return command(Cdb(opcode::kSynchronizeCache, 10).set(1, immediate ? 0x02 : 0),
                   DataDirection::None, 0, kLongTimeout);
}

ScsiCommand modeSelect10(std::uint16_t length) {
    return command(Cdb(opcode::kModeSelect10, 10).set(1, 0x10).set16(7, length), DataDirection::Out,
                   length);
}

ScsiCommand modeSense10(std::uint8_t page, bool defaults, std::uint16_t length) {
    return command(Cdb(opcode::kModeSense10, 10)
                       .set(2, static_cast<std::uint8_t>(page | (defaults ? 0x80 : 0)))
                       .set16(7, length),
                   DataDirection::In, length);
}

} // namespace dw::spc
