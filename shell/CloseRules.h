#pragma once
// What a request to close the main window does. The first rule that applies decides:
//   1. a user close while the window cannot go to the tray, or the session ending: refused
//      while an action holds the window; otherwise (a user close only) the save question,
//      then the tray host and the main window unload and the program ends;
//   2. the exit command: refused while busy; otherwise the save question, then the main
//      window unloads (the exit request is cleared when it goes ahead);
//   3. any other close: the window hides to the tray.
// The window only ever hides while the tray icon is there to bring it back. Without it,
// a close that would hide is handled like a user close of rule 1, so the program never
// disappears without a way back.

namespace shell {

enum class CloseKind {
    User,          // the window's close box or its system menu
    FromProgram,   // the File list's minimise item and the exit command
    SessionEnding, // the desktop session ends, or the program is asked to terminate
};

struct CloseContext {
    CloseKind kind = CloseKind::User;
    bool trayIconShown = false; // the tray option is on and the icon is in the tray
    bool exitRequested = false;
    bool busy = false; // actionBusy or taskInProgress
};

enum class CloseVerdict { Refuse, Hide, Unload };

struct CloseDecision {
    CloseVerdict verdict = CloseVerdict::Refuse;
    bool askSave = false;             // ask to save a changed job first; Cancel refuses
    bool unloadTrayHostFirst = false; // the program ends with the main window
    bool clearExitRequest = false;

    bool operator==(const CloseDecision&) const = default;
};

CloseDecision decideMainWindowClose(const CloseContext& context);

} // namespace shell
