#include "core/ProgramWide.h"
#include "apps/vorkan2/MainProgram.h"

#include "core/ArchiveState.h"
#include "core/DiscfsAccess.h"
#include "core/ShellRegistration.h"
#include "core/shell/CloseRules.h"
#include "core/shell/MainShell.h"
#include "core/shell/SingleInstance.h"
#include "core/shell/TerminationSignals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>

namespace core {

namespace {

job::JobServices jobServices(AppState& state, MessagePrompt& prompt, EventPump& pump,
                             job::BackupPageHost& host, job::DriveCheck& drives,
                             job::FileDialogs& dialogs, job::ItemAdding& adding) {
    return {state, prompt, pump, host, drives, dialogs, adding};
}

} // namespace

MainProgram::MainProgram(AppState& state, SingleInstance& instance, QObject* parent)
    : QObject(parent), state_(state), instance_(instance), launcher_(prompt_),
      eventLog_(state, grids_, clock_, pump_),
      discRecords_(state.context.discLogFile(), DiscRecords::BackgroundPictureFile(state.context.resourceFolder())),
      recentBackups_(state.context.recentBackupFile()), verifyReports_(state, grids_),
      printExport_(printer_, picker_, prompt_, clock_, &busy_),
      gridCommands_(state, grids_, verifyReports_, printExport_),
      sound_(QtCompletionSound::ChimeFile(state.context.resourceFolder())), engine_(engineBinding_),
      recorders_(engine_), deviceDialog_({state, recorders_, prompt_, pump_, &busy_, launcher_},
                                         window_, state.context.resourceFolder()),
      drives_(state, recorders_, prompt_, &busy_, deviceDialog_), driveCheck_(drives_),
      fileDialogs_(nullptr, prompt_), jobWindows_({state, prompt_, pump_, eventLog_, launcher_,
                                                   [this] {
                                                       return archive_.get();
                                                   }}),
      backupHost_(grids_, verifyReports_),
      job_(jobServices(state, prompt_, pump_, backupHost_, driveCheck_, fileDialogs_, jobWindows_)),
      estimate_(job_, jobWindows_), jobPage_(job_), jobOpener_(job_),
      recordCommands_(recentBackups_, discRecords_, printExport_, prompt_, jobOpener_),
      backupSteps_(job_, core::kInvalidNameChars, estimate_),
      indexChooser_(nullptr, state.context.resourceFolder() + QStringLiteral("/icons")),
      restoreJobName_(job_), restorePage_({state,
                                           actions_,
                                           prompt_,
                                           pump_,
                                           &busy_,
                                           folderPicker_,
                                           restoreJobName_,
                                           findPrompt_,
                                           drives_,
                                           [this] { shell_->pages.doDevice(); },
                                           discPrompt_,
                                           indexChooser_,
                                           {engine_, window_, eventLog_, grids_, discRecords_,
                                            sound_, clock_, replacePrompt_,
                                            [this](int step) {
                                                shell_->pages.setWizardStep(Wizard::Restore, step);
                                            }}}),
      restoreSteps_(restorePage_), restoreSummary_(restorePage_),
      window_(MainWindowParts{state, grids_, gridCommands_, verifyReports_, recentBackups_,
                              discRecords_, recordCommands_, scheduleList_, busy_, backupSteps_,
                              restoreSteps_}),
      replacePrompt_(state, &window_),
      trayHost_(QIcon(state.context.resourceFolder() + QStringLiteral("/icons/vorkan2.svg"))),
      loadDiscDialog_(window_, state.context.resourceFolder()),
      discPrompt_({state, recorders_, prompt_, eventLog_, pump_, &busy_,
                   [this] {
                       shell_->pages.doDevice();
                   }},
                  loadDiscDialog_),
      actions_({state, engine_, window_, eventLog_, pump_, prompt_, grids_, discRecords_,
                verifyReports_, sound_, clock_, drives_, discPrompt_,
                [this] { shell_->pages.doDevice(); }, &job_.job, &restoreSummary_},
               {job_, dialogs_, launcher_, recentBackups_, [this] { return archive_.get(); },
                [this] {
                    shell_->pages.setWizardStep(Wizard::Backup, kEditStep);
                }}),
      dialogs_(state, launcher_, busy_, window_, state.context.resourceFolder() + QStringLiteral("/icons")) {
    // Every window of the program, its message boxes too, carries the program's icon.
    QGuiApplication::setWindowIcon(
        QIcon(state.context.resourceFolder() + QStringLiteral("/icons/vorkan2.svg")));
    shell_ = std::make_unique<MainShell>(ShellServices{
        state, window_, pump_, &busy_, eventLog_, prompt_, launcher_, jobPage_, restorePage_,
        actions_, drives_, dialogs_, trayHost_, verifyReports_, scheduleList_, sound_});
    backupHost_.attach(*shell_);
    jobWindows_.attach(job_);
    dialogs_.attach(shell_->main);
    window_.bind(*shell_);
    trayHost_.bind(shell_->tray);
    connectSignals();
}

MainProgram::~MainProgram() = default;

void MainProgram::connectSignals() {
    connect(&job_.job, &job::BackupJob::jobButtonsChanged, &window_,
            [this](const job::JobButtonStates& states) {
                window_.saveJobButton()->setEnabled(states.saveJob);
            });
    window_.saveJobButton()->setEnabled(job_.job.jobButtons().saveJob);
    connect(&instance_, &SingleInstance::showRequested, this, [this] { shell_->main.doShow(); });

    // The session ending and the termination signals: the program ends without the save
    // question, unless an action holds the window.
    termination_ = std::make_unique<TerminationSignals>();
    connect(termination_.get(), &TerminationSignals::terminationRequested, this,
            [this] { shell_->main.requestClose(CloseKind::SessionEnding); });
    // The session manager asks its clients to save at a checkpoint as well as before the
    // session ends, so the request only refuses the end while an action holds the window;
    // the end itself comes as the application's quit request (see eventFilter).
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            const CloseContext context{CloseKind::SessionEnding, false, state_.gate.exitRequested,
                                       state_.gate.actionBusy || state_.gate.taskInProgress};
            if (DecideMainWindowClose(context).verdict == CloseVerdict::Refuse)
                manager.cancel();
        });
    }
    QCoreApplication::instance()->installEventFilter(this);
}

bool MainProgram::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        // Not the windows' close by the user: the session ends.
        event->setAccepted(shell_->main.requestClose(CloseKind::SessionEnding));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MainProgram::load() {
    shell_->main.Form_Load([this] { loadSteps(); });
}

void MainProgram::loadSteps() {
    // Drive paths "X:\..." read the discs in this machine's (and the emulated) drives.
    installDiscAccess();
    RegisterShellEntries(state_.context, QCoreApplication::applicationFilePath(), launcher_);
    recentBackups_.LoadRecentBackups(prompt_);
    discRecords_.LoadDiscRecord(prompt_);
    discRecords_.LoadDiscRecordBackground();
    recordCommands_.doSetMainCmds();
    shell_->main.doReadInitData();
    drives_.doReadDvcData();
    window_.setDeviceCaption(drives_.DeviceCaption());
    archive_ = std::make_unique<ArchiveState>(ArchiveStateFile(state_.context));
}

void MainProgram::start() {
    instance_.listen();
    QTimer::singleShot(0, this, [this] { shell_->tray.Form_Activate(); });
}

} // namespace core
