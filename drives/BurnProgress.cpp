/*
 * Names the day's file-error log, starts the burn and then lets events through in 100 ms slices
 * until the run's step is done. Every fifth slice, which is 500 ms divided by 100 ms, runs one
 * progress tick. burnAndWait resets burnPhase and preparedImageBlocks before the start, and
 * progressTick reads and advances them. Either a tick or a stop request switches timer_ off, which
 * ends the ticking, while the wait itself goes on until the completion callback marks the step
 * done.
 */
#include "drives/BurnProgress.h"

#include "core/files/FileHelpers.h"
#include "core/grids/EventLog.h"
#include "core/interfaces/MainView.h"
#include "core/program/ActionRun.h"
#include "core/program/ProgramContext.h"
#include "core/program/ShellState.h"
#include "core/system/Clock.h"
#include "core/system/EventPump.h"
#include "drives/Engine.h"
#include "drives/EngineCallbacks.h"
#include "drives/FileErrorLog.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace drives {

namespace {

constexpr std::chrono::milliseconds kTickSlice{100};
// 500 ms / 100 ms = 5 slices per tick.
constexpr int kSlicesPerTick = static_cast<int>(BurnProgress::kTimerInterval / kTickSlice);
constexpr int kLogNameTries = 100;

bool nameTaken(const QString& path) {
    const QFileInfo entry(path);
    // exists() follows a link, so a link whose target is gone would look free; isSymLink also
    // counts it as taken.
    return entry.exists() || entry.isSymLink();
}

} // namespace

QString makeErrorLogName(const core::ProgramContext& context, const QString& prefix,
                         const QDate& today) {
    const QString stem = context.tempFolder() + prefix + QStringLiteral("Log") +
                         QString::number(today.year()) + QString::number(today.month()) +
                         QString::number(today.day());
    QString name = stem + QStringLiteral(".txt");
    // The loop tries "…Log20240305"-style stems in order: first the plain name, then the stem with
    // 1 to 99. Each candidate is deleted before it is tested. After the last pass the name holds
    // counter 100, which has not been deleted.
    for (int k = 1; k <= kLogNameTries; ++k) {
        core::deleteFile(name);
        if (!nameTaken(name))
            return name;
        name = stem + QString::number(k) + QStringLiteral(".txt");
    }
    // Only that last name, counter 100, is tested here, and it falls back to the data folder when
    // taken.
    if (nameTaken(name))
        return context.dataFolder() + QStringLiteral("/ErrorLog.txt");
    return name;
}

bool BurnProgress::startBurn() {
    engineErrorLogPath =
        makeErrorLogName(s_.context, QStringLiteral("VORK_Error"), s_.clock.now().date());
    // The log's length is taken before the burn, so lines that earlier burns left in a reused log
    // can be told apart from this burn's.
    engineErrorLogStart = fileErrorLogLength(engineErrorLogPath);
    const QByteArray path = QFile::encodeName(engineErrorLogPath);
    // Only the low 16 bits decide whether the burn started: an answer of 0x10000 counts as not
    // started.
    return (s_.engine.burn(onEngineDone, onEngineFileError, s_.run.token(), path.constData()) &
            0xFFFF) != 0;
}

bool BurnProgress::burnAndWait(std::int32_t imageBlocks) {
    core::ActionRun& run = s_.run;
    run.startStep();
    burnPhase = 0;
    preparedImageBlocks = imageBlocks;
    run.clearFileErrors();
    if (!startBurn())
        return false;
    timer_ = true;
    int slices = 0;
    // The step is marked done by the completion callback, so this loop also keeps waiting after a
    // tick has switched the timer off.
    while (!run.step().done) {
        s_.pump.waitFor(kTickSlice);
        // The counter starts at 0, so the first tick comes at the fifth slice, about 500 ms after
        // the start.
        if (timer_ && ++slices % kSlicesPerTick == 0)
            progressTick();
    }
    timer_ = false;
    return true;
}

void BurnProgress::progressTick() {
    const core::ActionPage page = s_.shell.eventPage;
    if (s_.run.stepFailed() || s_.run.stopRequested()) {
        // Disabled first, so the engine is asked to abort once.
        timer_ = false;
        burnPhase = 0;
        if (s_.run.stopRequested()) {
            s_.view.setProgressCaption(page, QStringLiteral("Stop action, please wait..."));
            s_.eventLog.logEvent(QStringLiteral("Stop action..."));
            s_.engine.abortBurn();
        }
        return;
    }
    const std::int32_t blocks = s_.engine.getBlocksWritten();
    // No blocks written yet: the setup line is shown and logged once, guarded by burnPhase.
    if (blocks == 0) {
        if (burnPhase < 1) {
            burnPhase = 1;
            const QString line = QStringLiteral("Setting up disc track...");
            s_.view.setProgressCaption(page, line);
            s_.view.setProgressBar(page, 1);
            s_.eventLog.logEvent(line);
        }
        return;
    }
    // The size is read on this tick and used from the next, so a division by 0 or by a negative
    // size never happens below.
    if (preparedImageBlocks <= 0) {
        preparedImageBlocks = s_.engine.getImageSize();
        return;
    }
    // The fraction is floored and then capped: 4500 of 9000 blocks gives 50, and 9100 of 9000
    // gives 101.1, floored to 101, then capped at 100.
    const int percent = static_cast<int>(
        std::min(100.0, std::floor(static_cast<double>(blocks) / preparedImageBlocks * 100.0)));
    // Under 1 % shows nothing new: 50 of 9000 blocks is 0.55 %, which floors to 0.
    if (percent <= 0)
        return;
    if (burnPhase < 2) {
        burnPhase = 2;
        s_.eventLog.logEvent(QStringLiteral("Start writing data to disc..."));
    }
    s_.view.setProgressBar(page, percent);
    // At 100 % the timer stops, so the closing line is shown once and stays until the burn ends.
    if (percent == 100) {
        timer_ = false;
        burnPhase = 0;
        const QString line = finalizeThisDisc ? QStringLiteral("Finalizing disc...")
                                              : QStringLiteral("Closing session...");
        s_.view.setProgressCaption(page, line);
        s_.eventLog.logEvent(line);
    } else {
        s_.view.setProgressCaption(page, QString::number(percent) + u'%');
    }
}

} // namespace drives
