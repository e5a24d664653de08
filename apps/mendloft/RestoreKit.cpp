#include "apps/mendloft/RestoreKit.h"

#include "core/DiscfsAccess.h"
#include "core/shell/TerminationSignals.h"
#include "core/ui/AboutDialog.h"
#include "core/ui/shell/StartPage.h"

namespace restoreapp {

RestoreKit::RestoreKit(core::AppState& state, QObject* parent)
    : QObject(parent), state_(state), launcher_(prompt_), eventLog_(state, grids_, clock_, pump_),
      verifyReports_(state, grids_), discRecords_(QString(), QString()),
      sound_(core::QtCompletionSound::ChimeFile(state.context.resourceFolder())),
      printExport_(printer_, picker_, prompt_, clock_, &busy_),
      gridCommands_(state, grids_, verifyReports_, printExport_), engine_(engineBinding_),
      recorders_(engine_, drives::SystemMountIds, core::Program::RestoreKit),
      deviceDialog_({state, recorders_, prompt_, pump_, &busy_, launcher_}, window_,
                    state.context.resourceFolder()),
      drives_(state, recorders_, prompt_, &busy_, deviceDialog_),
      loadDiscDialog_(window_, state.context.resourceFolder()),
      discPrompt_({state, recorders_, prompt_, eventLog_, pump_, &busy_,
                   [this] {
                       doDevice();
                   }},
                  loadDiscDialog_),
      indexChooser_(nullptr, state.context.resourceFolder() + QStringLiteral("/icons")),
      replacePrompt_(state, &window_), restorePage_({state,
                                                     actions_,
                                                     prompt_,
                                                     pump_,
                                                     &busy_,
                                                     folderPicker_,
                                                     jobName_,
                                                     findPrompt_,
                                                     drives_,
                                                     [this] { doDevice(); },
                                                     discPrompt_,
                                                     indexChooser_,
                                                     {engine_, window_, eventLog_, grids_,
                                                      discRecords_, sound_, clock_, replacePrompt_,
                                                      [this](int step) {
                                                          rules_.setWizardStep(step);
                                                      }}}),
      restoreSteps_(restorePage_),
      restoreMenu_({restorePage_, launcher_, prompt_, [this] { doDevice(); }, nullptr}),
      restoreSummary_(restorePage_), actions_({state, window_, grids_, verifyReports_, eventLog_,
                                               pump_, nullptr, &restoreSummary_}),
      window_({state, grids_, gridCommands_, verifyReports_, busy_, restoreSteps_, restoreMenu_}),
      rules_({state, window_, pump_, restorePage_, actions_, drives_, [this] {
                  runAboutDialog();
              }}) {
    window_.bind(rules_);
    // The session's or the user's request to end closes the window, which refuses while a
    // restore runs.
    termination_ = std::make_unique<core::TerminationSignals>();
    connect(termination_.get(), &core::TerminationSignals::terminationRequested, &window_,
            &QWidget::close);
}

RestoreKit::~RestoreKit() = default;

void RestoreKit::load() {
    // Drive paths "X:\..." read the discs in this machine's (and the emulated) drives.
    core::installDiscAccess();
    rules_.Form_Load();
}

void RestoreKit::doDevice() {
    rules_.doDevice();
}

void RestoreKit::runAboutDialog() {
    // The kit's settings file has no section About: the box shows the default addresses.
    core::AboutDialog about(
        state_.context.program(), QString(),
        core::StartPage::LogoPicture(state_.context.resourceFolder() + QStringLiteral("/icons")), launcher_,
        &busy_, &window_);
    about.exec();
}

void RestoreKit::start() {
    window_.showWindow();
}

} // namespace restoreapp
