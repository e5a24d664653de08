#pragma once
// The engine's state as callers poll it (do_GetState).

namespace dw {

enum class EngineState : int {
    Idle = 0,
    Writing = 1,
    Closing = 4,
    Preparing = 5,
    Aborting = 6,
    Importing = 7,
    WriteFailed = 8,
};

} // namespace dw
