/*
 * Runs the estimate command. A job holding refused items is turned away; otherwise the planner
 * runs and the page gets a summary line. A switch between CD and DVD may then be offered, with a
 * fresh estimate on a Yes, and the disc analysis opens when the settings ask for it. Each planner
 * run and the analysis are wrapped in a FlagGuard on the gate's modal flag for as long as they
 * last.
 */
#include "job/EstimateController.h"

#include "core/program/FlagGuard.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/settings/IniFile.h"
#include "core/settings/SettingKey.h"
#include "core/system/MessagePrompt.h"
#include "core/texts/FileCountText.h"
#include "core/texts/SizeText.h"
#include "job/DriveCheck.h"
#include "job/ItemAdding.h"
#include "job/JobModule.h"
#include "job/RefusedItems.h"

namespace job {

QString formatEstimateSummary(DiscType type, const DiscPlan& plan) {
    QString text = discTypeName(type) + QStringLiteral(" x ") +
                   QString::number(plan.totalBytes > 0 ? plan.discCount : 0) +
                   QStringLiteral("  (Total:  ") + core::formatByteSize(true, plan.totalBytes) +
                   QStringLiteral(", ") + core::fileCountText(plan.totalFileCount);
    if (plan.splitSources > 0)
        text += QStringLiteral(", ") + core::fileCountText(plan.splitSources) +
                QStringLiteral(" split");
    return text + u')';
}

void EstimateController::estimateJob() {
    // Refused items stop the command before any planning, and the previous summary's indicator is
    // hidden.
    if (const std::optional<QString> refusal = refusedItemsMessage(module_.job.contents())) {
        module_.job.showEstimateIndicator(false);
        module_.services.prompt.ask({*refusal, QStringLiteral("Estimate Disc Required"),
                                     core::MessageButtons::Ok, core::MessageIcon::Critical});
        return;
    }
    bool cdOffered = false;
    bool dvdOffered = false;
    bool planned = false;
    // Each pass estimates once and then offers another disc type; the loop ends when a run gives
    // no plan or no offer is accepted. The two flags last across passes, so each offer comes at
    // most once.
    while ((planned = estimateOnce()) &&
           offerOtherDiscType(cdOffered, dvdOffered) == Offer::EstimateAgain) {
    }
    // A stopped run or one over a limit shows no summary and opens no analysis.
    if (!planned)
        return;
    // The settings file is read afresh on each command, and only the value 1 opens the analysis.
    if (core::IniFile::load(module_.services.context.settingsFile())
            .readNumber(core::kKeyEstimateInfo) == 1)
        showEstimateInfo();
}

bool EstimateController::estimateOnce() {
    BackupJob& job = module_.job;
    job.showEstimateIndicator(false);
    DiscPlan& plan = module_.plan;
    // The totals are cleared so that each run starts counting from zero.
    plan.totalFileCount = 0;
    plan.splitSources = 0;
    plan.discCount = 0;
    plan.totalBytes = 0;
    PlanOutcome outcome = PlanOutcome::Stopped;
    {
        core::FlagGuard modal(module_.services.gate.modalDialogOpen);
        outcome = module_.services.adding.collectPlan(ScanMode::Estimate);
    }
    // leavesPlan decides whether the outcome left a plan to show.
    if (!leavesPlan(outcome))
        return false;
    QString summary = formatEstimateSummary(job.options().discType, plan);
    if (plan.archiveStateUnread)
        summary += u'\n' + kEveryFileTakenNote;
    job.setEstimateSummary(summary);
    job.showEstimateIndicator(true);
    job.requestView(JobViewRequest::NormalPointer);
    return true;
}

EstimateController::Offer EstimateController::offerOtherDiscType(bool& cdOffered,
                                                                 bool& dvdOffered) {
    const DiscPlan& plan = module_.plan;
    const DiscType type = module_.job.options().discType;
    // A non-CD job whose total is above 0 and at most 730,000,000 bytes is offered a CD; once this
    // offer has been made, no DVD offer follows.
    if (type != DiscType::Cd700 && plan.totalBytes > 0 && plan.totalBytes <= kCdOfferBound) {
        if (cdOffered)
            return Offer::None;
        cdOffered = true;
        if (!askChangeDiscType(QStringLiteral(
                "According to the estimated backup data size, you can select a lower capacity "
                "disc type.\nDo you want to change the disc type to 'CD 700MB'?")))
            return Offer::None;
        module_.editor.setDiscType(DiscType::Cd700);
        return Offer::EstimateAgain;
    }
    // A CD job is offered a DVD only when it needs more than 5 discs: 6 discs get the offer and 5
    // do not.
    if (type != DiscType::Cd700 || plan.discCount <= kDvdOfferDiscs || dvdOffered)
        return Offer::None;
    // The recorder check and the list's change handling stay silent meanwhile.
    core::FlagGuard modal(module_.services.gate.modalDialogOpen);
    // A failed recorder check ends the offers without asking anything.
    if (!module_.services.drives.checkDrivesForDiscType(static_cast<int>(DiscType::Dvd47)))
        return Offer::None;
    dvdOffered = true;
    if (!askChangeDiscType(QStringLiteral(
            "According to the estimated backup size, you can select a higher capacity disc "
            "type.\nDo you want to change the disc type to 'DVD 4.7GB' and estimate required "
            "disc again?")))
        return Offer::None;
    module_.editor.setDiscType(DiscType::Dvd47);
    return Offer::EstimateAgain;
}

bool EstimateController::askChangeDiscType(const QString& text) {
    // Only Yes counts as agreement; No returns false.
    return module_.services.prompt.ask({text, QStringLiteral("Change Disc Type"),
                                        core::MessageButtons::YesNo,
                                        core::MessageIcon::Question}) == core::MessageAnswer::Yes;
}

void EstimateController::showEstimateInfo() {
    BackupJob& job = module_.job;
    // The busy pointer shows while the analysis opens, and the normal pointer is restored after
    // the window closes.
    job.requestView(JobViewRequest::BusyPointer);
    {
        core::FlagGuard modal(module_.services.gate.modalDialogOpen);
        analysis_.openDiscAnalysis();
    }
    job.requestView(JobViewRequest::NormalPointer);
}

} // namespace job
