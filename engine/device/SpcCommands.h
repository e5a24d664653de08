#pragma once
// Builders of the primary and block commands the engine sends (SPC, SBC), one per command.

#include "engine/device/ScsiCommand.h"

namespace dw::spc {

ScsiCommand testUnitReady();
ScsiCommand rezeroUnit();
// FORMAT UNIT with a parameter list of `listLength` bytes; `code` is CDB byte 1.
ScsiCommand formatUnit(std::uint8_t code, std::uint32_t listLength);
ScsiCommand inquiry(std::uint8_t allocationLength);
ScsiCommand loadMedium(bool immediate);
ScsiCommand ejectMedium(bool immediate);
ScsiCommand preventAllowMediumRemoval(bool prevent);
ScsiCommand read10(std::uint32_t lba, std::uint16_t count);
ScsiCommand write10(std::uint32_t lba, std::uint16_t count, std::uint32_t length);
ScsiCommand synchronizeCache(bool immediate);
ScsiCommand modeSelect10(std::uint16_t length);
ScsiCommand modeSense10(std::uint8_t page, bool defaults, std::uint16_t length);

} // namespace dw::spc
