#include "job/ItemAdder.h"

#include "core/AppState.h"
#include "core/FileHelpers.h"
#include "core/MessagePrompt.h"
#include "core/PathParts.h"
#include "job/BackupJob.h"
#include "job/ContentsRowFill.h"
#include "job/TickableItemList.h"
#include "job/plan/DiscPath.h"
#include "job/plan/PlanProgress.h"

#include <QFile>

namespace job {

namespace {

// A source the backup can take: it exists, and its name can stand in the backup index (a
// root has no name of its own).
bool isAddable(const QString& path) {
    if (!core::FileExists(path))
        return false;
    const QString name = path.section(u'/', -1);
    return !name.isEmpty() && discpath::isIndexableName(QFile::encodeName(name).toStdString());
}

} // namespace

void ItemAdder::doGetFiles(TickableItemList& list, PlanProgress& progress) {
    job_.SetJobChanged(true);
    for (int item = 0; item < list.itemCount(); ++item) {
        if (!list.isTicked(item))
            continue;
        const QString path = list.itemPath(item);
        if (startPath(path, progress) == Step::End)
            break;
        list.setTicked(item, false);
        list.setTickable(item, false);
        const ItemKind hint = list.isFolderItem(item) ? ItemKind::Folder : ItemKind::File;
        if (addPath(path, Source::Selector, hint) == Step::End)
            break;
    }
    finish();
}

void ItemAdder::doGetFiles2(const QStringList& paths, PlanProgress& progress) {
    job_.SetJobChanged(true);
    for (const QString& path : paths) {
        if (startPath(path, progress) == Step::End ||
            addPath(path, Source::Drop, ItemKind::File) == Step::End)
            break;
    }
    finish();
}

ItemAdder::Step ItemAdder::startPath(const QString& path, PlanProgress& progress) {
    progress.setItem(path.toStdString());
    progress.letEventsThrough();
    // The grid's header row counts, as it did in the grid that set the limit.
    if (job_.contents().count() + 1 <= kContentsRowLimit)
        return Step::Next;
    job_.requestView(JobViewRequest::NormalPointer);
    services_.prompt.ask({kContentsLimitText, QStringLiteral("Stop Adding"),
                          core::MessageButtons::Ok, core::MessageIcon::Exclamation});
    services_.state.StopRequested = true;
    return Step::End;
}

ItemAdder::Step ItemAdder::addPath(const QString& path, Source source, ItemKind kindHint) {
    const core::AppState& state = services_.state;
    if (!isAddable(path)) {
        // The two titles are the program's own, misspelt as they always were.
        const QString title = source == Source::Selector ? QStringLiteral("Unsporrted Format")
                                                         : QStringLiteral("Unspported Format");
        services_.prompt.ask({kUnsupportedNameText + u'\n' + path, title, core::MessageButtons::Ok,
                              core::MessageIcon::Critical});
        return Step::Next;
    }
    if (state.StopRequested)
        return Step::End;
    const QString name = core::NativePath.FileNamePart(path);
    const std::optional<int> duplicate = job_.contents().findName(name, Qt::CaseSensitive);
    if (duplicate)
        job_.selectRow(*duplicate);
    if (state.StopRequested)
        return Step::End;
    if (duplicate) {
        const core::MessageAnswer answer = services_.prompt.ask(
            {name + QStringLiteral("\nItem name duplicated. It will be excluded."),
             core::kTitleError, core::MessageButtons::OkCancel, core::MessageIcon::Critical});
        return answer == core::MessageAnswer::Cancel ? Step::End : Step::Next;
    }
    if (state.StopRequested)
        return Step::End;
    job_.contents().append(FillNewItemRow(kindHint, name, path));
    job_.selectRow(job_.contents().count() - 1);
    return Step::Next;
}

void ItemAdder::finish() {
    job_.UpdateJobButtons();
    services_.state.OperationDone = true;
}

} // namespace job
