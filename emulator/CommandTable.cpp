/*
 * Maps an operation code to its entry by a linear search of a 27-entry table and yields null for
 * any unlisted code. Each entry gives the handler and says whether the command reports unit
 * attention, needs a disc and waits for ready. sectorRangeOf reads the first sector and the sector
 * count from READ (10), WRITE (10), READ (12) and READ CD CDBs. It gives nothing for any other
 * code or for a CDB too short to hold those fields.
 */
#include "CommandTable.h"

#include "emulator/ConfigurationFeatures.h"
#include "emulator/DiscInformation.h"
#include "emulator/ModePages.h"
#include "emulator/RecordingCommands.h"
#include "emulator/UnitCommands.h"

#include <array>

namespace emu {

namespace {

// Columns: opcode, name, handler, reports unit attention, needs a disc, waits for ready.
const std::array<CommandEntry, 27> kCommands{{
    {0x00, "TEST UNIT READY", testUnitReady, true, true, true},
    {0x01, "REZERO UNIT", rezeroUnit, true, false, false},
    {0x04, "FORMAT UNIT", formatUnit, true, true, true},
    {0x12, "INQUIRY", inquiry, false, false, false},
    {0x1B, "START STOP UNIT", startStopUnit, true, false, false},
    {0x1E, "PREVENT ALLOW MEDIUM REMOVAL", preventAllowMediumRemoval, true, false, false},
    {0x23, "READ FORMAT CAPACITIES", readFormatCapacities, true, true, true},
    {0x25, "READ CAPACITY", readCapacity, true, true, true},
    {0x28, "READ (10)", read10, true, true, true},
    {0x2A, "WRITE (10)", write10, true, true, true},
    {0x35, "SYNCHRONIZE CACHE", synchronizeCache, true, true, true},
    {0x43, "READ TOC/PMA/ATIP", readTocPmaAtip, true, true, true},
    {0x46, "GET CONFIGURATION", getConfiguration, false, false, false},
    {0x51, "READ DISC INFORMATION", readDiscInformation, true, true, true},
    {0x52, "READ TRACK INFORMATION", readTrackInformation, true, true, true},
    {0x53, "RESERVE TRACK", reserveTrack, true, true, true},
    {0x54, "SEND OPC INFORMATION", sendOpcInformation, true, true, true},
    {0x55, "MODE SELECT (10)", modeSelect10, true, false, false},
    {0x5A, "MODE SENSE (10)", modeSense10, true, false, false},
    {0x5B, "CLOSE TRACK/SESSION", closeTrackSession, true, true, true},
    {0x5C, "READ BUFFER CAPACITY", readBufferCapacity, true, false, false},
    {0xA1, "BLANK", blank, true, true, true},
    {0xA8, "READ (12)", read12, true, true, true},
    {0xB6, "SET STREAMING", setStreaming, true, false, false},
    {0xBB, "SET CD SPEED", setCdSpeed, true, false, false},
    {0xBE, "READ CD", readCd, true, true, true},
    {0xBF, "SEND DVD STRUCTURE", sendDvdStructure, true, true, true},
}};

// Reads four bytes, most significant first; the length checks in sectorRangeOf keep p+3 inside the
// CDB.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

} // namespace

const CommandEntry* findCommand(std::uint8_t opcode) {
    for (const CommandEntry& entry : kCommands)
        if (entry.opcode == opcode)
            return &entry;
    return nullptr;
}

std::optional<SectorRange> sectorRangeOf(const std::uint8_t* cdb, std::size_t length) {
    // All four commands need at least ten bytes, and the 12-byte ones are checked again below.
    if (length < 10)
        return std::nullopt;
    switch (cdb[0]) {
    case 0x28:
    case 0x2A:
        // Example: bytes 2-5 of 00 00 01 00 and bytes 7-8 of 00 10 give first sector 256 and count
        // 16.
        return SectorRange{be32(cdb + 2), std::uint32_t((cdb[7] << 8) | cdb[8])};
    case 0xA8:
        return length >= 12 ? std::optional(SectorRange{be32(cdb + 2), be32(cdb + 6)})
                            : std::nullopt;
    case 0xBE:
        // READ CD takes its count from the 24-bit field in bytes 6-8 and needs the full 12 bytes.
        return length >= 12
                   ? std::optional(SectorRange{
                         be32(cdb + 2), std::uint32_t((cdb[6] << 16) | (cdb[7] << 8) | cdb[8])})
                   : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace emu
