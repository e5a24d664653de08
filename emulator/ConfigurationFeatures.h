#pragma once
// GET CONFIGURATION of the emulated drive: the current profile of the loaded disc (0 with no
// disc or an open tray) and the feature descriptors of the model.

namespace emu {

class CommandContext;

void getConfiguration(CommandContext& c);

} // namespace emu
