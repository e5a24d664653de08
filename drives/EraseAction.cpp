#include "drives/EraseAction.h"

#include "core/ActionGrids.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/CompletionSound.h"
#include "core/DateTexts.h"
#include "core/DiscRecord.h"
#include "core/DiscRecords.h"
#include "core/EventLog.h"
#include "core/EventPump.h"
#include "core/FlagGuard.h"
#include "core/shell/MainView.h"
#include "drives/DiscChecks.h"
#include "drives/DiscPrompt.h"
#include "drives/DriveErrorText.h"
#include "drives/DriveReady.h"
#include "drives/Engine.h"
#include "drives/EngineOperation.h"

namespace drives {

namespace {

constexpr core::ActionPage kPage = core::ActionPage::Erase;

} // namespace

void EraseAction::StartErase() {
    core::AppState& state = s_.state;
    if (!EnsureDriveReady({state, s_.drives, s_.prompt, actions_, s_.doDevice, s_.job}, kPage))
        return;
    core::FlagGuard busy(state.gate.actionBusy);
    core::FlagGuard task(state.gate.taskInProgress);
    RunErase();
}

void EraseAction::RunErase() {
    core::AppState& state = s_.state;
    s_.view.setStartPageEnabled(kPage, false);
    s_.view.setNextVisible(kPage, false);
    s_.view.setStopEnabled(kPage, false);
    s_.view.setStopVisible(kPage, true);
    s_.view.setEraseModeEnabled(false);

    state.StopRequested = false;
    state.ActionAborted = 0;
    EraseDiscs();
    if (state.StopRequested)
        s_.eventLog.doEventMessage(QStringLiteral("Action stop by user."));

    s_.view.setEraseModeEnabled(true);
    s_.view.setStopVisible(kPage, false);
    s_.view.setStartPageEnabled(kPage, true);
    s_.view.setNextVisible(kPage, true);
}

void EraseAction::EraseDiscs() {
    core::AppState& state = s_.state;
    LoadDiscRequest request;
    request.kind = LoadKind::Erase;
    request.firstOfAction = true;
    s_.discPrompt.PromptLoadDisc(request);
    request.firstOfAction = false;
    request.variant = PromptVariant::NextDisc;
    while (!state.StopRequested) {
        s_.view.setStopEnabled(kPage, true);
        EraseLoadedDiscs();
        s_.view.setStopEnabled(kPage, true);
        s_.pump.processEvents();
        if (state.StopRequested)
            break;
        s_.discPrompt.PromptLoadDisc(request);
    }
}

void EraseAction::EraseLoadedDiscs() {
    core::AppState& state = s_.state;
    Engine& engine = s_.engine;
    // The failed-disc maximum of the device settings does not apply to erasing.
    const QString letters = state.DeviceLetters;
    int drivesUsed = 0;
    do {
        drivesUsed = 0;
        for (qsizetype i = 0; i + 1 < letters.size(); i += 2) {
            const QChar letter = letters[i];
            engine.clearAll();
            engine.setBurnProof(-1);
            engine.setPerformOpc(-1);
            if (engine.selectDeviceByLetter(letter.unicode()) == 0)
                continue;
            if (state.StopRequested)
                break;
            if (engine.testUnitReady() == 0) {
                if (state.StopRequested)
                    break;
                continue;
            }
            ++drivesUsed;
            if (!processDisc(letter) || state.StopRequested)
                break;
        }
    } while (!state.StopRequested && drivesUsed > 0);
    engine.clearAll();
    s_.pump.processEvents();
}

bool EraseAction::processDisc(QChar letter) {
    core::AppState& state = s_.state;
    Engine& engine = s_.engine;
    const QString drive = letter + QStringLiteral(":");
    s_.eventLog.doEventMessage(QStringLiteral("Select drive (") + drive + u')');
    state.shell.driveInUse = true;
    s_.eventLog.doEventMessage(QStringLiteral("Checking disc in drive (") + drive +
                               QStringLiteral(")..."));

    core::DiscRecord record;
    record.drive = drive;
    const bool quick = s_.view.quickEraseSelected();
    record.action = quick ? core::kActionQuickErase : core::kActionFullErase;
    bool failed = false;
    state.OperationDone = false;
    state.ActionAborted = 0;
    if (state.StopRequested) {
        state.shell.driveInUse = false;
        return false;
    }

    const int type = engine.discIs() & 0xFF;
    if (type == 0) {
        record.discType = QStringLiteral("Unknown");
        record.note = QStringLiteral("Error: Unknown disc type.");
        failed = true;
    } else if (engine.erasable() == 0) {
        record.discType = DiscTypeName(type);
        record.note = QStringLiteral("Error: Disc is not erasable.");
        failed = true;
    } else {
        record.discType = DiscTypeName(type) + DiscCapacityLabel(engine, type, true);
        s_.eventLog.doEventMessage(QStringLiteral("Disc type:  ") + record.discType);
        if (state.shell.skipBlankDiscs && IsDiscBlank(engine, type)) {
            record.note = QStringLiteral("Skip blank disc.");
        } else {
            s_.eventLog.doEventMessage(quick ? QStringLiteral("Start quick erasing disc...")
                                             : QStringLiteral("Start full erasing disc..."));
            engine.lockMedium();
            state.shell.eraseInProgress = true;
            if (!StartEraseDisc(engine, quick)) {
                record.note = QStringLiteral("Failed: Unable to erase disc.");
                failed = true;
            } else if (WaitForOperationDone(state, s_.pump) != 0) {
                record.note = QStringLiteral("Error: ") + DriveErrorText(engine);
                failed = true;
            } else {
                record.note = QStringLiteral("Success.");
            }
            state.shell.eraseInProgress = false;
            // Harmless before the idle wait: the erase sends nothing after its callback.
            engine.unlockMedium();
        }
    }

    WaitForEngineIdle(engine, s_.pump);
    record.outputTime = core::RecordTimeText(s_.clock.now());
    core::OutputGrid& output = s_.grids.output(kPage);
    const int row = output.append(record);
    output.showCell(row, 0);
    s_.discRecords.AppendDiscRecord(output, row);
    // Every disc leaves the drive, whatever the eject options and however it ended.
    engine.unlockMedium();
    engine.ejectMedium();
    core::PlayCompletionSound(state, s_.sound);
    if (!state.StopRequested)
        s_.eventLog.doEventMessage((failed ? QStringLiteral("*") : QString()) + record.note);
    state.shell.driveInUse = false;
    return true;
}

} // namespace drives
