/*
 * Adds items to a job's contents one path at a time. startPath shows the path and applies the
 * 10,000-row limit. addPath refuses an unusable or duplicate name and appends the new row. Either
 * step can end the loop. Both entry points mark the job changed first, and both end through
 * finish, which updates the buttons and marks the run's step succeeded.
 */
#include "job/ItemAdder.h"

#include "core/discs/SourcePlace.h"
#include "core/files/FileHelpers.h"
#include "core/program/ActionRun.h"
#include "core/system/MessagePrompt.h"
#include "core/texts/PathParts.h"
#include "job/BackupJob.h"
#include "job/ContentsRowFill.h"
#include "job/TickableItemList.h"
#include "job/plan/DiscPath.h"
#include "job/plan/PlanProgress.h"

#include <QDir>
#include <QFile>

namespace job {

bool refuseItemAtContentsLimit(BackupJob& job, core::MessagePrompt& prompt) {
    // With 10,000 rows or more the item is refused; the pointer is set back to normal before the
    // modal message.
    if (job.contents().count() < kContentsRowLimit)
        return false;
    job.requestView(JobViewRequest::NormalPointer);
    prompt.ask({kContentsLimitText, QStringLiteral("Stop Adding"), core::MessageButtons::Ok,
                core::MessageIcon::Exclamation});
    return true;
}

namespace {

enum class Refusal { None, UnsupportedName, NoOwnName };

// Why a source cannot be an item: it must exist as a full path of this machine (text that is
// none, such as "file:x.txt" dropped, is not looked for in the working folder), have a name of
// its own (the root has none; a mount point has its folder's name) and that name must be able
// to stand in the backup index.
Refusal refusalOf(const QString& path) {
    // A path given as non-native text, or one that does not exist, gets the same unsupported-name
    // message as a name the index cannot hold.
    if (!core::isNativePath(path) || !core::fileExists(path))
        return Refusal::UnsupportedName;
    // cleanPath turns spellings such as "//" or "/." into "/", so each of them gets the root
    // message.
    if (QDir::cleanPath(path) == QStringLiteral("/"))
        return Refusal::NoOwnName;
    // The text after the last '/': "/home/a" gives "a"; a path ending in '/' gives an empty name,
    // which is refused as unsupported.
    const QString name = path.section(u'/', -1);
    return !name.isEmpty() && discpath::isIndexableName(QFile::encodeName(name).toStdString())
               ? Refusal::None
               : Refusal::UnsupportedName;
}

} // namespace

void ItemAdder::addTickedItems(core::ActionRun& run, TickableItemList& list,
                               PlanProgress& progress) {
    job_.setJobChanged(true);
    for (int item = 0; item < list.itemCount(); ++item) {
        if (!list.isTicked(item))
            continue;
        const QString path = list.itemPath(item);
        // The limit check comes before the item is unticked, so an item refused at the limit stays
        // ticked.
        if (startPath(run, path, progress) == Step::End)
            break;
        list.setTicked(item, false);
        list.setTickable(item, false);
        const ItemKind hint = list.isFolderItem(item) ? ItemKind::Folder : ItemKind::File;
        if (addPath(run, path, hint) == Step::End)
            break;
    }
    finish(run);
}

void ItemAdder::addDroppedPaths(core::ActionRun& run, const QStringList& paths,
                                PlanProgress& progress) {
    job_.setJobChanged(true);
    for (const QString& path : paths) {
        // Dropped paths carry no kind of their own, so a path that has vanished is filled as a
        // file.
        if (startPath(run, path, progress) == Step::End ||
            addPath(run, path, ItemKind::File) == Step::End)
            break;
    }
    finish(run);
}

ItemAdder::Step ItemAdder::startPath(core::ActionRun& run, const QString& path,
                                     PlanProgress& progress) {
    progress.setItem(path.toStdString());
    progress.letEventsThrough();
    // At the limit, the loop ends and a stop of the whole run is requested.
    if (!refuseItemAtContentsLimit(job_, services_.prompt))
        return Step::Next;
    run.requestStop();
    return Step::End;
}

ItemAdder::Step ItemAdder::addPath(const core::ActionRun& run, const QString& path,
                                   ItemKind kindHint) {
    switch (refusalOf(path)) {
    case Refusal::None:
        break;
    case Refusal::UnsupportedName:
        // A refused path is reported and skipped, and the loop goes on with the next path.
        services_.prompt.ask({kUnsupportedNameText + u'\n' + path,
                              QStringLiteral("Unsupported Format"), core::MessageButtons::Ok,
                              core::MessageIcon::Critical});
        return Step::Next;
    case Refusal::NoOwnName:
        services_.prompt.ask({kNoOwnNameText + u'\n' + path, QStringLiteral("Unsupported Item"),
                              core::MessageButtons::Ok, core::MessageIcon::Critical});
        return Step::Next;
    }
    // Stop is tested again after each step, so a Stop pressed while the selection changed or a
    // message was shown ends the adding before the row is appended.
    if (run.stopRequested())
        return Step::End;
    const QString name = core::kNativePath.fileNamePart(path);
    // Duplicates are found case-sensitively here, while rename refuses names that differ only in
    // case.
    const std::optional<int> duplicate = job_.contents().findName(name, Qt::CaseSensitive);
    if (duplicate)
        job_.selectRow(*duplicate);
    if (run.stopRequested())
        return Step::End;
    if (duplicate) {
        const core::MessageAnswer answer = services_.prompt.ask(
            {name + QStringLiteral("\nItem name duplicated. It will be excluded."),
             core::kTitleError, core::MessageButtons::OkCancel, core::MessageIcon::Critical});
        // OK skips the duplicate and goes on with the next path; Cancel ends the whole adding.
        return answer == core::MessageAnswer::Cancel ? Step::End : Step::Next;
    }
    if (run.stopRequested())
        return Step::End;
    job_.contents().append(fillNewItemRow(kindHint, name, path, services_.discs));
    job_.selectRow(job_.contents().count() - 1);
    return Step::Next;
}

void ItemAdder::finish(core::ActionRun& run) {
    job_.updateJobButtons();
    // A stopped or refused adding still finishes the step as succeeded.
    run.finishStep(core::StepEnd::Succeeded);
}

} // namespace job
