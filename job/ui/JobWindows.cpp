/*
 * Opens the backup job's modal windows over the active window. Each public opener does nothing, or
 * for collectPlan returns Stopped, until attach() has supplied the module. Adding items runs a
 * procedure inside an AddFilesWindow with a fresh ActionRun. collectPlan runs the planner's scan
 * in the same kind of window, with the split prompt placed over it.
 */
#include "job/ui/JobWindows.h"

#include "core/program/ActionRun.h"
#include "core/program/ProgramContext.h"
#include "core/program/ProgramWide.h"
#include "core/texts/CompactTimestamp.h"
#include "core/texts/DateTexts.h"
#include "core/texts/SizeText.h"
#include "job/DiscAnalysis.h"
#include "job/JobModule.h"
#include "job/PlanScan.h"
#include "job/ui/CreateItemDialog.h"
#include "job/ui/DialogSplitPrompt.h"
#include "job/ui/DiscAnalysisWindow.h"
#include "job/ui/ItemSelector.h"
#include "job/ui/TickableFilesModel.h"

#include <QApplication>
#include <QIcon>

namespace job::ui {

namespace {

// Side in pixels of the logo shown in the split prompt.
constexpr int kLogoSide = 48;

// The split prompt's formatters: a byte count as a size text, and a numeric stamp parsed as a
// compact timestamp. A stamp that does not parse gives an empty date text.
DialogSplitPrompt::Texts splitPromptTexts() {
    return {[](std::int64_t bytes) { return core::formatByteSize(true, bytes); },
            [](std::uint64_t stamp) {
                const std::optional<QDateTime> moment =
                    core::parseCompactTimestamp(QString::number(stamp));
                return moment ? core::generalDateText(*moment) : QString();
            }};
}

} // namespace

void JobWindows::openItemSelector() {
    if (!module_)
        return;
    // browseSize_ is passed by reference, so the selector reopens at the size it last closed with
    // during this run. Each Add opens an add-data window over the selector's ticked list, which
    // lives as long as the selector.
    ItemSelector selector(
        services_.context, services_.launcher,
        [this](TickableFilesModel& list) {
            // The selector's Add: neither AddFilesForm nor modalDialogOpen is its to set.
            showAddFilesWindow(AddFilesPurpose::AddItems,
                               [this, &list](core::ActionRun& run, PlanProgress& progress) {
                                   module_->adder.addTickedItems(run, list, progress);
                               });
        },
        browseSize_, QApplication::activeWindow());
    selector.exec();
}

void JobWindows::openCreateItemDialog() {
    if (!module_)
        return;
    CreateItemDialog dialog(
        module_->job.contents(), services_.prompt,
        [this](ItemKind kind, const QString& name, const QString& path) {
            module_->contents.appendCreatedItem(kind, name, path);
        },
        QApplication::activeWindow());
    dialog.exec();
}

void JobWindows::addDroppedFiles(const QStringList& paths) {
    if (!module_)
        return;
    // paths is captured by reference, which holds because the window's exec returns before this
    // function does.
    showAddFilesWindow(AddFilesPurpose::AddItems,
                       [this, &paths](core::ActionRun& run, PlanProgress& progress) {
                           module_->adder.addDroppedPaths(run, paths, progress);
                       });
}

PlanOutcome JobWindows::collectPlan(ScanMode mode) {
    if (!module_)
        return PlanOutcome::Stopped;
    // The window and the scan share this run, so Stop pressed in the window reaches the scan.
    core::ActionRun run(services_.events);
    PlanOutcome outcome = PlanOutcome::Stopped;
    QWidget* shown = nullptr;
    AddFilesWindow window(
        mode == ScanMode::Estimate ? AddFilesPurpose::Estimate : AddFilesPurpose::Collect, run,
        services_.prompt, services_.pump,
        [this, mode, &run, &outcome, &shown](PlanProgress& progress) {
            outcome = scan(mode, run, progress, shown);
        },
        QApplication::activeWindow());
    // The scan lambda captures shown by reference, so once this is set before exec the split
    // prompt gets the window as its parent.
    shown = &window;
    window.exec();
    // Stop pressed after the planner's last look still stops what asked for the plan.
    if (run.stopRequested() && leavesPlan(outcome))
        return PlanOutcome::Stopped;
    return outcome;
}

void JobWindows::showAddFilesWindow(AddFilesPurpose purpose, const AddingProcedure& procedure) {
    // Each add-data window has its own run, separate from any other opening's.
    core::ActionRun run(services_.events);
    AddFilesWindow window(
        purpose, run, services_.prompt, services_.pump,
        [&run, &procedure](PlanProgress& progress) { procedure(run, progress); },
        QApplication::activeWindow());
    window.exec();
}

PlanOutcome JobWindows::scan(ScanMode mode, core::ActionRun& run, PlanProgress& progress,
                             QWidget* window) {
    const QPixmap logo =
        QIcon(services_.context.resourceFolder() + QStringLiteral("/icons/logo.svg"))
            .pixmap(kLogoSide);
    // The split prompt exists only for this scan and sits over the add-data window passed in.
    DialogSplitPrompt split(services_.gate, window, splitPromptTexts(), logo);
    const PlanScanServices scanServices{.context = services_.context,
                                        .run = run,
                                        .prompt = services_.prompt,
                                        .events = services_.events,
                                        .splitPrompt = split,
                                        .archive = services_.archive};
    return PlanScan(scanServices, module_->job, module_->plan).scanFiles(mode, progress);
}

void JobWindows::openDiscAnalysis() {
    if (!module_)
        return;
    // The analysis is built from the current plan and options each time the window opens.
    const DiscAnalysis analysis(module_->plan, module_->job.options(),
                                core::kRestoreKitInstallerName);
    DiscAnalysisWindow window(analysis, services_.context.settingsFile(),
                              QApplication::activeWindow());
    window.exec();
}

} // namespace job::ui
