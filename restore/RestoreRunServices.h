#pragma once
// What the restore run works through besides the restore page: the engine, the window and the
// restore page's lists, the disc records, the sound and the clock, the replace prompt and the
// wizard of the page.

#include "restore/FileLibrary.h"

#include <functional>

namespace core {
class ActionGrids;
class Clock;
class CompletionSound;
class DiscRecords;
class EventLog;
class MainView;
} // namespace core

namespace drives {
class Engine;
}

namespace restore {

class ReplacePrompt;

struct RestoreRunServices {
    drives::Engine& engine;
    core::MainView& view;
    core::EventLog& eventLog;
    core::ActionGrids& grids;
    core::DiscRecords& discRecords;
    core::CompletionSound& sound;
    const core::Clock& clock;
    ReplacePrompt& replacePrompt;
    // Moves the restore page's wizard to a step, with the window's rules for the step.
    std::function<void(int step)> setWizardStep;
    // The file library's system calls; empty ones are the system's (tests fill the disk and
    // take openat2 away with them).
    FileCalls fileCalls = {};
};

} // namespace restore
