#include "restore/LoadedDiscsRestore.h"

#include "core/ActionGrids.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/CompletionSound.h"
#include "core/DateTexts.h"
#include "core/DiscRecord.h"
#include "core/DiscRecords.h"
#include "core/DriveInfo.h"
#include "core/EventLog.h"
#include "core/EventPump.h"
#include "core/FileCountText.h"
#include "core/FileHelpers.h"
#include "core/MessagePrompt.h"
#include "core/shell/MainView.h"
#include "drives/DiscChecks.h"
#include "drives/DriveSpeed.h"
#include "drives/Engine.h"
#include "restore/RestoreDiscList.h"
#include "restore/RestorePaths.h"
#include "restore/RestoreProgress.h"
#include "restore/RestoreRunState.h"
#include "restore/RestoreTree.h"

namespace restore {

namespace {

constexpr core::ActionPage kPage = core::ActionPage::Restore;

// " 2 files restored." and the like; "" for none.
QString countText(int count, const QString& what) {
    if (count <= 0)
        return {};
    return u' ' + core::FileCountText(count) + u' ' + what;
}

} // namespace

LoadedDiscsRestore::LoadedDiscsRestore(const LoadedDiscsServices& services,
                                       const FileRestoreSettings& settings, const QString& jobName)
    : s_(services), settings_(settings), jobName_(jobName),
      files_({services.state, services.pump, services.view, services.grids.restoreErrors(),
              services.tree, services.run, services.files, services.replacePrompt,
              services.progress},
             settings) {
    const core::DeviceSettings& devices = s_.state.context.devices();
    eject_ = devices.ejectOfMode() != 0;
    // The restore kit's autoloader mode has no maximum (and gives no drive).
    if (devices.dvcType != 2 || s_.state.context.program() == core::Program::Main)
        errorMax_ = devices.errorMaxOfMode();
}

void LoadedDiscsRestore::RestoreLoadedDiscs() {
    core::AppState& state = s_.state;
    drives::Engine& engine = s_.engine;
    state.StopRequested = false;
    state.ActionAborted = 0;
    engine.clearAll();
    engine.setJolietFs(-1);
    engine.setUdfBridge(0);
    engine.setPerformOpc(-1);
    s_.eventLog.doEventMessage(QStringLiteral("Checking backup disc..."));

    const QString letters = state.DeviceLetters;
    bool foundAny = false;
    for (;;) {
        int passCount = 0;
        bool leave = false;
        for (qsizetype i = 0; i + 1 < letters.size() && !leave; i += 2) {
            // Taken afresh before each drive: a second disc with the label of a disc done
            // in this pass is not restored again, and no needed disc is passed over.
            const int n = s_.run.nextDisc();
            const QString label = BackupDiscLabel(n);
            const QChar letter = letters[i];
            s_.progress.clearBar();
            s_.pump.processEvents();
            if (engine.selectDeviceByLetter(letter.unicode()) == 0)
                continue;
            if (state.StopRequested)
                break;
            const QString root = letter + QStringLiteral(":\\");
            QString volume;
            QString fileSystem;
            if (engine.testUnitReady() == 0 || !core::FolderExists(root) ||
                !core::GetVolumeInfo(root, volume, fileSystem) ||
                volume.toUpper() != label.toUpper())
                continue;
            ++passCount;
            foundAny = true;
            switch (processDisc(letter, n, label)) {
            case AfterDisc::NextDrive:
                break;
            case AfterDisc::LeaveDrives:
                leave = true;
                break;
            case AfterDisc::Return:
                state.shell.driveInUse = false;
                engine.clearAll();
                s_.pump.processEvents();
                return;
            }
        }
        state.shell.driveInUse = false;
        if (state.StopRequested || state.ActionAborted != 0 || s_.run.allDone() || passCount == 0)
            break;
    }
    if (!state.StopRequested && state.ActionAborted == 0 && !s_.run.allDone() && !foundAny)
        s_.eventLog.doEventMessage(QStringLiteral("*Backup disc #") +
                                   QString::number(s_.run.nextDisc()) +
                                   QStringLiteral("  is not loaded."));
    state.shell.driveInUse = false;
    engine.clearAll();
    s_.pump.processEvents();
}

void LoadedDiscsRestore::countFiles(QChar letter, int n, int& wanted, int& found) {
    const RestoreTree& tree = s_.tree;
    for (int r = 1; r <= tree.rowCount(); ++r) {
        const RestoreTreeRow& row = tree.row(r);
        if (row.disc != n || !IsRowTicked(row, settings_.onlyFiles) ||
            (row.kind != kKindFile && row.kind != kKindPiece))
            continue;
        ++wanted;
        const QString path = DiscFilePath(letter, row.pathOnDisc);
        if (!core::FileExists(path))
            continue;
        ++found;
        s_.progress.expectBytes(row.kind == kKindFile ? row.size : core::FileSize64(path));
    }
}

LoadedDiscsRestore::AfterDisc LoadedDiscsRestore::processDisc(QChar letter, int n,
                                                              const QString& label) {
    core::AppState& state = s_.state;
    drives::Engine& engine = s_.engine;
    const QString drive = letter + QStringLiteral(":");
    const QString discNumber = QString::number(n);
    s_.eventLog.doEventMessage(QStringLiteral("Select drive (") + drive +
                               QStringLiteral(") to restore from backup disc #") + discNumber);
    state.shell.driveInUse = true;
    s_.eventLog.doEventMessage(QStringLiteral("Checking disc in drive (") + drive +
                               QStringLiteral(")..."));
    core::DiscRecord record;
    record.drive = drive;
    record.action = core::kActionRestore;
    record.backupJob = jobName_;
    record.labelId = label;
    bool failed = false;
    if (state.StopRequested)
        return AfterDisc::LeaveDrives;

    const int mediaCode = engine.discIs() & 0xFF;
    files_.beginDisc(letter, n, label);
    if (mediaCode == 0) {
        record.discType = QStringLiteral("Unknown");
        record.note = QStringLiteral("Error: Unknown disc type.");
        failed = true;
    } else {
        engine.lockMedium();
        record.discType =
            drives::DiscTypeName(mediaCode) + drives::DiscCapacityLabel(engine, mediaCode, true);
        s_.eventLog.doEventMessage(QStringLiteral("Disc type:  ") + record.discType);
        RestoreProgress& progress = s_.progress;
        progress.nTotalSize = progress.BytesFinished = progress.BytesStarted = 0;
        int wanted = 0;
        int found = 0;
        countFiles(letter, n, wanted, found);
        if (wanted - found > 0 && found > 0) {
            core::PlayCompletionSound(state, s_.sound);
            const QString text = QString::number(wanted - found) + QStringLiteral(" of ") +
                                 core::FileCountText(wanted) +
                                 QStringLiteral(" not found in this disc, ") +
                                 QStringLiteral(" do you want to continue the restore action?");
            if (s_.prompt.ask({text, QStringLiteral("Backup disc #") + discNumber,
                               core::MessageButtons::YesNo, core::MessageIcon::Question}) !=
                core::MessageAnswer::Yes) {
                state.StopRequested = true;
                s_.view.setStopEnabled(kPage, false);
                engine.unlockMedium();
                return AfterDisc::LeaveDrives;
            }
        }
        if (found == 0) {
            record.note = QStringLiteral("Error: Nothing to be restored in the disc.");
            failed = true;
        } else {
            const QString speed = drives::ApplyDriveSpeed(engine, s_.pump, mediaCode,
                                                          state.context.devices().dvcReadDVD,
                                                          state.context.devices().dvcReadCD, false);
            if (!speed.isEmpty())
                s_.eventLog.doEventMessage(speed);
            s_.eventLog.doEventMessage(QStringLiteral("Start restoring file") +
                                       (found > 1 ? QStringLiteral("s") : QString()) +
                                       QStringLiteral(" from backup disc #") + discNumber +
                                       QStringLiteral("..."));
            files_.RestorePendingPieces();
            if (!s_.run.pending.pending() && !state.StopRequested && state.ActionAborted == 0)
                files_.RestoreDiscRows();
            const DiscCounts& counts = files_.counts();
            if (state.StopRequested) {
                record.note = QStringLiteral("Action stop by user.");
            } else if (progress.BytesFinished > 0 || counts.restored > 0 || counts.skipped > 0 ||
                       counts.folders > 0) {
                if (state.ActionAborted != 0) {
                    failed = true;
                    record.note = counts.diskFull
                                      ? QStringLiteral("Failed: Insufficient HDD space.")
                                      : QStringLiteral("Failed.");
                } else {
                    if (counts.errors == 0)
                        record.note = QStringLiteral("Success.");
                    ++s_.run.nRestorePos;
                }
            } else {
                failed = true;
                record.note = QStringLiteral("No file restored.");
            }
            if (!state.StopRequested && !failed) {
                record.note += countText(counts.restored, QStringLiteral("restored.")) +
                               countText(counts.skipped, QStringLiteral("skipped.")) +
                               countText(counts.errors, QStringLiteral("error."));
                record.note = record.note.trimmed();
            }
        }
        engine.unlockMedium();
    }

    record.outputTime = core::RecordTimeText(s_.clock.now());
    core::OutputGrid& output = s_.grids.output(kPage);
    const int row = output.append(record);
    output.showCell(row, 0);
    if (state.context.program() == core::Program::Main) // the restore kit keeps no disc records
        s_.discRecords.AppendDiscRecord(output, row);
    s_.progress.setCaption(record.note);
    engine.unlockMedium();
    if (eject_)
        engine.ejectMedium();
    if (!state.StopRequested)
        s_.eventLog.doEventMessage((failed ? QStringLiteral("*") : QString()) + record.note);
    if (files_.counts().diskFull) {
        s_.eventLog.doEventMessage(QStringLiteral("*Action stop: Insufficient HDD space."));
        return AfterDisc::Return;
    }
    state.ActionAborted = 0;
    if (failed && !state.StopRequested) {
        ++s_.run.DiscErrorCount;
        if (errorMax_ > 0 && s_.run.DiscErrorCount == errorMax_) {
            s_.eventLog.doEventMessage(QStringLiteral("*Action stop: Disc burning error counted ") +
                                       QString::number(s_.run.DiscErrorCount) + u'.');
            state.ActionAborted = -1;
            return AfterDisc::Return;
        }
    }
    if (s_.run.allDone())
        return AfterDisc::Return;
    state.shell.driveInUse = false;
    if (state.StopRequested)
        return AfterDisc::Return;
    return AfterDisc::NextDrive;
}

} // namespace restore
