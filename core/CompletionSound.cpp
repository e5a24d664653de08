#include "core/CompletionSound.h"

#include "core/AppState.h"

namespace core {

void PlayCompletionSound(const AppState& state, CompletionSound& sound) {
    if (state.program == Program::Main && state.Settings.PlaySound)
        sound.play();
}

} // namespace core
