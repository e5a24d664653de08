/*
 * Turns the collected rows into a disc plan through one fixed sequence of steps, all working on
 * `plan.rows` in place: the large-file check, folder order, name shortening and unique names, the
 * size rule, index and installer rows, disc filling, then counting, pruning, dropping empty discs
 * and the final index. Most steps can end the run early, and `plan` then empties the plan for a
 * stop or the disc limit. `installerRow_` and `firstWrite_` are set by earlier steps and read by
 * later ones, so the steps must run in `arrange`'s order. From `addIndexAndInstallerRows` on,
 * `rows[0]` is the index row, and `finish` relies on that when it erases or resizes the front row.
 */
#include "job/plan/DiscPlanner.h"

#include "job/plan/DiscFiller.h"
#include "job/plan/EmptyFolderPruner.h"
#include "job/plan/FolderOrder.h"
#include "job/plan/LargeFileCheck.h"
#include "job/plan/NameCollisions.h"
#include "job/plan/NameShortener.h"
#include "job/plan/PlanCounting.h"
#include "job/plan/SplitSources.h"
#include "job/plan/Timestamp.h"

#include <array>

namespace job {

PlanResult DiscPlanner::plan(CollectedSources collected, DiscPlan plan) {
    // The outcome starts as Stopped; `arrange` replaces it with the real one.
    PlanResult result{PlanOutcome::Stopped, std::move(plan)};
    result.outcome = arrange(std::move(collected), result.plan);
    // NothingToBackUp, IndexFailed and Complete keep the plan as it is. IndexFailed has already
    // cleared the rows in `finish`.
    if (result.outcome == PlanOutcome::Stopped || result.outcome == PlanOutcome::DiscLimit)
        empty(result.plan);
    return result;
}

void DiscPlanner::empty(DiscPlan& plan) {
    DiscPlan emptied;
    // `indexOnDisc` is copied as the plan holds it at this point. Stopped and DiscLimit return
    // before `finish` sets it.
    emptied.indexOnDisc = plan.indexOnDisc;
    emptied.names = std::move(plan.names);
    emptied.backupTime = plan.backupTime;
    plan = std::move(emptied);
}

PlanOutcome DiscPlanner::arrange(CollectedSources collected, DiscPlan& plan) {
    const PlannerHost& host = context_.host;
    std::vector<PlanRow>& rows = plan.rows;
    rows = std::move(collected.rows);
    // Only `collected.rows` was moved out, so `totalBytes` is still readable here.
    plan.totalBytes = collected.totalBytes;

    // The check runs only with splitting off; its false ends the run.
    if (!context_.splitOn && !LargeFileCheck(context_).run(rows, plan.totalBytes))
        return PlanOutcome::Stopped;

    host.progress.setPhase("Sorting and calculating...");
    host.progress.setItem("");
    // The first collected row is dropped before folder order, so it is never moved.
    if (collected.omitTopFolder && !rows.empty())
        rows.erase(rows.begin());
    if (!FolderOrder(context_).run(rows))
        return PlanOutcome::Stopped;
    if (!arrangeNames(rows, plan))
        return rows.empty() ? PlanOutcome::NothingToBackUp : PlanOutcome::Stopped;
    if (!SplitSources(context_).applySizeRule(rows))
        return PlanOutcome::Stopped;

    addIndexAndInstallerRows(rows, plan);

    // The three results are all handled; only Filled goes on to `finish`.
    switch (DiscFiller(context_).run(rows, plan)) {
    case DiscFiller::Result::Stopped:
        return PlanOutcome::Stopped;
    case DiscFiller::Result::DiscLimit:
        return PlanOutcome::DiscLimit;
    case DiscFiller::Result::Filled:
        break;
    }
    return finish(plan);
}

bool DiscPlanner::arrangeNames(std::vector<PlanRow>& rows, DiscPlan& plan) {
    const PlannerHost& host = context_.host;
    if (!NameShortener(context_).run(rows))
        return false;
    if (rows.empty() || host.flags.stopRequested())
        return false;
    // Set afresh on each call; `addIndexAndInstallerRows` and `installerMissing` read it.
    installerRow_ = false;
    if (context_.job.burnMendloft && !context_.settings.installerPath.empty()) {
        const std::optional<SourceInfo> installer = lister_.probe(context_.settings.installerPath);
        // The installer counts only when its path exists and is not a folder.
        installerRow_ = installer && !installer->folder;
    }
    plan.installerMissing = context_.job.burnMendloft && !installerRow_;
    // The index and installer rows are inserted at the top level later, so collected names are
    // kept clear of theirs now.
    std::vector<std::string> reserved{plan.names.indexName};
    if (installerRow_)
        reserved.emplace_back(kInstallerName);
    NameCollisions::resolve(rows, reserved, host.progress);
    return true;
}

IndexWriteResult DiscPlanner::writeIndex(const DiscPlan& plan, std::span<const PlanRow> rows,
                                         const IndexHeaderRow* header) {
    const IndexWriteRequest request{plan.names, rows, header, context_.settings.archivePassword,
                                    &context_.host.progress};
    return indexWriter_.write(request);
}

void DiscPlanner::addIndexAndInstallerRows(std::vector<PlanRow>& rows, DiscPlan& plan) {
    // The first write lists the collected rows only; its size is what the filling plans.
    firstWrite_ = writeIndex(plan, rows, nullptr);
    plan.plannedIndexSize = firstWrite_.size;

    // The index row goes first, then the installer row if there is one.
    std::vector<PlanRow> head(installerRow_ ? 2 : 1);
    PlanRow& index = head[0];
    index.flag = RowFlag::TopLevel;
    index.name = plan.names.indexName;
    index.type = PlanRowType::File;
    index.sourcePath = plan.names.indexTextPath;
    index.size = firstWrite_.size;
    if (installerRow_) {
        PlanRow& installer = head[1];
        installer.flag = RowFlag::TopLevel;
        installer.name = kInstallerName;
        installer.type = PlanRowType::File;
        installer.sourcePath = context_.settings.installerPath;
        // The installer is probed again; if it is gone by now, its size is 0.
        installer.size = lister_.probe(installer.sourcePath).value_or(SourceInfo{}).size;
    }
    // Inserted at the front: `finish` and `writeIndex` callers treat `rows[0]` as the index row.
    rows.insert(rows.begin(), std::make_move_iterator(head.begin()),
                std::make_move_iterator(head.end()));
}

void DiscPlanner::dropEmptyDiscs(DiscPlan& plan, PlanProgress& progress) {
    // New number of each old disc; 0 for a disc that no row is left on.
    std::array<int, kDiscLimit + 1> renumbered{};
    // First pass: mark each disc that still holds a row with 1.
    for (const PlanRow& row : plan.rows) {
        if (row.disc > 0) // 0: no disc; it stays 0
            renumbered[static_cast<std::size_t>(row.disc)] = 1;
    }
    int discs = 0;
    // Second pass: give each marked disc the next number. For example, with 4 discs and rows on
    // discs 1, 3 and 4, the table becomes 1, 0, 2, 3, and `discs` is 3.
    for (int d = 1; d <= plan.discCount; ++d) {
        int& number = renumbered[static_cast<std::size_t>(d)];
        if (number != 0)
            number = ++discs;
    }
    // Nothing to renumber when no disc was dropped, or when no row is on any disc.
    if (discs == plan.discCount || discs == 0)
        return;
    const auto newNumber = [&renumbered](std::int64_t disc) {
        return renumbered[static_cast<std::size_t>(disc)];
    };
    std::array<std::int64_t, kDiscLimit> sizes{};
    // Sizes move to the slot of the disc's new number, 0-based.
    for (int d = 1; d <= plan.discCount; ++d) {
        if (newNumber(d) != 0)
            sizes[static_cast<std::size_t>(newNumber(d) - 1)] =
                plan.discSizes[static_cast<std::size_t>(d - 1)];
    }
    plan.discSizes = sizes;
    EventPassPacer pacer(progress);
    for (PlanRow& row : plan.rows) {
        pacer.countRows();
        row.disc = newNumber(row.disc);
        // A split source's `startPos` and `endPos` hold disc numbers, so they go through the same
        // table.
        if (row.type == PlanRowType::SplitSource) {
            row.startPos = newNumber(row.startPos);
            row.endPos = newNumber(row.endPos);
        }
    }
    plan.discCount = discs;
}

PlanOutcome DiscPlanner::finish(DiscPlan& plan) {
    const PlannerHost& host = context_.host;
    // Counting runs before pruning; pruning removes only folder rows.
    PlanCounting::count(plan);
    if (context_.job.differential || context_.settings.excludeEmptyFolder)
        EmptyFolderPruner::prune(plan.rows, host.progress);

    // The index stays on disc when any source was split or the job asks for it.
    plan.indexOnDisc = plan.splitSources > 0 || context_.job.burnBackupIndex;
    if (!plan.indexOnDisc)
        plan.rows.erase(plan.rows.begin());
    // Runs after pruning, because only pruning can leave a disc with no rows.
    dropEmptyDiscs(plan, host.progress);
    if (plan.indexOnDisc) {
        IndexWriteResult kept = firstWrite_;
        // The index is rewritten with the header only in Backup mode, and only when the first
        // write was whole. Otherwise the first write stands.
        if (context_.mode == ScanMode::Backup && firstWrite_.complete) {
            const IndexHeaderRow header{context_.job.jobName, plan.totalFileCount,
                                        plan.totalBytes,      timestamp::compact(plan.backupTime),
                                        plan.splitSources,    plan.pieces,
                                        plan.entries,         plan.discCount};
            // `subspan(1)` leaves out the index row itself; the header carries the disc count as
            // it stands after empty discs are dropped.
            kept = writeIndex(plan, std::span<const PlanRow>(plan.rows).subspan(1), &header);
            // The index row takes the rewritten size, which can differ from the size the filling
            // planned with.
            plan.rows.front().size = kept.size;
        }
        // Split files cannot be restored without their index: a plan that keeps one and
        // cannot get it whole is not backed up.
        if (!kept.complete) {
            plan.rows.clear();
            context_.notices.indexFailure(kept.failure);
            return PlanOutcome::IndexFailed;
        }
    }
    return PlanOutcome::Complete;
}

} // namespace job
