#pragma once
// The engine's one pending error as do_GetErrorNumber and do_GetErrorString take it: the
// engine's own error first, else the device error, each cleared when taken; and the messages.

#include "engine/device/DriveDevice.h"
#include "engine/device/EngineError.h"

#include <string>
#include <string_view>

namespace dw {

// The message of an error number; `path` is the file that errors 2 and 3 name ("" when none
// is known). Paths are cut to 255 bytes on a character boundary.
std::string errorMessage(int number, std::string_view path);

// do_GetErrorNumber.
int takeErrorNumber(EngineError& engineError, DriveDevice& device);

// do_GetErrorString: takes the error as takeErrorNumber does and returns its message.
std::string takeErrorMessage(EngineError& engineError, DriveDevice& device);

// At the start of each burn, image build and erase, before the first drive command: the engine
// error, the device error and its freeze are cleared.
void clearErrorsForOperation(EngineError& engineError, DriveDevice& device);

} // namespace dw
