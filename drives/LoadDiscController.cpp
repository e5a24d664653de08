/*
 * Keeps the load-disc dialog's state in a LoadDiscForm that the widgets show after each onChanged
 * call. loadWindow reads the eject options and builds the prompt text and burn range from the
 * request. The first windowActivated fills the drive grid with the configured recorders a scan
 * finds, then may eject trays. confirm quietly closes trays, checks each listed drive for a ready
 * disc and closes the dialog accepted with an answer. Drive work runs under busy_ and lets events
 * through, so Stop and the close box during it only set stopAsked_, which the disc check reads
 * after each row.
 */
#include "drives/LoadDiscController.h"

#include "core/grids/EventLog.h"
#include "core/program/FlagGuard.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/ShellState.h"
#include "core/system/BusyPointer.h"
#include "core/system/EventPump.h"
#include "core/system/MessagePrompt.h"
#include "drives/Engine.h"
#include "drives/EngineCodes.h"
#include "drives/Recorders.h"

#include <QStringList>

#include <algorithm>

namespace drives {

namespace {

struct PromptStart {
    QString prefix;
    QString verb;
};

// Only the Erase prompt uses the verb; NextBackupDisc gives none, and FirstDisc falls through to
// the first-disc wording.
PromptStart promptStart(PromptVariant variant) {
    switch (variant) {
    case PromptVariant::NextDisc:
        return {QStringLiteral("Please unload disc and reload "), QStringLiteral("continue")};
    case PromptVariant::NextBackupDisc:
        return {QStringLiteral("Please unload and mark backup disc, reload "), QString()};
    case PromptVariant::FirstDisc:
        break;
    }
    return {QStringLiteral("Please load "), QStringLiteral("start")};
}

// "Backup #01", "Backup #100": at least two digits.
QString backupDiscName(int disc) {
    return QStringLiteral("Backup #%1").arg(disc, 2, 10, QChar(u'0'));
}

} // namespace

LoadDiscController::LoadDiscController(const LoadDiscServices& services,
                                       const LoadDiscRequest& request)
    : s_(services), request_(request) {}

void LoadDiscController::changed() {
    if (onChanged)
        onChanged();
}

void LoadDiscController::setDriveAction(const QString& text, bool visible) {
    form_.status = text;
    form_.statusShown = visible;
    changed();
}

void LoadDiscController::enableDriveCommands(bool enabled) {
    form_.commandsEnabled = enabled;
    changed();
}

void LoadDiscController::loadWindow() {
    // Drive commands stay off until the first activation has filled the grid.
    enableDriveCommands(false);
    const core::DeviceSettings& devices = s_.context.devices();
    switch (devices.deviceMode) {
    case 0:
        autoEject_ = devices.singleEject == 1;
        // The skip of the first eject holds only for an action's first prompt; later prompts
        // eject.
        skipFirstEject_ = devices.singleSkipEjectFirst == 1 && request_.firstOfAction;
        break;
    case 1:
        autoEject_ = devices.severalEject == 1;
        skipFirstEject_ = devices.severalSkipEjectFirst == 1 && request_.firstOfAction;
        break;
    default: // an autoloader loads its discs itself
        break;
    }
    // The restore kit ejects for the first disc too: its prompts know no first disc.
    if (s_.context.program() == core::Program::RestoreKit)
        skipFirstEject_ = false;
    form_.rangeShown = false;
    if (request_.kind != LoadKind::ReadIndex)
        s_.eventLog.logEvent(QStringLiteral("Ask for loading disc..."));
    buildLoadPrompt();
}

void LoadDiscController::buildLoadPrompt() {
    const int mode = s_.context.devices().deviceMode;
    form_.deviceMode = mode;
    form_.trayAllShown = mode == 1;
    // ejectCount_ starts at 0 on each build and the Erase case never raises it, so erase prompts
    // never eject automatically.
    ejectCount_ = 0;
    const PromptStart start = promptStart(request_.variant);
    const int driveCount = s_.recorderSets.inUse.size();

    switch (request_.kind) {
    case LoadKind::Burn: {
        const int discs = request_.discCount;
        // Example: 5 discs, 2 written, 2 drives: first is min(3, 5) = 3 and last is min(3 + 1, 5)
        // = 4, so two trays eject; with all 5 written, both clamp to 5.
        const int first = std::max(1, std::min(request_.discsWritten + 1, discs));
        const int last = std::max(first, std::min(first + driveCount - 1, discs));
        form_.discCount = discs;
        form_.fromDisc = first;
        form_.toDisc = last;
        ejectCount_ = last - first + 1;
        form_.rangeShown = true;
        // A single drive or a single disc shows one list with a one-disc caption, and
        // firstDiscChosen then moves toDisc along with it.
        const bool oneList = driveCount == 1 || discs == 1;
        form_.toShown = !oneList;
        form_.fromCaption = oneList ? QStringLiteral("Burn backup disc #")
                                    : QStringLiteral("Burn from backup disc #");
        form_.prompt = start.prefix + (discs > 1 ? QStringLiteral("empty ") : QString()) +
                       QStringLiteral("backup disc (") + request_.discTypeName +
                       QStringLiteral(") into drive, then press [OK] button to burn backup data "
                                      "to disc.");
        form_.discNote = request_.discNote;
        break;
    }
    case LoadKind::Restore: {
        QStringList names;
        const auto& discs = request_.restoreDiscs;
        // Positions are 1-based into restoreDiscs, one per drive after those already restored. For
        // example, discs {1, 3, 4} with one done and 2 drives name Backup #03 and Backup #04 and
        // eject two trays.
        for (int p = request_.restoreDone + 1; p <= request_.restoreDone + driveCount; ++p) {
            if (p < 1 || p > static_cast<int>(discs.size()))
                continue;
            ++ejectCount_;
            names << backupDiscName(discs[static_cast<std::size_t>(p - 1)]);
        }
        // Only disc 1: it may still be in the drive from reading the backup index.
        if (discs == std::vector<int>{1})
            ejectCount_ = 0;
        form_.prompt = start.prefix + QStringLiteral("the backup disc (") +
                       names.join(QStringLiteral(", ")) +
                       QStringLiteral(") into drive, then press [OK] button to restore backup "
                                      "data from disc.");
        break;
    }
    case LoadKind::Erase:
        form_.skipBlankShown = true;
        // An unticked shell setting leaves the box as the form already had it.
        if (s_.shell.skipBlankDiscs)
            form_.skipBlank = true;
        form_.prompt = start.prefix +
                       QStringLiteral("rewritable disc into drive, then press [OK] button to ") +
                       start.verb + QStringLiteral(" erasing.");
        break;
    case LoadKind::ReadIndex:
        form_.prompt = QStringLiteral("Please load the first backup disc (Backup #1) into drive, "
                                      "then press [OK] button to read backup index.");
        form_.stopCaption = QStringLiteral("&Cancel");
        // The index prompt always names one disc, so one tray is ejected.
        ejectCount_ = 1;
        break;
    }
    changed();
}

void LoadDiscController::fillDriveGrid() {
    core::FlagGuard busy(busy_);
    core::RecorderSets& recorderSets = s_.recorderSets;
    // Each fill scans the recorders again and stores the scan in the shared sets.
    recorderSets.scanned = s_.recorders.enumerateRecorders();
    form_.rows = {};
    int listed = 0;
    // Configured drives keep their order; those the scan did not find are left out without a gap,
    // and at most five are listed.
    for (const core::Recorder& configured : recorderSets.inUse) {
        if (listed == kLoadDiscRows)
            break;
        if (const core::Recorder* found = recorderSets.scanned.find(configured.letter))
            form_.rows[static_cast<std::size_t>(listed++)] = {found->letter, found->name.trimmed()};
    }
    listedDrives_ = listed;
    // OK and the all-tray buttons need at least one listed drive.
    form_.okEnabled = form_.ejectAllEnabled = form_.closeAllEnabled = listed > 0;
    changed();
}

void LoadDiscController::windowActivated() {
    // Later activations return here, so the grid is filled and trays ejected only once.
    if (activated_)
        return;
    activated_ = true;
    s_.pump.processEvents();
    setDriveAction(QStringLiteral("Detecting drive..."), true);
    s_.pump.processEvents();
    {
        core::FlagGuard busy(busy_);
        fillDriveGrid();
        setDriveAction(form_.status, false);
        // Autoloader modes (2 and up) never eject here; otherwise up to ejectCount_ trays open
        // when the mode's eject option is on and the first eject is not skipped.
        if (s_.context.devices().deviceMode < 2 && autoEject_ && !skipFirstEject_)
            ejectTrays(ejectCount_);
    }
    enableDriveCommands(true);
}

void LoadDiscController::ejectTrays(int count) {
    // A count of 0, as erase prompts set, ejects nothing.
    if (count < 1)
        return;
    core::FlagGuard busy(busy_);
    core::BusyPointerScope pointer(s_.busy);
    Engine& engine = s_.recorders.engine();
    setDriveAction(QStringLiteral("Please wait..."), true);
    int opened = 0;
    for (const LoadDiscRow& row : form_.rows) {
        if (!row.hasDrive())
            continue;
        setDriveAction(QStringLiteral("Eject Tray (") + row.drive() + QStringLiteral(")..."), true);
        // A drive that cannot be selected is passed over and does not count toward count.
        if (engine.selectDeviceByLetter(row.letter.unicode()) != 0) {
            engine.ejectMedium();
            ++opened;
        }
        s_.pump.processEvents();
        // Stops after count opened trays, so a two-disc burn prompt with five listed drives opens
        // the first two selectable ones.
        if (opened >= count)
            break;
    }
    setDriveAction(form_.status, false);
}

void LoadDiscController::closeTrays(bool showText) {
    core::FlagGuard busy(busy_);
    core::BusyPointerScope pointer(s_.busy);
    Engine& engine = s_.recorders.engine();
    setDriveAction(QStringLiteral("Please wait..."), true);
    for (const LoadDiscRow& row : form_.rows) {
        if (!row.hasDrive())
            continue;
        if (showText)
            setDriveAction(QStringLiteral("Close Tray (") + row.drive() + QStringLiteral(")..."),
                           true);
        // Only a drive whose testUnitReady returns 0, which checkDiscsReady also counts as not
        // ready, is told to load its medium.
        if (engine.selectDeviceByLetter(row.letter.unicode()) != 0 && engine.testUnitReady() == 0)
            engine.loadMedium();
        s_.pump.processEvents();
    }
    setDriveAction(form_.status, false);
}

void LoadDiscController::ejectOrCloseDrive(QChar letter, bool close) {
    enableDriveCommands(false);
    {
        core::FlagGuard busy(busy_);
        core::BusyPointerScope pointer(s_.busy);
        Engine& engine = s_.recorders.engine();
        setDriveAction((close ? QStringLiteral("Close Tray (") : QStringLiteral("Eject Tray (")) +
                           letter + QStringLiteral(":)..."),
                       true);
        // Ejecting unlocks the medium first; closing loads without the readiness test that
        // closeTrays makes.
        if (engine.selectDeviceByLetter(letter.unicode()) != 0) {
            if (close) {
                engine.loadMedium();
            } else {
                engine.unlockMedium();
                engine.ejectMedium();
            }
        }
        setDriveAction(form_.status, false);
    }
    enableDriveCommands(true);
}

QString LoadDiscController::eraseRefusal(QChar letter) {
    Engine& engine = s_.recorders.engine();
    // Any DVD write capability (codes 13 to 18) accepts the disc whatever it is; otherwise only a
    // CD-RW or DDCD-RW passes. The caller has already selected the drive, and letter only names it
    // in the message.
    for (int code = capability::kWriteDvdRam; code <= capability::kWriteDvdPlusRDl; ++code) {
        if (engine.deviceCan(code) != 0)
            return {};
    }
    const int disc = engine.discIs() & 0xFF;
    if (disc == media::kCdRw || disc == media::kDdcdRw)
        return {};
    return QStringLiteral("Drive (") + letter +
           QStringLiteral(":) can only support the erasing of CD-RW disc.");
}

bool LoadDiscController::checkDiscsReady() {
    core::FlagGuard busy(busy_);
    Engine& engine = s_.recorders.engine();
    setDriveAction(request_.kind == LoadKind::ReadIndex ? QStringLiteral("Checking disc...")
                                                        : QStringLiteral("Detecting disc..."),
                   true);
    s_.pump.processEvents();
    bool result = true;
    int notReady = 0;
    for (const LoadDiscRow& row : form_.rows) {
        // Each row has its own refusal: a ready drive after a refused one is not ejected.
        QString refusal;
        {
            core::BusyPointerScope pointer(s_.busy);
            // A blank row, a drive that cannot be selected and a not-ready drive all count as not
            // ready.
            if (!row.hasDrive() || engine.selectDeviceByLetter(row.letter.unicode()) == 0) {
                ++notReady;
            } else {
                s_.pump.processEvents();
                if (engine.testUnitReady() == 0)
                    ++notReady;
                else if (request_.kind == LoadKind::Erase)
                    refusal = eraseRefusal(row.letter);
            }
            if (!refusal.isEmpty())
                engine.ejectMedium();
        }
        if (!refusal.isEmpty()) {
            s_.prompt.ask({refusal, core::kTitleError, core::MessageButtons::Ok,
                           core::MessageIcon::Critical});
            result = false;
        }
        s_.pump.processEvents();
        // A Stop during a row's work ends the check after that row.
        if (stopAsked_)
            break;
    }
    // Disc not Found needs all five rows not ready, so one ready disc anywhere suffices: two
    // listed drives with one ready count 4, and nothing is shown.
    if (notReady == kLoadDiscRows) {
        result = false;
        // After a Stop the message is left out, because the stop already ends the check as a
        // cancel.
        if (!stopAsked_)
            s_.prompt.ask({kDiscNotFoundText, kDiscNotFoundTitle, core::MessageButtons::Ok,
                           core::MessageIcon::Exclamation});
    }
    setDriveAction(form_.status, false);
    return result;
}

void LoadDiscController::confirm() {
    if (busy_)
        return;
    // Held over the whole check, so that a Stop anywhere in it ends the check as a cancel.
    core::FlagGuard busy(busy_);
    if (request_.kind == LoadKind::Burn && form_.fromDisc > form_.toDisc)
        std::swap(form_.fromDisc, form_.toDisc);
    enableDriveCommands(false);
    stopAsked_ = false;
    // Open trays are closed, without per-drive text, before the disc check.
    closeTrays(false);
    s_.pump.processEvents();
    const bool ready = checkDiscsReady();
    if (stopAsked_) {
        // A stop asked during the check closes the dialog as a cancel, whatever the check found.
        enableDriveCommands(false);
        close(false);
    } else if (ready) {
        if (request_.kind == LoadKind::Burn)
            answer_ = LoadDiscAnswer::loaded(form_.fromDisc);
        else
            answer_ = LoadDiscAnswer::loaded();
        if (request_.kind == LoadKind::Erase)
            s_.shell.skipBlankDiscs = form_.skipBlank;
        close(true);
    } else {
        // A failed check leaves the dialog open for another try.
        enableDriveCommands(true);
    }
}

void LoadDiscController::stopAction() {
    if (busy_) {
        // While work runs, Stop only sets the flag that the disc check reads after each row.
        stopAsked_ = true;
        return;
    }
    enableDriveCommands(false);
    close(false);
}

bool LoadDiscController::mayClose() {
    if (busy_) {
        stopAsked_ = true;
        return false;
    }
    enableDriveCommands(false);
    // The window is closing itself after a true answer, so onClose is not called here.
    closed_ = true;
    accepted_ = false;
    return true;
}

void LoadDiscController::ejectAllTrays() {
    if (busy_)
        return;
    form_.ejectAllEnabled = false;
    enableDriveCommands(false);
    // kLoadDiscRows as the count lets every listed drive's tray open.
    ejectTrays(kLoadDiscRows);
    form_.ejectAllEnabled = true;
    enableDriveCommands(true);
}

void LoadDiscController::closeAllTrays() {
    if (busy_)
        return;
    form_.closeAllEnabled = false;
    enableDriveCommands(false);
    closeTrays(true);
    form_.closeAllEnabled = true;
    enableDriveCommands(true);
}

void LoadDiscController::ejectTrayOfRow(int row) {
    // Clicks while busy or outside the five rows are ignored, and blank rows have no drive to act
    // on.
    if (busy_ || row < 0 || row >= kLoadDiscRows)
        return;
    const LoadDiscRow& listed = form_.rows[static_cast<std::size_t>(row)];
    if (listed.hasDrive())
        ejectOrCloseDrive(listed.letter, false);
}

void LoadDiscController::closeTrayOfRow(int row) {
    if (busy_ || row < 0 || row >= kLoadDiscRows)
        return;
    const LoadDiscRow& listed = form_.rows[static_cast<std::size_t>(row)];
    if (listed.hasDrive())
        ejectOrCloseDrive(listed.letter, true);
}

void LoadDiscController::firstDiscChosen(int disc) {
    form_.fromDisc = disc;
    // With only one list shown, the range is a single disc.
    if (!form_.toShown)
        form_.toDisc = disc;
    changed();
}

void LoadDiscController::lastDiscChosen(int disc) {
    form_.toDisc = disc;
    changed();
}

void LoadDiscController::skipBlankTicked(bool ticked) {
    form_.skipBlank = ticked;
    changed();
}

void LoadDiscController::openDeviceSettings() {
    if (busy_)
        return;
    // The device settings leave modalDialogOpen as this prompt holds it. The eject options
    // are not read again and no tray is ejected.
    s_.openDeviceSettingsDialog();
    // Rebuilding resets ejectCount_ and the device-mode picture, and the grid is scanned again for
    // the changed drives.
    buildLoadPrompt();
    fillDriveGrid();
}

void LoadDiscController::close(bool accepted) {
    // The result is set before onClose, so the listener can read it.
    closed_ = true;
    accepted_ = accepted;
    if (onClose)
        onClose();
}

} // namespace drives
