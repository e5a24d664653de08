/*
 * Builds every part of the program as members of one object and hands each part the references and
 * callbacks it needs through the service structs below. The shell is made last, in the constructor
 * body. It is then attached to the backup host, job windows, dialogs, window and tray before
 * signals are connected. load runs the window's load with loadSteps, which reads the records,
 * settings and archive state. start opens the single-instance listener and activates the tray once
 * the event loop runs. Session ends, termination signals and the quit event all go through the
 * shell's close request.
 */
#include "apps/vorkan2/MainProgram.h"

#include "core/files/ArchiveState.h"
#include "core/program/ProgramWide.h"
#include "core/records/ArchiveStateNotice.h"
#include "core/system/ShellRegistration.h"
#include "shell/CloseRules.h"
#include "shell/MainShell.h"
#include "shell/SingleInstance.h"
#include "shell/TerminationSignals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>

namespace vorkan2 {

// Members are built in their declaration order in the header, not in the order of this list.
MainProgram::MainProgram(core::ProgramContext& context, shell::SingleInstance& instance,
                         QObject* parent)
    : QObject(parent), context_(context), instance_(instance),
      discs_(discfs::DriveLetterMap::ofSystem()), launcher_(prompt_),
      eventLog_(shellState_, grids_, clock_, pump_),
      discRecords_(context.discLogFile(),
                   core::DiscRecords::backgroundPictureFile(context.resourceFolder())),
      recentBackups_(context.recentBackupFile()),
      verifyReports_(context, gate_, grids_.verifyReport(),
                     grids_.output(core::ActionPage::Backup)),
      printExport_(printer_, picker_, prompt_, clock_, &busy_),
      gridCommands_(gate_, grids_, verifyReports_, printExport_),
      sound_(core::QtCompletionSound::chimeFile(context.resourceFolder())), engine_(engineBinding_),
      recorders_(engine_), deviceDialog_(deviceDialogServices(), window_, context.resourceFolder()),
      drives_(context, gate_, recorderSets_, recorders_, prompt_, &busy_, deviceDialog_),
      driveCheck_(drives_), fileDialogs_(nullptr, prompt_), jobWindows_(jobWindowServices()),
      backupHost_(grids_, verifyReports_), job_(jobServices()), estimate_(job_, jobWindows_),
      jobPage_(job_), jobOpener_(job_),
      recordCommands_(recentBackups_, discRecords_, printExport_, prompt_, jobOpener_),
      backupSteps_(job_, core::kInvalidNameChars, estimate_),
      indexChooser_(nullptr, context.resourceFolder() + QStringLiteral("/icons")),
      restoreJobName_(job_), restorePage_(restorePageServices()), restoreSteps_(restorePage_),
      restoreSummary_(restorePage_),
      window_(shell::ui::MainWindowParts{
          context, gate_, shellState_, grids_, gridCommands_, verifyReports_, recentBackups_,
          discRecords_, recordCommands_, scheduleList_, busy_, backupSteps_, restoreSteps_}),
      replacePrompt_(gate_, &window_),
      trayHost_(QIcon(context.resourceFolder() + QStringLiteral("/icons/vorkan2.svg"))),
      loadDiscDialog_(window_, context.resourceFolder()),
      discPrompt_(loadDiscServices(), gate_, loadDiscDialog_),
      actions_(actionServices(), backupServices()),
      dialogs_(context, launcher_, busy_, window_,
               context.resourceFolder() + QStringLiteral("/icons")) {
    // Every window of the program, its message boxes too, carries the program's icon.
    QGuiApplication::setWindowIcon(
        QIcon(context.resourceFolder() + QStringLiteral("/icons/vorkan2.svg")));
    // The shell takes the fully built parts, so it is made here, and the lambdas that reach shell_
    // must not run before this line.
    shell_ = std::make_unique<shell::MainShell>(shellServices());
    // From here on, the backup page's queries reach the shell's view instead of their default
    // answers.
    backupHost_.attach(*shell_);
    jobWindows_.attach(job_);
    dialogs_.attach(shell_->main);
    window_.bind(*shell_);
    trayHost_.bind(shell_->tray);
    // Runs after the binds, because connectSignals uses window_.saveJobButton and shell_.
    connectSignals();
}

MainProgram::~MainProgram() = default;

// What each part is made with, in the order the constructor makes the parts. Each names
// members by reference only: a part made later is reached once the program runs.

drives::DeviceDialogServices MainProgram::deviceDialogServices() {
    // All the members named here are declared before deviceDialog_, so each is already built when
    // this runs.
    return {.context = context_,
            .gate = gate_,
            .recorderSets = recorderSets_,
            .recorders = recorders_,
            .prompt = prompt_,
            .pump = pump_,
            .busy = &busy_,
            .launcher = launcher_};
}

job::ui::JobWindows::Services MainProgram::jobWindowServices() {
    return {.context = context_,
            .gate = gate_,
            .prompt = prompt_,
            .pump = pump_,
            .events = eventLog_,
            .launcher = launcher_,
            .archive = [this] {
                // archive_ is only made in loadSteps, so until then this callback returns nullptr.
                return archive_.get();
            }};
}

// backupHost_ is passed here before attach gives it a shell, so its queries answer the defaults
// until the constructor's body runs.
job::JobServices MainProgram::jobServices() {
    return {.context = context_,
            .gate = gate_,
            .prompt = prompt_,
            .pump = pump_,
            .host = backupHost_,
            .drives = driveCheck_,
            .dialogs = fileDialogs_,
            .adding = jobWindows_,
            .discs = discs_};
}

restore::RestorePageServices MainProgram::restorePageServices() {
    return {.context = context_,
            .gate = gate_,
            .shell = shellState_,
            .recorders = recorderSets_,
            .actions = actions_,
            .prompt = prompt_,
            .pump = pump_,
            .busy = &busy_,
            .folders = folderPicker_,
            .jobName = restoreJobName_,
            .findDialog = findPrompt_,
            .drives = drives_,
            .openDeviceSettingsDialog = [this] { shell_->pages.openDeviceSettingsDialog(); },
            .discPrompt = discPrompt_,
            .indexChooser = indexChooser_,
            .discs = discs_,
            .run = {.engine = engine_,
                    .view = window_,
                    .eventLog = eventLog_,
                    .grids = grids_,
                    .discRecords = discRecords_,
                    .sound = sound_,
                    .clock = clock_,
                    .replacePrompt = replacePrompt_,
                    .setWizardStep = [this](int step) {
                        // Goes through the shell's pages at call time, so a restore run can only
                        // move the wizard after the constructor has made shell_.
                        shell_->pages.setWizardStep(core::Wizard::Restore, step);
                    }}};
}

drives::LoadDiscServices MainProgram::loadDiscServices() {
    return {.context = context_,
            .shell = shellState_,
            .recorderSets = recorderSets_,
            .recorders = recorders_,
            .prompt = prompt_,
            .eventLog = eventLog_,
            .pump = pump_,
            .busy = &busy_,
            .openDeviceSettingsDialog = [this] {
                shell_->pages.openDeviceSettingsDialog();
            }};
}

// The job is passed as a pointer to the module's BackupJob, and the restore as a pointer to
// restoreSummary_.
drives::ActionServices MainProgram::actionServices() {
    return {.context = context_,
            .gate = gate_,
            .shell = shellState_,
            .recorders = recorderSets_,
            .engine = engine_,
            .discs = discs_,
            .view = window_,
            .eventLog = eventLog_,
            .pump = pump_,
            .prompt = prompt_,
            .grids = grids_,
            .discRecords = discRecords_,
            .verifyReports = verifyReports_,
            .sound = sound_,
            .clock = clock_,
            .drives = drives_,
            .discPrompt = discPrompt_,
            .openDeviceSettingsDialog = [this] { shell_->pages.openDeviceSettingsDialog(); },
            .job = &job_.job,
            .restore = &restoreSummary_};
}

drives::BackupServices MainProgram::backupServices() {
    return {.job = job_,
            .dialogs = dialogs_,
            .launcher = launcher_,
            .recentBackups = recentBackups_,
            .archive = [this] { return archive_.get(); },
            .showFirstWizardStep =
                [this] {
                    // Puts the backup wizard back at its edit step through the shell's pages.
                    shell_->pages.setWizardStep(core::Wizard::Backup, core::kEditStep);
                }};
}

// Called from the constructor body, once every member is built.
shell::ShellServices MainProgram::shellServices() {
    return {.context = context_,
            .gate = gate_,
            .shell = shellState_,
            .recorders = recorderSets_,
            .view = window_,
            .pump = pump_,
            .busy = &busy_,
            .eventLog = eventLog_,
            .prompt = prompt_,
            .launcher = launcher_,
            .job = jobPage_,
            .restore = restorePage_,
            .actions = actions_,
            .drives = drives_,
            .dialogs = dialogs_,
            .trayIcon = trayHost_,
            .verifyReports = verifyReports_,
            .scheduleList = scheduleList_,
            .sound = sound_};
}

void MainProgram::connectSignals() {
    connect(&job_.job, &job::BackupJob::jobButtonsChanged, &window_,
            [this](const job::JobButtonStates& states) {
                // The save-job button follows saveJob. The next line sets the current state, since
                // the connection only reports later changes.
                window_.saveJobButton()->setEnabled(states.saveJob);
            });
    window_.saveJobButton()->setEnabled(job_.job.jobButtons().saveJob);
    // Each showRequested from the single-instance object shows the main window.
    connect(&instance_, &shell::SingleInstance::showRequested, this,
            [this] { shell_->main.showMainWindow(); });

    // The session ending and the termination signals: the program ends without the save
    // question, unless an action holds the window.
    termination_ = std::make_unique<shell::TerminationSignals>();
    connect(termination_.get(), &shell::TerminationSignals::terminationRequested, this,
            [this] { shell_->main.requestClose(shell::CloseKind::SessionEnding); });
    // The session manager asks its clients to save at a checkpoint as well as before the
    // session ends, so the request only refuses the end while an action holds the window;
    // the end itself comes as the application's quit request (see eventFilter).
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            // The context is a session-ending close, with the gate's exit request, and marked busy
            // while an action or task runs. Only a Refuse verdict cancels; any other verdict lets
            // the session go on ending.
            const shell::CloseContext context{shell::CloseKind::SessionEnding, false,
                                              gate_.exitRequested,
                                              gate_.actionBusy || gate_.taskInProgress};
            if (shell::decideMainWindowClose(context).verdict == shell::CloseVerdict::Refuse)
                manager.cancel();
        });
    }
    // With the filter on the application object, eventFilter sees its Quit event before the
    // default handling.
    QCoreApplication::instance()->installEventFilter(this);
}

bool MainProgram::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        // Not the windows' close by the user: the session ends.
        event->setAccepted(shell_->main.requestClose(shell::CloseKind::SessionEnding));
        // Returning true keeps the event from the application's own handling, and the accepted
        // flag carries requestClose's answer back to the sender.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MainProgram::load() {
    // loadSteps is handed to the shell as a callback, so the shell decides when within the window
    // load the steps run.
    shell_->main.loadWindow([this] { loadSteps(); });
}

void MainProgram::loadSteps() {
    // Registers the shell entries with the running executable's path before any record is read.
    core::registerShellEntries(context_, QCoreApplication::applicationFilePath(), launcher_);
    recentBackups_.loadRecentBackups(prompt_);
    discRecords_.loadDiscRecord(prompt_);
    discRecords_.loadDiscRecordBackground();
    recordCommands_.setMainCommands();
    shell_->main.readInitData();
    drives_.readDeviceSettings();
    window_.setDeviceCaption(drives_.deviceCaption());
    // From this line on, the archive callbacks given to the job windows and backup services return
    // the new state instead of nullptr.
    archive_ = std::make_unique<core::ArchiveState>(core::archiveStateFile(context_.dataFolder()));
    core::tellArchiveStateNotice(*archive_, prompt_);
}

void MainProgram::start() {
    // The listener opens first. The zero timer only fires once the event loop runs, so the tray's
    // activation happens inside a running loop.
    instance_.listen();
    QTimer::singleShot(0, this, [this] { shell_->tray.windowActivated(); });
}

} // namespace vorkan2
