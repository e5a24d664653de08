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

struct ShellServices {
    ProgramContext& context;
    UiGate& gate;
    ShellState& shell;
    const RecorderSets& recorders;
    MainView& view;
    EventPump& pump;
    BusyPointer* busy; // may be null
    EventLog& eventLog;
    MessagePrompt& prompt;
    Launcher& launcher;
    JobPage& job;
    RestorePage& restore;
    ActionDrivers& actions;
    DriveServices& drives;
    CoreDialogs& dialogs;
    TrayIcon& trayIcon;
    VerifyReports& verifyReports;
    const TextGrid& scheduleList;
    CompletionSound& sound;
};

} // namespace core
