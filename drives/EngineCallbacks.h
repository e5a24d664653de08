#pragma once
// The program's two procedures that the engine calls back on its own threads at the end of
// a burn or an erase and for each unreadable source file. They only store into the three
// atomic values of the AppState installed for them: the engine passes no more than an int,
// so they find that one AppState through a process-wide pointer.

#include <cstdint>

namespace core {
class AppState;
}

namespace drives {

// The completion: the low 16 bits of failed become ActionAborted, then OperationDone is set
// (AppState::finishStep). userData is not used.
void OnEngineDone(std::int32_t failed, std::int32_t userData);

// One more unreadable source file (FileErrorCount). The engine's preset answer, to skip the
// file and go on, stands: this never answers otherwise.
void OnEngineFileError(std::int32_t systemError, std::int32_t userData);

// Installs the AppState the callbacks write to for its own lifetime; the one installed before
// comes back afterwards. A callback that comes while none is installed changes nothing.
class EngineCallbackTarget {
public:
    explicit EngineCallbackTarget(core::AppState& state);
    ~EngineCallbackTarget();
    EngineCallbackTarget(const EngineCallbackTarget&) = delete;
    EngineCallbackTarget& operator=(const EngineCallbackTarget&) = delete;

private:
    core::AppState& state_;
    core::AppState* previous_;
};

} // namespace drives
