#pragma once
// Commands about the drive unit itself: readiness, identification, tray and door lock, the
// write buffer, speeds asked for and streaming.

namespace emu {

class CommandContext;

void testUnitReady(CommandContext& c);
void rezeroUnit(CommandContext& c);
void inquiry(CommandContext& c);
void startStopUnit(CommandContext& c);
void preventAllowMediumRemoval(CommandContext& c);
void readBufferCapacity(CommandContext& c);
void setCdSpeed(CommandContext& c);
void setStreaming(CommandContext& c);

} // namespace emu
