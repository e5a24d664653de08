#pragma once
// Builders of the multimedia commands (MMC) the engine sends, one per command.

#include "engine/device/ScsiCommand.h"

namespace dw::mmc {

// CLOSE TRACK/SESSION close functions.
inline constexpr std::uint8_t kCloseTrack = 1;
inline constexpr std::uint8_t kCloseSession = 2;
inline constexpr std::uint8_t kCloseDvdPlusRw = 3;
inline constexpr std::uint8_t kFinalizeDvdPlusR = 6;

// READ TOC/PMA/ATIP format of the ATIP.
inline constexpr std::uint8_t kTocFormatAtip = 4;

ScsiCommand readFormatCapacities();
// `length` below 256: the engine sets only the low byte of the allocation length.
ScsiCommand readTocPmaAtip(std::uint8_t format, bool msf, std::uint8_t number, std::uint8_t length);
// The 12-byte form the engine always sends, asking for one feature (RT = 2).
ScsiCommand getConfiguration(std::uint16_t feature, std::uint16_t length);
ScsiCommand readDiscInformation(std::uint16_t length);
ScsiCommand readTrackInformation(std::uint32_t track);
ScsiCommand reserveTrack(std::uint32_t sectors);
ScsiCommand sendOpcInformation();
ScsiCommand closeTrackSession(bool immediate, std::uint8_t function, std::uint8_t byte3,
                              std::uint8_t byte4, std::uint8_t byte5);
ScsiCommand readBufferCapacity();
ScsiCommand blank(bool quick);
ScsiCommand setStreaming();
// Speeds in kB/s; 0 asks for the maximum and is sent as FFFFh.
ScsiCommand setCdSpeed(std::uint16_t readSpeed, std::uint16_t writeSpeed);
ScsiCommand sendDvdStructure(std::uint8_t format, std::uint16_t length);

inline constexpr std::uint32_t kReadFormatCapacitiesLength = 28;
inline constexpr std::uint32_t kReadTrackInformationLength = 96;
inline constexpr std::uint32_t kReadBufferCapacityLength = 32;
inline constexpr std::uint32_t kSetStreamingLength = 28;

} // namespace dw::mmc
