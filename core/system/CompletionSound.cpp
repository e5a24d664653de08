/*
 * Plays the completion sound only when the running program is the main one and its PlaySound
 * setting is on.
 */
#include "core/system/CompletionSound.h"

#include "core/program/ProgramContext.h"

namespace core {

void playCompletionSound(const ProgramContext& context, CompletionSound& sound) {
    if (context.program() == Program::Main && context.settings().PlaySound)
        sound.play();
}

} // namespace core
