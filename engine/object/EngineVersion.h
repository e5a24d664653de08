#pragma once
// The engine's version text: version number and build date.

namespace dw {

const char* engineVersionText();

} // namespace dw
