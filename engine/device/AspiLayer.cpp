/*
 * Always fails to load the ASPI layer, giving the requested or default library name as the reason.
 */
#include "AspiLayer.h"

namespace dw {

bool AspiLayer::load(const char* library, std::string* reason) {
    if (reason)
        *reason = std::string("cannot load the ASPI layer ") +
                  (library ? library : "WNASPI32.DLL") +
                  ": ASPI for Win32 does not exist on Linux; recorders are reached through SG_IO";
    return false;
}

} // namespace dw
