#pragma once
// The Mendloft program put together: the core's action lists and prompts, the engine and the
// drives in their restore-kit variant, the main program's restore page, and the kit's one
// window with its rules. Made once by main() (and by the tests that start the kit
// in-process), after the start checks have passed and the kit's paths are set.

#include "apps/mendloft/KitActions.h"
#include "apps/mendloft/KitWindowRules.h"
#include "apps/mendloft/ui/KitWindow.h"
#include "binding/EngineBinding.h"
#include "core/actionlists/ActionEventLog.h"
#include "core/actionlists/ActionGridCommands.h"
#include "core/actionlists/ActionGrids.h"
#include "core/discs/DiscfsAccess.h"
#include "core/grids/GridPrintExport.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/ShellState.h"
#include "core/program/UiGate.h"
#include "core/records/DiscRecords.h"
#include "core/system/Clock.h"
#include "core/system/QtEventPump.h"
#include "core/ui/DesktopLauncher.h"
#include "core/ui/QtBusyPointer.h"
#include "core/ui/QtCompletionSound.h"
#include "core/ui/QtExportFilePicker.h"
#include "core/ui/QtFolderPicker.h"
#include "core/ui/QtGridPrinter.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/WindowMinimumSize.h"
#include "core/verify/VerifyReports.h"
#include "drives/BoundEngine.h"
#include "drives/DeviceServices.h"
#include "drives/LoadDiscPrompt.h"
#include "drives/Recorders.h"
#include "drives/ui/QtDeviceDialogRunner.h"
#include "drives/ui/QtLoadDiscDialogRunner.h"
#include "restore/JobNameBox.h"
#include "restore/RestorePageModel.h"
#include "restore/RestoreSummary.h"
#include "restore/ui/FindDialog.h"
#include "restore/ui/QtIndexChooserPrompt.h"
#include "restore/ui/ReplaceDialog.h"
#include "restore/ui/RestorePageWidgets.h"
#include "shell/RestoreMenuCommands.h"

#include <QObject>

#include <memory>

namespace shell {
class TerminationSignals;
}

namespace mendloft {

class RestoreKit final : public QObject {
    Q_OBJECT

public:
    explicit RestoreKit(core::ProgramContext& context, QObject* parent = nullptr);
    ~RestoreKit() override;

    // The window's load: set up and hidden.
    void load();
    // Shows the window; its first activation follows once the event loop runs.
    void start();

    ui::KitWindow& window() { return window_; }
    KitWindowRules& rules() { return rules_; }
    restore::RestorePageModel& restorePage() { return restorePage_; }
    restore::ui::RestorePageWidgets& restoreSteps() { return restoreSteps_; }
    // What the kit's parts share while it runs: the flags that gate clicks, the shell's state
    // and the recorders.
    core::UiGate& gate() { return gate_; }
    core::ShellState& shellState() { return shellState_; }
    core::RecorderSets& recorderSets() { return recorderSets_; }

private:
    drives::DeviceDialogServices deviceDialogServices();
    drives::LoadDiscServices loadDiscServices();
    restore::RestorePageServices restorePageServices();
    shell::RestoreMenuServices restoreMenuServices();
    drives::ActionSummaryServices actionSummaryServices();
    KitWindowServices windowServices();
    // The window's device settings command, for the load-disc dialog and the index reading.
    void openDeviceSettingsDialog();
    void runAboutDialog();

    core::ProgramContext& context_;
    core::UiGate gate_;
    core::ShellState shellState_;
    core::RecorderSets recorderSets_;
    // The discs in this machine's (and the emulated) drives, which the restore page reads.
    core::DiscfsAccess discs_;

    // The core's services and the restore page's action lists.
    core::WindowMinimumSize minimumSize_;
    core::SystemClock clock_;
    core::QtEventPump pump_;
    core::QtMessagePrompt prompt_;
    core::QtBusyPointer busy_;
    core::DesktopLauncher launcher_;
    core::ActionGrids grids_;
    core::ActionEventLog eventLog_;
    core::VerifyReports verifyReports_; // the lists' commands ask it; the kit writes none
    // The restore's services take them; the kit writes no disc record and plays no sound.
    core::DiscRecords discRecords_;
    core::QtCompletionSound sound_;
    core::QtGridPrinter printer_;
    core::QtExportFilePicker picker_;
    core::GridPrintExport printExport_;
    core::ActionGridCommands gridCommands_;

    // The engine library, loaded at the first call into it, and the device settings and
    // recorders over it.
    binding::EngineBinding engineBinding_;
    drives::BoundEngine engine_;
    drives::Recorders recorders_;
    drives::ui::QtDeviceDialogRunner deviceDialog_;
    drives::DeviceServices drives_;

    // The load-disc dialog.
    drives::ui::QtLoadDiscDialogRunner loadDiscDialog_;
    drives::LoadDiscPrompt discPrompt_;

    // The restore page, with the job name of a loaded index kept by the page itself.
    core::QtFolderPicker folderPicker_;
    restore::ui::DialogFindPrompt findPrompt_;
    restore::ui::QtIndexChooserPrompt indexChooser_;
    restore::ui::DialogReplacePrompt replacePrompt_;
    restore::KeptJobName jobName_;
    restore::RestorePageModel restorePage_;
    restore::ui::RestorePageWidgets restoreSteps_;
    // The restore tree's context menu, as VORKAN2 has it; the kit has no default options.
    shell::RestoreMenuCommands restoreMenu_;
    restore::RestoreSummary restoreSummary_;
    KitActions actions_;

    // The window and its rules.
    ui::KitWindow window_;
    KitWindowRules rules_;
    std::unique_ptr<shell::TerminationSignals> termination_;
};

} // namespace mendloft
