#pragma once
// The hosts a restore page needs and a bench never uses: no replace question is answered but
// Skip, no action starts, no folder is picked, no drive is read, no disc is asked for.

#include "core/FolderPicker.h"
#include "core/shell/ActionDrivers.h"
#include "core/shell/DriveServices.h"
#include "drives/DiscPrompt.h"
#include "restore/FindNameForm.h"
#include "restore/IndexChooserPrompt.h"
#include "restore/ReplacePrompt.h"

#include <QElapsedTimer>

#include <functional>
#include <vector>

namespace restorebench {

struct NoReplacePrompt final : restore::ReplacePrompt {
    restore::ReplaceAnswer ask(const restore::ReplaceQuestion&) override {
        return restore::ReplaceAnswer::Skip;
    }
};
struct NoActions final : core::ActionDrivers {
    void StartBackup() override {}
    void StartErase() override {}
    void ShowActionSummary(core::ActionPage) override {}
    void ReportBackupPlan() override {}
};
struct NoFolders final : core::FolderPicker {
    QString BrowseForFolder(const QString&) override { return {}; }
};
struct NoFindDialog final : restore::FindNamePrompt {
    void runFindDialog(restore::FindNameForm&) override {}
};
// The index is loaded by the bench itself, never read from a drive.
struct NoDrives final : core::DriveServices {
    void doReadDvcData() override {}
    QString DeviceCaption() const override { return {}; }
    bool CheckDrivesForDiscType(int) override { return false; }
    void showDeviceDialog(core::DeviceDialogCause) override {}
    void unlockMedium() override {}
};
struct NoDiscPrompt final : drives::DiscPrompt {
    void PromptLoadDisc(const drives::LoadDiscRequest&) override {}
};
struct NoIndexChooser final : restore::IndexChooserPrompt {
    void chooseIndex(const std::vector<job::FoundIndex>&,
                     const std::function<void(const QString&)>&) override {}
};

inline double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace restorebench
