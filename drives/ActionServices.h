#pragma once
// Everything the drives' actions work through: the engine, the window and its lists, the
// records, the prompts and the clock. The program wires the real ones, the tests fakes.

#include <functional>

namespace core {
class ActionGrids;
class Clock;
class CompletionSound;
class DiscAccess;
class DiscRecords;
class DriveServices;
class EventLog;
class EventPump;
class MainView;
class MessagePrompt;
class ProgramContext;
class VerifyReports;
struct RecorderSets;
struct ShellState;
struct UiGate;
} // namespace core

namespace job {
class BackupJob;
}

namespace drives {

class DiscPrompt;
class Engine;
class RestoreSummarySource;

struct ActionServices {
    const core::ProgramContext& context;
    core::UiGate& gate;                  // the actions hold its flags while they run
    core::ShellState& shell;             // the page, the drive and the erase at work
    const core::RecorderSets& recorders; // the actions walk the ones in use
    Engine& engine;
    core::DiscAccess& discs; // the discs in the drives, as the actions read them
    core::MainView& view;
    core::EventLog& eventLog;
    core::EventPump& pump;
    core::MessagePrompt& prompt;
    core::ActionGrids& grids;
    core::DiscRecords& discRecords;
    core::VerifyReports& verifyReports;
    core::CompletionSound& sound;
    const core::Clock& clock;
    core::DriveServices& drives;
    DiscPrompt& discPrompt;
    // The main window's device settings command.
    std::function<void()> openDeviceSettingsDialog;
    const job::BackupJob* job;     // the backup page's job; null where there is none
    RestoreSummarySource* restore; // the restore page; null: nothing is selected
};

} // namespace drives
