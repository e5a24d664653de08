/*
 * Plays the completion sound only in the main program, and only when its settings turn sound on.
 */
#include "core/CompletionSound.h"

#include "core/AppState.h"

namespace core {

void PlayCompletionSound(const AppState& state, CompletionSound& sound) {
    if (state.context.program() == Program::Main && state.context.settings().PlaySound)
        sound.play();
}

} // namespace core
