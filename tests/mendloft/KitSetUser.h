#pragma once
// The kit's user restoring a backup set written onto emulated disc images
// (restoretest::BackupSetOnDiscs) from drive E: the device settings confirmed with the single
// drive, each disc of the set put into E, and the index read from disc 1 with every item ticked.

#include "RunningKit.h"

#include "tests/restore/BackupSetOnDiscs.h"
#include "tests/restore/DiscImageLoading.h"

#include "drives/ui/DeviceDialog.h"
#include "emulator/Emulator.h"
#include "restore/ui/RestoreIndexPanel.h"

#include <QDialog>
#include <QPushButton>

#include <filesystem>
#include <string>

namespace kittest {

// The device settings as the user leaves them: single-drive mode with its first recorder, OK.
inline void confirmFirstSingleDrive(QDialog& dialog) {
    auto& settings = static_cast<drives::ui::DeviceDialog&>(dialog);
    settings.driveList(drives::DriveListId::Single)->setCurrentIndex(0);
    settings.okButton()->click();
}

// Disc `disc` of `set` put into drive E of the emulator in `emulatorFolder`.
inline void loadSetDisc(const std::filesystem::path& emulatorFolder,
                        const restoretest::BackupSetOnDiscs& set, int disc) {
    restoretest::loadDiscImage(*emu::Emulator(emulatorFolder).open('E'), set.images.at(disc));
}

// With disc 1 in the drive: `target` chosen (with none, reading the index asks for one), Read
// Index pressed and every item ticked. False when no index was read.
inline bool readIndexAndTickAll(RunningKit& run, const std::string& target) {
    restore::RestorePageModel& page = run.kit->restorePage();
    page.setRestoreTarget(QString::fromStdString(target));
    run.kit->restoreSteps()
        .panel()
        ->button(restore::ui::RestoreIndexPanel::Button::ReadIndex)
        ->click();
    if (!vorkan2test::waitUntil([&] { return page.tree().rowCount() > 0; }))
        return false;
    page.selectAllRestoreItems();
    return true;
}

} // namespace kittest
