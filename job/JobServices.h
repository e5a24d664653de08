#pragma once
// The outside services the job commands work through, gathered so that each command
// class takes one argument for them.

namespace core {
class DiscAccess;
class EventPump;
class MessagePrompt;
class ProgramContext;
struct UiGate;
} // namespace core

namespace job {

class BackupPageHost;
class DriveCheck;
class FileDialogs;
class ItemAdding;

struct JobServices {
    const core::ProgramContext& context;
    core::UiGate& gate;
    core::MessagePrompt& prompt;
    core::EventPump& pump;
    BackupPageHost& host;
    DriveCheck& drives;
    FileDialogs& dialogs;
    ItemAdding& adding;
    core::DiscAccess& discs; // an item's source may be on the disc in a drive
};

} // namespace job
