/*
 * Builds the restore kit's parts in the member order of its class and hands each part its services
 * through a private factory that returns references, pointers and lambdas capturing this. Parts
 * may therefore name members that are built later, as long as they use them only once the kit
 * runs. After construction the window is bound to its rules and the termination signals are tied
 * to its close; main then calls load, to set the window up hidden, and start, to show it.
 */
#include "apps/mendloft/RestoreKit.h"

#include "core/ui/AboutDialog.h"
#include "shell/TerminationSignals.h"
#include "shell/ui/StartPage.h"

namespace mendloft {

// Initialisers run in declaration order: deviceDialog_ gets a reference to window_, and
// restorePage_ one to actions_, before those members are constructed, so neither may be used
// during construction.
RestoreKit::RestoreKit(core::ProgramContext& context, QObject* parent)
    : QObject(parent), context_(context), discs_(discfs::DriveLetterMap::ofSystem()),
      launcher_(prompt_), eventLog_(shellState_, grids_, clock_, pump_),
      verifyReports_(context, gate_, grids_.verifyReport(),
                     grids_.output(core::ActionPage::Backup)),
      discRecords_(QString(), QString()),
      sound_(core::QtCompletionSound::chimeFile(context.resourceFolder())),
      printExport_(printer_, picker_, prompt_, clock_, &busy_),
      gridCommands_(gate_, grids_, verifyReports_, printExport_), engine_(engineBinding_),
      recorders_(engine_, drives::systemMountIds, core::Program::RestoreKit),
      deviceDialog_(deviceDialogServices(), window_, context.resourceFolder()),
      drives_(context, gate_, recorderSets_, recorders_, prompt_, &busy_, deviceDialog_),
      loadDiscDialog_(window_, context.resourceFolder()),
      discPrompt_(loadDiscServices(), gate_, loadDiscDialog_),
      indexChooser_(nullptr, context.resourceFolder() + QStringLiteral("/icons")),
      replacePrompt_(gate_, &window_), restorePage_(restorePageServices()),
      restoreSteps_(restorePage_), restoreMenu_(restoreMenuServices()),
      restoreSummary_(restorePage_), actions_(actionSummaryServices()),
      window_({context, shellState_, grids_, gridCommands_, verifyReports_, busy_, restoreSteps_,
               restoreMenu_}),
      rules_(windowServices()) {
    // Bound before load and start, so the first show can schedule windowActivated and closeEvent
    // can ask mayClose.
    window_.bind(rules_);
    // The session's or the user's request to end closes the window, which refuses while a
    // restore runs.
    termination_ = std::make_unique<shell::TerminationSignals>();
    // Qt drops this connection when either termination_ or the window is destroyed.
    connect(termination_.get(), &shell::TerminationSignals::terminationRequested, &window_,
            &QWidget::close);
}

// Defined here, where TerminationSignals is a complete type, so the unique_ptr can delete it.
RestoreKit::~RestoreKit() = default;

// What each part is made with, in the order the constructor makes the parts. Each names
// members by reference only: a part made later is reached once the kit runs.

drives::DeviceDialogServices RestoreKit::deviceDialogServices() {
    return {.context = context_,
            .gate = gate_,
            .recorderSets = recorderSets_,
            .recorders = recorders_,
            .prompt = prompt_,
            .pump = pump_,
            .busy = &busy_,
            .launcher = launcher_};
}

drives::LoadDiscServices RestoreKit::loadDiscServices() {
    return {.context = context_,
            .shell = shellState_,
            .recorderSets = recorderSets_,
            .recorders = recorders_,
            .prompt = prompt_,
            .eventLog = eventLog_,
            .pump = pump_,
            .busy = &busy_,
            .openDeviceSettingsDialog = [this] {
                // The lambda reaches rules_ only when it is called; rules_ is constructed last,
                // after this factory has run.
                openDeviceSettingsDialog();
            }};
}

restore::RestorePageServices RestoreKit::restorePageServices() {
    return {.context = context_,
            .gate = gate_,
            .shell = shellState_,
            .recorders = recorderSets_,
            .actions = actions_,
            .prompt = prompt_,
            .pump = pump_,
            .busy = &busy_,
            .folders = folderPicker_,
            .jobName = jobName_,
            .findDialog = findPrompt_,
            .drives = drives_,
            .openDeviceSettingsDialog = [this] { openDeviceSettingsDialog(); },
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
                        // The restore moves the wizard through the same rules as the buttons, so
                        // the step range and the actionBusy check apply to it as well.
                        rules_.setWizardStep(step);
                    }}};
}

shell::RestoreMenuServices RestoreKit::restoreMenuServices() {
    return {.page = restorePage_,
            .launcher = launcher_,
            .prompt = prompt_,
            .openDeviceSettingsDialog = [this] { openDeviceSettingsDialog(); },
            .openDefaultOptions = nullptr};
}

drives::ActionSummaryServices RestoreKit::actionSummaryServices() {
    return {.context = context_,
            .shell = shellState_,
            .recorders = recorderSets_,
            .view = window_,
            .grids = grids_,
            .verifyReports = verifyReports_,
            .eventLog = eventLog_,
            .pump = pump_,
            .job = nullptr,
            .restore = &restoreSummary_};
}

KitWindowServices RestoreKit::windowServices() {
    return {.context = context_,
            .gate = gate_,
            .recorders = recorderSets_,
            .view = window_,
            .pump = pump_,
            .restore = restorePage_,
            .actions = actions_,
            .drives = drives_,
            .runAboutDialog = [this] {
                runAboutDialog();
            }};
}

void RestoreKit::load() {
    rules_.loadWindow();
}

void RestoreKit::openDeviceSettingsDialog() {
    rules_.openDeviceSettingsDialog();
}

void RestoreKit::runAboutDialog() {
    // The kit's settings file has no section About: the box shows the default addresses.
    core::AboutDialog about(
        context_.program(), QString(),
        shell::ui::StartPage::logoPicture(context_.resourceFolder() + QStringLiteral("/icons")),
        launcher_, &busy_, &window_);
    // exec blocks in a local event loop until the box closes; the box is destroyed when this
    // function returns.
    about.exec();
}

void RestoreKit::start() {
    // The show triggers showEvent, which queues the first activation for the event loop that main
    // runs next.
    window_.showWindow();
}

} // namespace mendloft
