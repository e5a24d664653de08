#pragma once
// Everything the main window's rules work through, gathered so each controller takes one
// argument for it. The window, the tray icon and the pages of the other subsystems are
// interfaces; the program wires the real ones, the tests fakes.

#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/ShellState.h"
#include "core/program/UiGate.h"

namespace core {
class ActionDrivers;
class BusyPointer;
class CompletionSound;
class CoreDialogs;
class DriveServices;
class EventLog;
class EventPump;
class JobPage;
class Launcher;
class MainView;
class MessagePrompt;
class RestorePage;
class TextGrid;
class TrayIcon;
class VerifyReports;
} // namespace core

namespace shell {

struct ShellServices {
    core::ProgramContext& context;
    core::UiGate& gate;
    core::ShellState& shell;
    const core::RecorderSets& recorders;
    core::MainView& view;
    core::EventPump& pump;
    core::BusyPointer* busy; // may be null
    core::EventLog& eventLog;
    core::MessagePrompt& prompt;
    core::Launcher& launcher;
    core::JobPage& job;
    core::RestorePage& restore;
    core::ActionDrivers& actions;
    core::DriveServices& drives;
    core::CoreDialogs& dialogs;
    core::TrayIcon& trayIcon;
    core::VerifyReports& verifyReports;
    const core::TextGrid& scheduleList;
    core::CompletionSound& sound;
};

} // namespace shell
