#include "job/ui/JobWindows.h"

#include "core/AppState.h"
#include "core/CompactTimestamp.h"
#include "core/DateTexts.h"
#include "core/ProgramWide.h"
#include "core/SizeText.h"
#include "job/DiscAnalysis.h"
#include "job/JobModule.h"
#include "job/PlanScan.h"
#include "job/ui/AddFilesWindow.h"
#include "job/ui/CreateItemDialog.h"
#include "job/ui/DialogSplitPrompt.h"
#include "job/ui/DiscAnalysisWindow.h"
#include "job/ui/ItemSelector.h"
#include "job/ui/TickableFilesModel.h"

#include <QApplication>
#include <QIcon>

namespace job::ui {

namespace {

constexpr int kLogoSide = 48;

DialogSplitPrompt::Texts splitPromptTexts() {
    return {[](std::int64_t bytes) { return core::FormatByteSize(3, true, bytes); },
            [](std::uint64_t stamp) {
                const std::optional<QDateTime> moment =
                    core::ParseCompactTimestamp(QString::number(stamp));
                return moment ? core::GeneralDateText(*moment) : QString();
            }};
}

} // namespace

void JobWindows::openItemSelector() {
    if (!module_)
        return;
    ItemSelector selector(
        services_.state, services_.launcher,
        [this](TickableFilesModel& list) {
            // The selector's Add: neither AddFilesForm nor ModalDialogOpen is its to set.
            browseFileView_ = &list;
            services_.state.DialogMode = static_cast<std::int32_t>(AddDataMode::AddTicked);
            openAddFilesWindow();
            browseFileView_ = nullptr;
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
            module_->contents.doCreateItem(kind, name, path);
        },
        QApplication::activeWindow());
    dialog.exec();
}

void JobWindows::openAddFilesWindow() {
    if (!module_)
        return;
    core::AppState& state = services_.state;
    QWidget* shown = nullptr;
    AddFilesWindow::Procedure procedure;
    switch (static_cast<AddDataMode>(state.DialogMode)) {
    case AddDataMode::AddTicked:
        if (browseFileView_)
            procedure = [this](PlanProgress& progress) {
                module_->adder.doGetFiles(*browseFileView_, progress);
            };
        break;
    case AddDataMode::AddDropped:
        procedure = [this](PlanProgress& progress) {
            module_->adder.doGetFiles2(services_.state.DroppedFiles, progress);
        };
        break;
    case AddDataMode::Estimate:
        procedure = [this, &shown](PlanProgress& progress) {
            scan(ScanMode::Estimate, progress, shown);
        };
        break;
    case AddDataMode::Collect:
        procedure = [this, &shown](PlanProgress& progress) {
            scan(ScanMode::Backup, progress, shown);
        };
        break;
    }
    AddFilesWindow window(state, services_.prompt, services_.pump, std::move(procedure),
                          QApplication::activeWindow());
    shown = &window;
    window.exec();
}

void JobWindows::scan(ScanMode mode, PlanProgress& progress, QWidget* window) {
    core::AppState& state = services_.state;
    const QPixmap logo =
        QIcon(state.context.resourceFolder() + QStringLiteral("/icons/logo.svg")).pixmap(kLogoSide);
    DialogSplitPrompt split(state, window, splitPromptTexts(), logo);
    const PlanScanServices scanServices{state, services_.prompt, services_.events, split,
                                        services_.archive};
    PlanScan(scanServices, module_->job, module_->plan).doScanFiles(mode, progress);
}

void JobWindows::openDiscAnalysis() {
    if (!module_)
        return;
    const DiscAnalysis analysis(module_->plan, module_->job.options(),
                                core::kRestoreKitInstallerName);
    DiscAnalysisWindow window(analysis, services_.state.context.settingsFile(),
                              QApplication::activeWindow());
    window.exec();
}

} // namespace job::ui
