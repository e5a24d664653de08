#pragma once
// Adding items to the job from the item selector's ticked items (addTickedItems) and from paths
// dropped onto the contents grid (addDroppedPaths). Both run inside the add-data window, in its
// run: they write the path at hand into its second line and end at the stop tests when Stop
// was pressed. Every end marks the run's step done and updates the job buttons; the job is marked
// changed at the start even when nothing is added.

#include "job/ContentsRow.h"
#include "job/JobServices.h"

#include <QStringList>

namespace core {
class ActionRun;
class MessagePrompt;
} // namespace core

namespace job {

class BackupJob;
class PlanProgress;
class TickableItemList;

// The most item rows the contents grid takes.
inline constexpr int kContentsRowLimit = 10'000;
// What the user is told when a job would hold more.
inline const QString kContentsLimitText =
    QStringLiteral("Backup data contents has exceeded maximum 10,000 items limitation.");

// True when the job holds as many items as it can take (a job file holds no more): the user
// is told so, with the normal pointer. Every way of adding items asks before each item.
bool refuseItemAtContentsLimit(BackupJob& job, core::MessagePrompt& prompt);

// The first line of every message about a name the backup cannot take.
inline const QString kUnsupportedNameText =
    QStringLiteral("Item name contains unsupported unicode character. It will be excluded.");
// The first line of the message about a folder without a name of its own (the root "/"): an
// item is a top-level folder or file of the disc named after its source.
inline const QString kNoOwnNameText =
    QStringLiteral("Item is a root folder, which has no name of its own to stand on the backup "
                   "disc. It will be excluded; add the folders and files inside it instead.");

class ItemAdder {
public:
    ItemAdder(const JobServices& services, BackupJob& job) : services_(services), job_(job) {}

    // The ticked items of the list, first to last: each is unticked and made untickable
    // before it is looked at, so it cannot be added twice.
    void addTickedItems(core::ActionRun& run, TickableItemList& list, PlanProgress& progress);

    // The dropped paths, in order.
    void addDroppedPaths(core::ActionRun& run, const QStringList& paths, PlanProgress& progress);

private:
    enum class Step { Next, End };

    // Shows the path in the window; the limit message and Stop when the grid is full.
    Step startPath(core::ActionRun& run, const QString& path, PlanProgress& progress);
    // The name, duplicate and stop tests, then the new row. kindHint: the kind of a source
    // that is gone by the time its row is filled (an existing source decides itself).
    Step addPath(const core::ActionRun& run, const QString& path, ItemKind kindHint);
    void finish(core::ActionRun& run);

    JobServices services_;
    BackupJob& job_;
};

} // namespace job
