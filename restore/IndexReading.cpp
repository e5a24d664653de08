/*
 * Drives the restore page's two index commands. loadDiscs and readIndexFromDiscs check the gate
 * and the drives, open a run, and reach readBackupIndex: the first after prompting for the first
 * disc, the second directly. findAndOpenBackupIndex searches the in-use recorders' roots while
 * holding actionBusy. With one hit it loads that index directly, with several it hands them to the
 * chooser, and with none it either prompts for a disc or reports the miss. After loadIndexText has
 * streamed the file into the page, readBackupIndex builds the tree and asks about selection and
 * the target folder.
 */
#include "restore/IndexReading.h"

#include "core/interfaces/DriveServices.h"
#include "core/program/ActionRun.h"
#include "core/program/FlagGuard.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/UiGate.h"
#include "core/settings/ProgramSettings.h"
#include "core/system/BusyPointer.h"
#include "core/system/EventPump.h"
#include "core/system/MessagePrompt.h"
#include "drives/DiscPrompt.h"
#include "restore/BackupIndexFile.h"
#include "restore/IndexChooserPrompt.h"
#include "restore/IndexPage.h"
#include "restore/IndexSearch.h"

namespace restore {

bool IndexReading::checkDrives() {
    // The settings dialog opens only when the drive check fails and a callback was given; the
    // result is read afterwards, so a drive configured in the dialog lets the command go on.
    if (!s_.drives.checkDrivesForDiscType(0) && s_.openDeviceSettingsDialog)
        s_.openDeviceSettingsDialog();
    return !s_.recorders.inUse.isEmpty();
}

void IndexReading::loadDiscs() {
    // A command does nothing while the gate is held; findAndOpenBackupIndex holds actionBusy
    // itself, so a click let through by the pumped events cannot start a second read.
    if (s_.gate.actionBusy || s_.gate.modalDialogOpen)
        return;
    s_.pump.processEvents();
    if (!checkDrives())
        return;
    // The run outlives everything below, including a nested first-disc prompt and its second
    // search.
    core::ActionRun run(s_.eventLog);
    const core::RunningAction running(run);
    loadDiscAndReadIndex(run);
}

void IndexReading::readIndexFromDiscs() {
    if (s_.gate.actionBusy || s_.gate.modalDialogOpen)
        return;
    if (!checkDrives())
        return;
    // This command clears the text before searching; loadDiscs clears it only after its prompt
    // succeeds.
    s_.page.clearIndexText();
    core::ActionRun run(s_.eventLog);
    const core::RunningAction running(run);
    readBackupIndex(run, true);
}

void IndexReading::loadDiscAndReadIndex(core::ActionRun& run) {
    if (s_.gate.modalDialogOpen)
        return;
    // Clearing the stop first means only a cancel of this prompt stops the read.
    run.clearStop();
    drives::LoadDiscRequest request;
    request.kind = drives::LoadKind::ReadIndex;
    request.variant = drives::PromptVariant::FirstDisc;
    request.firstOfAction = true;
    if (s_.discPrompt.promptLoadDisc(request).cancelled)
        run.requestStop();
    // A cancelled prompt ends the read before any search.
    if (run.stopRequested())
        return;
    s_.pump.processEvents();
    s_.page.clearIndexText();
    readBackupIndex(run, false);
}

void IndexReading::readBackupIndex(core::ActionRun& run, bool askForDisc) {
    findAndOpenBackupIndex(run, askForDisc);
    s_.pump.processEvents();
    // A nested read (no index found, the first disc asked for) has built the tree already
    // and emptied the text.
    if (s_.page.indexTextRows() > 1) {
        s_.page.buildRestoreTree();
        // An empty tree asks nothing: neither select-all nor the target folder.
        if (s_.page.restoreTreeRows() > 0) {
            const core::MessageAnswer answer =
                s_.prompt.ask({QStringLiteral("Do you want to restore all backup items?"),
                               QStringLiteral("Select All ?"), core::MessageButtons::YesNo,
                               core::MessageIcon::Question});
            if (answer == core::MessageAnswer::Yes)
                s_.page.selectAllRestoreItems();
            if (s_.page.restoreTargetEmpty())
                s_.page.chooseRestoreFolder();
        }
    }
    s_.pump.processEvents();
    s_.page.focusRestoreTree();
}

void IndexReading::findAndOpenBackupIndex(core::ActionRun& run, bool askForDisc) {
    // FlagGuard restores actionBusy on every return path, including after the nested read below.
    const core::FlagGuard busy(s_.gate.actionBusy);
    foundIndexList_.clear();
    {
        const core::BusyPointerScope pointer(s_.busy);
        // The busy pointer covers only the search, so it is gone before the title changes or a
        // message shows.
        foundIndexList_ = searchBackupIndexFiles(s_.recorders.inUse, s_.discs, s_.pump, run);
    }
    if (foundIndexList_.size() == 1) {
        // A copy, since the list is cleared before returning.
        const job::FoundIndex found = foundIndexList_.front();
        // The title is saved and restored around the load; processEvents lets the new title show
        // before the load runs.
        const QString title = s_.page.titleText();
        s_.page.setTitleText(QStringLiteral("Open backup index in (") +
                             QChar::fromLatin1(found.letter) + QStringLiteral(":)..."));
        s_.pump.processEvents();
        loadIndexText(indexFilePlace(found, s_.discs));
        s_.page.setTitleText(title);
    } else if (foundIndexList_.size() > 1) {
        const core::FlagGuard modal(s_.gate.modalDialogOpen);
        // The chooser takes the list over.
        const std::vector<job::FoundIndex> found = std::move(foundIndexList_);
        // A moved-from vector is valid but unspecified, so it is cleared explicitly and stays
        // empty while the chooser runs.
        foundIndexList_.clear();
        s_.chooser.chooseIndex(found, [this](const job::FoundIndex& index) {
            loadIndexText(indexFilePlace(index, s_.discs));
        });
        s_.pump.processEvents();
    } else if (askForDisc) {
        // The prompt and the second search run as a command of their own.
        const core::FlagGuard idle(s_.gate.actionBusy, false);
        // The nested read passes askForDisc false, so a second miss reports instead of prompting
        // again.
        loadDiscAndReadIndex(run);
    } else {
        s_.prompt.ask({QStringLiteral("Backup index file not found in drive (") +
                           s_.recorders.inUse.drives() + QStringLiteral(")."),
                       QStringLiteral("Read Index"), core::MessageButtons::Ok,
                       core::MessageIcon::Critical});
    }
    foundIndexList_.clear();
}

void IndexReading::loadIndexText(const core::SourcePlace& index) {
    // Recorded before the open, so a file that does not exist is still remembered as the last
    // index.
    lastIndex_ = index;
    const std::optional<IndexFile> file = openIndexFile(index, s_.discs);
    if (!file)
        return;
    bool formatError = false;
    {
        const core::BusyPointerScope pointer(s_.busy);
        // Emptied inside the busy scope so the page ends up with this file's lines only.
        s_.page.clearIndexText();
        IndexTextTarget target;
        target.reserve = [this](std::int64_t bytes) {
            s_.page.reserveIndexText(bytes);
        };
        target.appendLine = [this](QByteArrayView line, const IndexLineBytes& fields) {
            s_.page.appendIndexLine(line, fields);
        };
        // The lines become the tree's rows as they are read: a large index takes a while.
        target.pass = [this] {
            s_.pump.processEvents();
        };
        const IndexFileLoad load = loadBackupIndexFile(
            *file, core::readArchivePassword(s_.context.settingsFile()), target);
        // The page's differential flag changes only when the load reports one.
        if (load.differential)
            s_.page.setIndexIsDifferential(*load.differential);
        formatError = load.formatError;
        // Dropping the partial text leaves indexTextRows at 0, so readBackupIndex builds no tree.
        if (formatError)
            s_.page.clearIndexText();
    }
    if (formatError)
        s_.prompt.ask({QStringLiteral("Backup index file format error."), core::kTitleError,
                       core::MessageButtons::Ok, core::MessageIcon::Critical});
}

} // namespace restore
