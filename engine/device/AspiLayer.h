#pragma once
// The ASPI for Win32 layer, a second command transport that the engine's interface names. It
// has no counterpart on Linux, so loading it always fails, as when the library cannot be loaded.

#include <string>

namespace dw {

class AspiLayer {
public:
    // Tries to load the layer from `library` (null: "WNASPI32.DLL"); always false here, with
    // the reason in `reason`.
    static bool load(const char* library, std::string* reason = nullptr);
};

} // namespace dw
