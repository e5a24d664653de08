/*
 * Keeps the device dialog's controls as a form that every user action edits, then reports the
 * change through onChanged, or asks for focus through onFocus. Loading copies the stored settings
 * in and remembers the stored drive letters. The first activation or a rescan enumerates the
 * recorders, refills the lists and chooses each list's remembered drive by its letter. Saving
 * validates multi-drive mode, builds DeviceSettings from the form, writes it into the settings
 * file, then reads the saved settings back into the context. The flags activated_, scanned_,
 * scanning_ and rescanning_ keep scans from overlapping and keep a save from running before the
 * first scan has filled the lists.
 */
#include "drives/DeviceDialogModel.h"

#include "core/program/FlagGuard.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/UiGate.h"
#include "core/settings/IniFile.h"
#include "core/system/BusyPointer.h"
#include "core/system/EventPump.h"
#include "core/system/HelpTopics.h"
#include "core/system/MessagePrompt.h"
#include "drives/DeviceSettingsFile.h"
#include "drives/Engine.h"
#include "drives/Recorders.h"

#include <QDir>

#include <algorithm>

namespace drives {

namespace {

// The order matches the several-drives rows: trayButtons 1 to 5 and severalDrives 0 to 4.
constexpr std::array<DriveListId, 5> kMultiLists{DriveListId::Multi1, DriveListId::Multi2,
                                                 DriveListId::Multi3, DriveListId::Multi4,
                                                 DriveListId::Multi5};

// The lists that offer recorders only once any was found; the others keep "Nil" first.
bool recordersOnly(DriveListId list) {
    return list == DriveListId::Single || list == DriveListId::Multi1 ||
           list == DriveListId::Autoloader;
}

// The tray buttons of a list: the single-drive page's pair, then one pair per several-drives
// row; the autoloader page has none.
std::optional<std::size_t> trayButtonsOf(DriveListId list) {
    if (list == DriveListId::Autoloader)
        return std::nullopt;
    // This relies on the enum values: Single is 0 and Multi1 to Multi5 are 1 to 5, which are
    // exactly the trayButtons indices.
    return static_cast<std::size_t>(list);
}

bool showsRecorder(const DriveChoice& choice) {
    const QString shown = choice.shown();
    // An empty list shows "", and it has no buttons either.
    return !shown.isEmpty() && shown != kNoDrive;
}

// A stored drive is its letter alone; "Nil" stores none.
QString storedDrive(const DriveChoice& choice) {
    const QChar letter = choice.letter();
    return letter.isNull() ? QString() : QString(letter);
}

int yesNo(bool checked) {
    return checked ? 1 : 0;
}

} // namespace

QString DriveChoice::shown() const {
    // Out of range gives "": chosen -1, or chosen 3 in a three-entry list.
    return chosen >= 0 && chosen < entries.size() ? entries[chosen] : QString();
}

QChar DriveChoice::letter() const {
    return chosen >= 0 && chosen < letters.size() ? letters[chosen] : QChar();
}

DeviceDialogModel::DeviceDialogModel(const DeviceDialogServices& services) : s_(services) {}

void DeviceDialogModel::changed() {
    if (onChanged)
        onChanged();
}

void DeviceDialogModel::focus(DriveListId list) {
    if (onFocus)
        onFocus(list);
}

void DeviceDialogModel::loadSettingsIntoForm() {
    const core::DeviceSettings& d = s_.context.devices();
    form_.mode = d.deviceMode;
    // The page follows the mode, so the dialog opens on the stored mode's tab.
    form_.page = d.deviceMode;
    // A negative choice (two characters read from "-5") shows "Max.".
    const auto speed = [](int index) {
        return std::max(index, 0);
    };
    form_.speeds[static_cast<std::size_t>(SpeedListId::WriteDvd)] = speed(d.writeDvdSpeed);
    form_.speeds[static_cast<std::size_t>(SpeedListId::WriteCd)] = speed(d.writeCdSpeed);
    form_.speeds[static_cast<std::size_t>(SpeedListId::ReadDvd)] = speed(d.readDvdSpeed);
    form_.speeds[static_cast<std::size_t>(SpeedListId::ReadCd)] = speed(d.readCdSpeed);
    // The stored maximum is a count from 1 to 5, and the form holds its position from 0 to 4: a
    // stored 3 becomes position 2. settingsFromForm adds the 1 back.
    form_.errorMax = {d.severalErrorMax - 1, d.autoloaderErrorMax - 1};
    form_.checks = {d.singleEject != 0, d.singleSkipEjectFirst != 0, d.severalEject != 0,
                    d.severalSkipEjectFirst != 0, d.autoloaderBadDisc != 0};
    // This is done before any scan, so the first scan can choose these drives.
    rememberStoredDrives();
    form_.commands = d.autoloaderCommands;
    changed();
}

void DeviceDialogModel::rememberStoredDrives() {
    const core::DeviceSettings& d = s_.context.devices();
    // The array is indexed by DriveListId. Without an autoloader page its slot stays empty, and
    // the scan skips that list anyway.
    remembered_ = {d.singleDrive,
                   d.severalDrives[0],
                   d.severalDrives[1],
                   d.severalDrives[2],
                   d.severalDrives[3],
                   d.severalDrives[4],
                   hasAutoloaderPage() ? d.autoloaderDrive : QString()};
}

void DeviceDialogModel::windowActivated() {
    // Only the first activation scans.
    if (activated_)
        return;
    core::BusyPointerScope pointer(s_.busy);
    // Set before events are let through, so an activation that arrives during processEvents
    // returns at once. scanned_ follows only after the scan, which is how saveDeviceSettings tells
    // a scan still running.
    activated_ = true;
    s_.pump.processEvents();
    refreshDriveLists(false);
    scanned_ = true;
}

void DeviceDialogModel::refreshDriveLists(bool keepMode) {
    {
        // The scan holds the window; the dialog's own buttons look at its own scan, since the
        // dialog also opens while an action holds actionBusy.
        core::FlagGuard busy(s_.gate.actionBusy);
        core::FlagGuard scanning(scanning_);
        for (DriveChoice& choice : form_.drives)
            choice = DriveChoice{{kNoDrive}, {QChar()}, 0};
        changed();

        s_.recorders.initializeEngine();
        s_.recorderSets.scanned = s_.recorders.enumerateRecorders();
        const core::RecorderSet& found = s_.recorderSets.scanned;
        const int count = found.size();
        found_ = count;
        // When no recorder is found, the lists keep just "Nil" and the mode is left alone.
        if (count > 0) {
            for (int i = 0; i < kDriveListCount; ++i) {
                const auto list = static_cast<DriveListId>(i);
                if (list == DriveListId::Autoloader && !hasAutoloaderPage())
                    continue;
                DriveChoice& choice = drive(list);
                // Lists offered recorders only drop "Nil" here; the others keep "Nil" at position
                // 0, with the recorders following from position 1.
                if (recordersOnly(list)) {
                    choice.entries.clear();
                    choice.letters.clear();
                }
                choice.entries << found.entries();
                for (const core::Recorder& recorder : found)
                    choice.letters << recorder.letter;
                // The stored letter "E" found as the second recorder is position 2: index 1 in a
                // recorders-only list, and index 2 in a list that keeps "Nil".
                choice.chosen = findDriveListIndex(remembered_[static_cast<std::size_t>(i)],
                                                   recordersOnly(list) ? 1 : 0);
            }
            if (!keepMode && count == 1)
                chooseMode(0);
            changed();
        }
    }
    // This runs after the guards are released, because updateTrayButtons does nothing while
    // scanning_ is set.
    updateTrayButtons();
}

int DeviceDialogModel::findDriveListIndex(const QString& storedDrive, int offset) const {
    // No stored drive chooses index 0: the first recorder in a recorders-only list, and "Nil" in
    // the others.
    if (storedDrive.isEmpty())
        return 0;
    int position = 1;
    for (const core::Recorder& recorder : s_.recorderSets.scanned) {
        // Only the first character of the stored drive is compared with the recorder's letter.
        if (recorder.letter == storedDrive.front())
            return position - offset;
        ++position;
    }
    return 0;
}

void DeviceDialogModel::updateTrayButtons() {
    if (scanning_)
        return;
    // A tray pair is enabled only while its list shows a recorder, not "Nil" or an empty list.
    form_.trayButtons[0] = showsRecorder(drive(DriveListId::Single));
    for (std::size_t row = 0; row < kMultiLists.size(); ++row)
        form_.trayButtons[row + 1] = showsRecorder(drive(kMultiLists[row]));
    changed();
}

void DeviceDialogModel::ejectOrCloseTray(QChar letter, bool close) {
    core::BusyPointerScope pointer(s_.busy);
    Engine& engine = s_.recorders.engine();
    // The letter is passed as its character code ('E' is 69). A 0 answer means the drive was not
    // selected, and the tray is left untouched.
    if (engine.selectDeviceByLetter(letter.unicode()) == 0)
        return;
    if (close) {
        engine.loadMedium();
    } else {
        engine.unlockMedium();
        engine.ejectMedium();
    }
}

void DeviceDialogModel::trayAction(DriveListId list, bool close) {
    const auto buttons = trayButtonsOf(list);
    const QChar letter = drive(list).letter();
    // Nothing happens on the autoloader list, on a disabled pair or on "Nil".
    if (!buttons || !form_.trayButtons[*buttons] || letter.isNull())
        return;
    ejectOrCloseTray(letter, close);
    // Focus goes back to the list afterwards.
    focus(list);
}

void DeviceDialogModel::ejectTray(DriveListId list) {
    trayAction(list, false);
}

void DeviceDialogModel::closeTray(DriveListId list) {
    trayAction(list, true);
}

void DeviceDialogModel::chooseMode(int mode) {
    form_.mode = mode;
    form_.page = mode;
    changed();
}

void DeviceDialogModel::showPage(int page) {
    form_.page = page;
    changed();
}

void DeviceDialogModel::chooseDrive(DriveListId list, int index) {
    drive(list).chosen = index;
    // The tray pair follows the new choice at once.
    updateTrayButtons();
}

void DeviceDialogModel::chooseSpeed(SpeedListId list, int index) {
    form_.speeds[static_cast<std::size_t>(list)] = index;
}

void DeviceDialogModel::chooseErrorMax(int list, int index) {
    form_.errorMax[static_cast<std::size_t>(list)] = index;
}

void DeviceDialogModel::setChecked(DeviceCheck box, bool checked) {
    auto& checks = form_.checks;
    checks[static_cast<std::size_t>(box)] = checked;
    // Skipping the first eject needs the eject; without the eject there is nothing to skip.
    const auto couple = [&](DeviceCheck eject, DeviceCheck skipFirst) {
        if (box == skipFirst && checked)
            checks[static_cast<std::size_t>(eject)] = true;
        if (box == eject && !checked)
            checks[static_cast<std::size_t>(skipFirst)] = false;
    };
    couple(DeviceCheck::SingleEject, DeviceCheck::SingleSkipEjectFirst);
    couple(DeviceCheck::MultiEject, DeviceCheck::MultiSkipEjectFirst);
    changed();
}

void DeviceDialogModel::setCommand(int line, const QString& text) {
    form_.commands[static_cast<std::size_t>(line)] = text;
}

void DeviceDialogModel::refreshDrives() {
    // A press during the first scan or during another rescan is ignored.
    if (scanning_ || rescanning_)
        return;
    {
        core::FlagGuard rescanning(rescanning_);
        core::FlagGuard busy(s_.gate.actionBusy);
        core::BusyPointerScope pointer(s_.busy);
        // The rescan button stays disabled until the lists are refilled.
        form_.rescanEnabled = false;
        changed();
        rememberStoredDrives(); // drive choices not saved yet are given up
        // keepMode true: a rescan never changes the chosen mode.
        refreshDriveLists(true);
        form_.rescanEnabled = true;
        changed();
    }
    QString text;
    // With found_ 2, the text reads "2 CD/DVD drives", followed by the single list's entries, one
    // per line.
    if (found_ == 0) {
        text = QStringLiteral("No CD/DVD drive connected.");
    } else {
        text = QStringLiteral("This system has %1 CD/DVD drive%2 connected.\n")
                   .arg(found_)
                   .arg(found_ > 1 ? QStringLiteral("s") : QString());
        for (const QString& entry : drive(DriveListId::Single).entries)
            text += u'\n' + entry;
    }
    s_.prompt.ask({text, QStringLiteral("Drive Information"), core::MessageButtons::Ok,
                   core::MessageIcon::Information});
}

bool DeviceDialogModel::validate() {
    // Only multi-drive mode (1) is checked; every other mode always passes.
    if (form_.mode != 1)
        return true;
    int chosen = 0;
    for (DriveListId list : kMultiLists)
        chosen += drive(list).shown() == kNoDrive ? 0 : 1;
    if (chosen < 2) {
        for (DriveListId list : kMultiLists) {
            // The first list still on "Nil" takes the focus.
            if (drive(list).shown() == kNoDrive) {
                focus(list);
                break;
            }
        }
        const core::MessageAnswer answer = s_.prompt.ask(
            {QStringLiteral("Please select at least two drives in \"Multiple-drive\" mode.\n"
                            "Do you want to change to \"Single-drive\" mode?"),
             core::kTitleError, core::MessageButtons::YesNo, core::MessageIcon::Exclamation});
        // Yes switches to single-drive mode, but false still comes back, so the dialog stays open
        // for the next save.
        if (answer == core::MessageAnswer::Yes)
            chooseMode(0);
        return false;
    }
    // Each chosen list is compared with every later one. If lists 1 and 3 show the same recorder,
    // list 3 takes the focus.
    for (std::size_t i = 0; i + 1 < kMultiLists.size(); ++i) {
        const QString shown = drive(kMultiLists[i]).shown();
        if (shown == kNoDrive || shown.isEmpty())
            continue;
        for (std::size_t later = i + 1; later < kMultiLists.size(); ++later) {
            if (drive(kMultiLists[later]).shown() != shown)
                continue;
            focus(kMultiLists[later]);
            s_.prompt.ask({QStringLiteral("Drive name duplicated."), core::kTitleError,
                           core::MessageButtons::Ok, core::MessageIcon::Critical});
            return false;
        }
    }
    return true;
}

core::DeviceSettings DeviceDialogModel::settingsFromForm() const {
    const auto stored = [this](DriveListId list) {
        return storedDrive(form_.drives[static_cast<std::size_t>(list)]);
    };
    const auto checked = [this](DeviceCheck box) {
        return yesNo(form_.checks[static_cast<std::size_t>(box)]);
    };
    const auto speed = [this](SpeedListId list) {
        return form_.speeds[static_cast<std::size_t>(list)];
    };
    core::DeviceSettings s;
    s.deviceMode = form_.mode;
    s.readCdSpeed = speed(SpeedListId::ReadCd);
    s.readDvdSpeed = speed(SpeedListId::ReadDvd);
    s.writeCdSpeed = speed(SpeedListId::WriteCd);
    s.writeDvdSpeed = speed(SpeedListId::WriteDvd);
    s.singleDrive = stored(DriveListId::Single);
    s.singleEject = checked(DeviceCheck::SingleEject);
    s.singleSkipEjectFirst = checked(DeviceCheck::SingleSkipEjectFirst);
    for (std::size_t i = 0; i < kMultiLists.size(); ++i)
        s.severalDrives[i] = stored(kMultiLists[i]);
    s.severalEject = checked(DeviceCheck::MultiEject);
    s.severalSkipEjectFirst = checked(DeviceCheck::MultiSkipEjectFirst);
    // Positions 0 to 4 become the counts 1 to 5 again.
    s.severalErrorMax = form_.errorMax[0] + 1;
    s.autoloaderDrive = stored(DriveListId::Autoloader);
    s.autoloaderErrorMax = form_.errorMax[1] + 1;
    s.autoloaderBadDisc = checked(DeviceCheck::AutoloaderBadDisc);
    s.autoloaderCommands = form_.commands;
    return s;
}

bool DeviceDialogModel::saveDeviceSettings() {
    // The drive lists show the stored drives only once the first activation has scanned:
    // a save before would write them empty. Closing while that scan lets events through
    // waits for it; a close before the activation runs it first.
    if (!scanned_) {
        // Activated but not yet scanned means the first scan is still letting events through: the
        // save is refused without a message.
        if (activated_)
            return false;
        // A close before any activation runs the scan now, so the save writes the remembered
        // drives.
        windowActivated();
    }
    if (!validate())
        return false;
    QString failure;
    {
        core::BusyPointerScope pointer(s_.busy);
        failure = writeSettings();
        if (failure.isEmpty())
            readDeviceSettings(s_.context, s_.recorderSets);
    }
    if (failure.isEmpty())
        return true;
    // The choices stay in the dialog, so the user can try again once the file is fixed.
    s_.prompt.ask({QStringLiteral("The device settings could not be saved to \"%1\" (%2).")
                       .arg(QDir::toNativeSeparators(s_.context.settingsFile()), failure),
                   core::kTitleError, core::MessageButtons::Ok, core::MessageIcon::Critical});
    return false;
}

QString DeviceDialogModel::writeSettings() const {
    core::IniFile ini = core::IniFile::load(s_.context.settingsFile());
    if (ini.readFailed()) // never written over a settings file that could not be read
        return ini.readError();
    writeDeviceSettingsFile(ini, settingsFromForm(), s_.context.program());
    QString error;
    // On success the failure text is "", which saveDeviceSettings reads as written.
    return ini.save(s_.context.settingsFile(), &error) ? QString() : error;
}

bool DeviceDialogModel::hasAutoloaderPage() const {
    // Only the main program has the autoloader's controls and scans into its list.
    return s_.context.program() == core::Program::Main;
}

void DeviceDialogModel::helpRequested() {
    if (s_.context.program() == core::Program::RestoreKit)
        return; // the kit has no help
    core::showHelpTopic(s_.context, core::kHelpDeviceMode, s_.launcher);
}

} // namespace drives
