/*
 * Builds each MMC command the engine sends as a ScsiCommand value: a CDB of fixed size with the
 * opcode and fields written at their byte offsets, the data direction, the transfer length and the
 * time-out. The builders hold no state and may be called in any order. For each command that moves
 * data, the length written into the CDB and the transfer length come from the same value, so the
 * caller's buffer must be exactly that size.
 */
#include "MmcCommands.h"

#include "engine/device/ScsiOpcode.h"

namespace dw::mmc {

namespace {

// The defaults describe a command with no data phase under the two-minute standard time-out; only
// builders that pass kLongTimeout get thirty minutes.
ScsiCommand command(Cdb cdb, DataDirection direction = DataDirection::None,
                    std::uint32_t length = 0,
                    std::chrono::milliseconds timeout = kStandardTimeout) {
    return {cdb, direction, length, timeout};
}

} // namespace

ScsiCommand readFormatCapacities() {
    return command(Cdb(opcode::kReadFormatCapacities, 10).set(8, kReadFormatCapacitiesLength),
                   DataDirection::In, kReadFormatCapacitiesLength);
}

ScsiCommand readTocPmaAtip(std::uint8_t format, bool msf, std::uint8_t number,
                           std::uint8_t length) {
    // Byte 1 bit 1 selects MSF addresses, and byte 6 holds the track or session number. The
    // allocation length goes only in byte 8 while byte 7 stays zero, so `length` can be at most
    // 255.
    return command(Cdb(opcode::kReadTocPmaAtip, 10)
                       .set(1, msf ? 0x02 : 0)
                       .set(2, format)
                       .set(6, number)
                       .set(8, length),
                   DataDirection::In, length);
}

ScsiCommand getConfiguration(std::uint16_t feature, std::uint16_t length) {
    // The feature goes in bytes 2-3 and the allocation length in bytes 7-8, each as a 16-bit
    // field.
    return command(
        Cdb(opcode::kGetConfiguration, 12).set(1, 0x02).set16(2, feature).set16(7, length),
        DataDirection::In, length);
}

ScsiCommand readDiscInformation(std::uint16_t length) {
    return command(Cdb(opcode::kReadDiscInformation, 10).set16(7, length), DataDirection::In,
                   length);
}

ScsiCommand readTrackInformation(std::uint32_t track) {
    // Byte 1 = 01h makes the address field a track number. Only the low byte of `track` is sent at
    // byte 5, so track 257 would be asked for as track 1.
    return command(Cdb(opcode::kReadTrackInformation, 10)
                       .set(1, 0x01)
                       .set(5, static_cast<std::uint8_t>(track))
                       .set(8, kReadTrackInformationLength),
                   DataDirection::In, kReadTrackInformationLength);
}

ScsiCommand reserveTrack(std::uint32_t sectors) {
    // The sector count fills the 32-bit field at bytes 5-8, and there is no data phase.
    return command(Cdb(opcode::kReserveTrack, 10).set32(5, sectors));
}

ScsiCommand sendOpcInformation() {
    // Byte 1 = 01h asks the drive to run power calibration itself with no parameter list; because
    // that may run long, the command gets kLongTimeout.
    return command(Cdb(opcode::kSendOpcInformation, 10).set(1, 0x01), DataDirection::None, 0,
                   kLongTimeout);
}

ScsiCommand closeTrackSession(bool immediate, std::uint8_t function, std::uint8_t byte3,
                              std::uint8_t byte4, std::uint8_t byte5) {
    // Byte 1 bit 0 is IMMED, `function` takes a close function such as kCloseTrack, and bytes 3-5
    // are sent exactly as the caller gives them. Without IMMED the drive holds the command until
    // closing ends, hence the long time-out.
    return command(Cdb(opcode::kCloseTrackSession, 10)
                       .set(1, immediate ? 0x01 : 0)
                       .set(2, function)
                       .set(3, byte3)
                       .set(4, byte4)
                       .set(5, byte5),
                   DataDirection::None, 0, kLongTimeout);
}

ScsiCommand readBufferCapacity() {
    return command(Cdb(opcode::kReadBufferCapacity, 10).set(8, kReadBufferCapacityLength),
                   DataDirection::In, kReadBufferCapacityLength);
}

ScsiCommand blank(bool quick) {
    // Byte 1 is IMMED plus the blanking type: 11h asks for minimal blanking and 10h for full
    // blanking.
    return command(Cdb(opcode::kBlank, 12).set(1, quick ? 0x11 : 0x10), DataDirection::None, 0,
                   kLongTimeout);
}

ScsiCommand setStreaming() {
    // The outgoing performance descriptor is kSetStreamingLength bytes, with its length in bytes
    // 9-10.
    return command(Cdb(opcode::kSetStreaming, 12).set16(9, kSetStreamingLength), DataDirection::Out,
                   kSetStreamingLength);
}

ScsiCommand setCdSpeed(std::uint16_t readSpeed, std::uint16_t writeSpeed) {
    // Worked example: setCdSpeed(0, 1764) sends FFFFh as the read speed and 1764 as the write
    // speed.
    return command(Cdb(opcode::kSetCdSpeed, 12)
                       .set16(2, readSpeed == 0 ? 0xFFFF : readSpeed)
                       .set16(4, writeSpeed == 0 ? 0xFFFF : writeSpeed));
}

ScsiCommand sendDvdStructure(std::uint8_t format, std::uint16_t length) {
    // Byte 7 is the structure format, and bytes 8-9 give the parameter list length taken from the
    // caller's buffer.
    return command(Cdb(opcode::kSendDvdStructure, 12).set(7, format).set16(8, length),
                   DataDirection::Out, length);
}

} // namespace dw::mmc
