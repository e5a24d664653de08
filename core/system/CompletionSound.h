#pragma once
// The chime that marks a finished disc and a finished action. The windows play it
// through Qt Multimedia; tests count the calls.

namespace core {

class ProgramContext;

class CompletionSound {
public:
    virtual ~CompletionSound() = default;
    virtual void play() = 0;
};

// Plays the sound when the PlaySound setting is on; the restore kit never plays it.
void playCompletionSound(const ProgramContext& context, CompletionSound& sound);

} // namespace core
