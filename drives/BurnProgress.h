#pragma once
// A burn as the program runs it: the engine's file-error log named for the day, the start
// of the burn with the program's callbacks, and the progress timer that ticks every 500 ms
// while the burn is waited for. A tick turns the engine's blocks written into the progress
// caption, bar and phase lines of the page in the shell state's eventPage, and asks the
// engine once to abort when the user has pressed Stop.

#include <QDate>
#include <QString>

#include <chrono>
#include <cstdint>

namespace core {
class ActionRun;
class Clock;
class EventLog;
class EventPump;
class MainView;
class ProgramContext;
struct ShellState;
} // namespace core

namespace drives {

class Engine;

// The engine's file-error log for a burn today, in the work folder: prefix & "Log" & year,
// month and day without leading zeros & ".txt" ("VORK_ErrorLog202435.txt" on 5 March 2024).
// The day's log is deleted so that the burn starts it empty; when it cannot be, the counter
// 1 to 99 after the day gives the next name (and 100, which is not deleted), then
// "ErrorLog.txt" in the data folder. A name is free only when nothing stands there: a
// folder or a link of that name would keep the engine from writing its log.
QString makeErrorLogName(const core::ProgramContext& context, const QString& prefix,
                         const QDate& today);

struct BurnProgressServices {
    const core::ProgramContext& context; // the work folder of the file-error log
    const core::ShellState& shell;       // the page the progress shows on
    core::ActionRun& run;                // the action's run, current while the burn is waited for
    Engine& engine;
    core::MainView& view;
    core::EventLog& eventLog;
    core::EventPump& pump;
    const core::Clock& clock;
};

class BurnProgress {
public:
    static constexpr std::chrono::milliseconds kTimerInterval{500};

    explicit BurnProgress(const BurnProgressServices& services) : s_(services) {}

    // The phase line shown last: 0 none, 1 "Setting up disc track...", 2 "Start writing
    // data to disc...".
    int burnPhase = 0;
    // The prepared image in sectors; 0 or less: not read yet.
    std::int32_t preparedImageBlocks = 0;
    // The running burn closes the disc.
    bool finalizeThisDisc = false;
    // The engine's file-error log of the running burn, and its length when the burn started:
    // the log in the data folder, taken when the day's names are all in use, keeps the lines
    // of earlier burns.
    QString engineErrorLogPath;
    qint64 engineErrorLogStart = 0;

    // Names the day's log, then starts the burn of the prepared image with the program's
    // callbacks, which carry the run's token. False when it did not start: no callback follows, the
    // engine's pending error says why.
    bool startBurn();

    // The calling order of a burn up to its end: a new step of the run and its file errors
    // cleared, burnPhase 0 and preparedImageBlocks = imageBlocks, the start, then events let
    // through with the timer ticking until the completion callback. False at once when the
    // burn did not start. The caller reads the run's stop request, then the step's code, and
    // waits for the engine to be idle before it uses the drive again.
    bool burnAndWait(std::int32_t imageBlocks);

    bool timerEnabled() const { return timer_; }
    // One tick of the progress timer. A percentage above 100 counts as 100.
    void progressTick();

private:
    BurnProgressServices s_;
    bool timer_ = false;
};

} // namespace drives
