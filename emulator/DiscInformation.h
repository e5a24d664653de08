#pragma once
// The emulated drive's answers about the loaded disc: READ DISC INFORMATION, READ TRACK
// INFORMATION, READ TOC/PMA/ATIP (TOC, session information and ATIP), READ FORMAT
// CAPACITIES and READ CAPACITY.

namespace emu {

class CommandContext;

void readDiscInformation(CommandContext& c);
void readTrackInformation(CommandContext& c);
void readTocPmaAtip(CommandContext& c);
void readFormatCapacities(CommandContext& c);
void readCapacity(CommandContext& c);

} // namespace emu
