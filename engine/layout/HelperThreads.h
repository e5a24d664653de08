#pragma once
// How many helper threads the engine's parallel work (listing folders, reading small source
// files ahead) starts: one less than the processors the engine may run on, at least one and
// at most four.

namespace dw {

int helperThreadCount();

} // namespace dw
