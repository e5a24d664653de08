#pragma once
// The process-wide state both programs share: paths fixed at start, the flags that
// serialise the user's actions, the settings, and the fields of the main window that several
// subsystems read. One instance per program run, created before the windows and passed by
// reference.
//
// Everything is owned by the user-interface thread. What one action learns while it runs
// (its stop request, its engine step's result, its error counts) is in its ActionRun.

#include "core/DeviceSettings.h"
#include "core/Program.h"
#include "core/ProgramSettings.h"
#include "core/RecorderSet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace core {

// The action pages whose event, output and error grids an action writes to.
enum class ActionPage : std::int16_t { Backup = 0, Restore = 1, Erase = 2 };

class AppState {
public:
    explicit AppState(Program program = Program::Main) : program(program) {}
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    const Program program;

    // Paths and titles, set at start (SetProgramPaths). DataFolder stands where the
    // original keeps its program folder for writable files; ResourceFolder for BIN.
    QString AppTitle;
    QString DataFolder;     // no trailing "/"
    QString ResourceFolder; // no trailing "/"
    QString HelpFile;       // the help's contents page; "" in the restore kit
    QString SettingsFile;
    QString RecentBackupFile; // "" in the restore kit
    QString DiscLogFile;      // "" in the restore kit
    QString TempFolder;       // the work folder, always ending in "/" once resolved

    // The main window held without its type, for calls by procedure name.
    QPointer<QObject> MainObject;

    // Flags. Spans that set ActionBusy, TaskInProgress or ModalDialogOpen use FlagGuard.
    bool ActionBusy = false;
    bool TaskInProgress = false;
    bool ModalDialogOpen = false;
    bool ExitRequested = false;
    bool MainWindowHidden = false;

    ProgramSettings Settings;

    // Device settings and the recorders found (filled by the drives subsystem).
    DeviceSettings Devices;
    RecorderSet recorders;        // the configured ones in use, empty = no device configured
    RecorderSet scannedRecorders; // those the last scan of the machine found

    // Fields of the main window that several subsystems read and write.
    ActionPage EventPage = ActionPage::Backup;
    bool DriveInUse = false;
    bool EraseInProgress = false;
    bool RestoreErrorsShown = false;
    bool MainActivated = false;
    bool bSkipBlank = false;
    QString MLoft = QStringLiteral("_Mendloft_Installer.exe");
    std::int64_t MaxIsoFileSize = 2147483648LL;
    QString InvalidNameChars = QStringLiteral("./\\:*?\"<>|");
};

} // namespace core
