#pragma once
// The VORKAN2 program put together: the core's records and lists, the engine and the
// drives, the job page, the restore page, the action drivers, the main window and its rules,
// and the tray host. Made once by main() (and by the tests that start the program
// in-process), after the single-instance lock is held and the program's paths are set.

#include "apps/vorkan2/BackupPageHostAdapter.h"
#include "apps/vorkan2/JobPageAdapter.h"
#include "apps/vorkan2/JobPageWidgets.h"
#include "apps/vorkan2/RecentJobOpener.h"
#include "apps/vorkan2/RestoreJobName.h"
#include "apps/vorkan2/ShellDriveCheck.h"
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
#include "core/records/RecentBackups.h"
#include "core/records/RecordCommands.h"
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
#include "drives/DriveActions.h"
#include "drives/LoadDiscPrompt.h"
#include "drives/Recorders.h"
#include "drives/ui/QtDeviceDialogRunner.h"
#include "drives/ui/QtLoadDiscDialogRunner.h"
#include "job/EstimateController.h"
#include "job/JobModule.h"
#include "job/ui/JobWindows.h"
#include "job/ui/QtFileDialogs.h"
#include "restore/RestorePageModel.h"
#include "restore/RestoreSummary.h"
#include "restore/ui/FindDialog.h"
#include "restore/ui/QtIndexChooserPrompt.h"
#include "restore/ui/ReplaceDialog.h"
#include "restore/ui/RestorePageWidgets.h"
#include "shell/ScheduleList.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/QtCoreDialogs.h"
#include "shell/ui/TrayHost.h"

#include <QObject>

#include <memory>

namespace shell {
class SingleInstance;
class TerminationSignals;
struct MainShell;
struct ShellServices;
} // namespace shell

namespace core {
class ArchiveState;
} // namespace core

namespace vorkan2 {

class MainProgram final : public QObject {
    Q_OBJECT

public:
    // instance: the held lock, whose socket starts with the tray host.
    MainProgram(core::ProgramContext& context, shell::SingleInstance& instance,
                QObject* parent = nullptr);
    ~MainProgram() override;

    // The main window's load: it stays hidden.
    void load();
    // The tray host is created and shown: its first activation, once the event loop runs,
    // shows the main window.
    void start();

    shell::ui::MainWindow& window() { return window_; }
    JobPageWidgets& backupSteps() { return backupSteps_; }
    restore::RestorePageModel& restorePage() { return restorePage_; }
    restore::ui::RestorePageWidgets& restoreSteps() { return restoreSteps_; }
    core::CompletionSound& completionSound() { return sound_; }
    shell::MainShell& shell() { return *shell_; }
    shell::ui::TrayHost& trayHost() { return trayHost_; }
    job::JobModule& jobModule() { return job_; }
    core::ArchiveState* archiveState() const { return archive_.get(); }
    // What the program's parts share while it runs: the flags that gate clicks, the shell's
    // state and the recorders.
    core::UiGate& gate() { return gate_; }
    core::ShellState& shellState() { return shellState_; }
    core::RecorderSets& recorderSets() { return recorderSets_; }

protected:
    // The application's quit request: the end of the desktop session.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    drives::DeviceDialogServices deviceDialogServices();
    job::ui::JobWindows::Services jobWindowServices();
    job::JobServices jobServices();
    restore::RestorePageServices restorePageServices();
    drives::LoadDiscServices loadDiscServices();
    drives::ActionServices actionServices();
    drives::BackupServices backupServices();
    shell::ShellServices shellServices();
    void loadSteps();
    void connectSignals();

    core::ProgramContext& context_;
    core::UiGate gate_;
    core::ShellState shellState_;
    core::RecorderSets recorderSets_;
    shell::SingleInstance& instance_;
    // The discs in this machine's (and the emulated) drives, which the job's items, the drives'
    // actions and the restore page read.
    core::DiscfsAccess discs_;

    // The core's services and lists; the lists outlive their views.
    core::WindowMinimumSize minimumSize_;
    core::SystemClock clock_;
    core::QtEventPump pump_;
    core::QtMessagePrompt prompt_;
    core::QtBusyPointer busy_;
    core::DesktopLauncher launcher_;
    core::ActionGrids grids_;
    core::ActionEventLog eventLog_;
    core::DiscRecords discRecords_;
    core::RecentBackups recentBackups_;
    core::VerifyReports verifyReports_;
    core::QtGridPrinter printer_;
    core::QtExportFilePicker picker_;
    core::GridPrintExport printExport_;
    core::ActionGridCommands gridCommands_;
    shell::ScheduleList scheduleList_;
    core::QtCompletionSound sound_;
    std::unique_ptr<core::ArchiveState> archive_;

    // The engine library, loaded at the first call into it, and the device settings and
    // recorders over it.
    binding::EngineBinding engineBinding_;
    drives::BoundEngine engine_;
    drives::Recorders recorders_;
    drives::ui::QtDeviceDialogRunner deviceDialog_;
    drives::DeviceServices drives_;
    ShellDriveCheck driveCheck_;

    // The backup page's job.
    job::ui::QtFileDialogs fileDialogs_;
    job::ui::JobWindows jobWindows_;
    BackupPageHostAdapter backupHost_;
    job::JobModule job_;
    job::EstimateController estimate_;
    JobPageAdapter jobPage_;
    RecentJobOpener jobOpener_;
    core::RecordCommands recordCommands_;
    JobPageWidgets backupSteps_;

    // The restore page.
    core::QtFolderPicker folderPicker_;
    restore::ui::DialogFindPrompt findPrompt_;
    restore::ui::QtIndexChooserPrompt indexChooser_;
    RestoreJobName restoreJobName_;
    restore::RestorePageModel restorePage_;
    restore::ui::RestorePageWidgets restoreSteps_;
    restore::RestoreSummary restoreSummary_;

    // The windows and the rules.
    shell::ui::MainWindow window_;
    // The restore's question about an existing file, over the main window.
    restore::ui::DialogReplacePrompt replacePrompt_;
    shell::ui::TrayHost trayHost_;
    // The load-disc dialog and the action drivers.
    drives::ui::QtLoadDiscDialogRunner loadDiscDialog_;
    drives::LoadDiscPrompt discPrompt_;
    drives::DriveActions actions_;
    shell::ui::QtCoreDialogs dialogs_;
    std::unique_ptr<shell::MainShell> shell_;
    std::unique_ptr<shell::TerminationSignals> termination_;
};

} // namespace vorkan2
