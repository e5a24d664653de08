#pragma once
// Reading and recording on the emulated disc: READ (10), READ (12), READ CD, WRITE (10),
// SYNCHRONIZE CACHE, RESERVE TRACK, CLOSE TRACK/SESSION, FORMAT UNIT, BLANK, SEND OPC
// INFORMATION and SEND DVD STRUCTURE. Writes go only where the disc allows them.

namespace emu {

class CommandContext;

void read10(CommandContext& c);
void read12(CommandContext& c);
void readCd(CommandContext& c);
void write10(CommandContext& c);
void synchronizeCache(CommandContext& c);
void reserveTrack(CommandContext& c);
void closeTrackSession(CommandContext& c);
void formatUnit(CommandContext& c);
void blank(CommandContext& c);
void sendOpcInformation(CommandContext& c);
void sendDvdStructure(CommandContext& c);

} // namespace emu
