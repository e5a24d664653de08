/*
 * Restores what one backup disc holds for the selection. `beginDisc` resets the disc's counts,
 * `restorePendingPieces` goes on with a split file left pending by an earlier disc, and
 * `restoreDiscRows` passes each ticked row of the disc to the folder, file or split-file restore.
 * A file's place and temporary name come from its tree row and its folder is opened. What stands
 * at its name is looked at, `decide` rules on replacing it, and the file library copies through
 * the temporary name, calling `atRename` to rule again at the rename. A split file's state lives
 * in the run's `PendingSplitFile`, whose joined file stays open across discs until `finishJoin`
 * renames it or `givePendingUp` deletes it. Folders of restored files are flushed lazily, one
 * folder at a time.
 */
#include "restore/FileRestore.h"

#include "core/grids/RestoreErrorGrid.h"
#include "core/interfaces/MainView.h"
#include "core/program/ActionRun.h"
#include "core/program/ShellState.h"
#include "core/system/EventPump.h"
#include "core/texts/CompactTimestamp.h"
#include "restore/FileLibrary.h"
#include "restore/ReplaceDecision.h"
#include "restore/ReplacePrompt.h"
#include "restore/RestoreDiscList.h"
#include "restore/RestorePaths.h"
#include "restore/RestoreProgress.h"
#include "restore/RestoreRunState.h"
#include "restore/RestoreTree.h"
#include "restore/SourceFile.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>

namespace restore {

namespace {

// Prefix of the progress caption while a file is copied or a split file's piece is appended; the
// target's path follows it.
const QString kRestoringCaption = QStringLiteral("Restoring - ");
// The file a killed restore could leave in a folder where it learnt how the volume folds names.
const QByteArray kFoldingProbe = FileLibrary::temporaryName(QByteArrayLiteral("/name folding"));
// The note when a stop request interrupts a copy or an append.
const QString kStopByUser = QStringLiteral("Stop by user.");
// The note, with the disc path, when the source file cannot be opened from the disc.
const QString kBackupFileNotFound = QStringLiteral("Backup file not found.");

// The modified stamp (local time) of a file on the disc; 0 when the disc records none.
std::uint64_t discFileStamp(const SourceFile& file) {
    // With no recorded time the stamp is 0, the same value `restoreSplitFile` uses for a row
    // without a stamp.
    if (!file.modified())
        return 0;
    // The seconds are turned into a local `QDateTime`, then into compact timestamp text read as a
    // number; `toULongLong` gives 0 for non-numeric text.
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(file.modified()->tv_sec);
    return core::toCompactTimestamp(moment).toULongLong();
}

// Seconds since the epoch of an index stamp read as local time; now when it is no stamp.
std::int64_t stampSeconds(std::uint64_t stamp) {
    const auto moment =
        core::parseCompactTimestamp(QStringLiteral("%1").arg(stamp, 14, 10, QChar(u'0')));
    return moment ? moment->toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
}

} // namespace

FileRestore::FileRestore(const FileRestoreServices& services, const FileRestoreSettings& settings)
    : s_(services), settings_(settings) {
    // The run's record of written items is bound to the target folder before any row is restored,
    // so later looks and keeps refer to it.
    s_.run.written.beginIn(settings_.targetFolder, settings_.targetDescriptor, s_.files.calls());
}

// `letter_` and `label_` go into every error row; `disc_` selects the rows `restoreDiscRows`
// restores, and `handlePiece` compares it with a split file's last disc.
void FileRestore::beginDisc(QChar letter, int n, const QString& label) {
    letter_ = letter;
    disc_ = n;
    label_ = label;
    counts_ = {};
}

bool FileRestore::stopOrAbort() const {
    // Either condition ends the loops over rows and pieces; `failWith` sets the step end on a full
    // disk.
    return s_.actionRun.stopRequested() || s_.actionRun.stepFailed();
}

int FileRestore::onCopyProgress(std::int32_t blocks) {
    s_.progress.showRestoreProgress(blocks);
    // The copy or append receives -1 to end early on a stop request, else 0 to go on.
    return s_.actionRun.stopRequested() ? -1 : 0;
}

void FileRestore::addRestoreErrorRow(const QString& note, const QString& path) {
    // The panel is shown and fitted, and events are processed, before the row is added; the row
    // carries the drive as "letter:" and the disc label.
    s_.shell.restoreErrorsShown = true;
    s_.view.fitRestoreOutputPanel();
    s_.pump.processEvents();
    s_.errors.add(letter_ + QStringLiteral(":"), label_, note, path);
}

void FileRestore::failWith(int error, const QString& path, const QString& suffix) {
    ++counts_.errors;
    // -ELOOP marks a link standing where a folder goes and gets its own note, without the suffix;
    // any other error gets the file library's text for it plus the suffix.
    addRestoreErrorRow(error == -ELOOP ? kPathIsALink : s_.files.fileErrorText(error) + suffix,
                       path);
    // A full disk makes the action's step end as failed and is reported in the disc's counts.
    if (error == kDiskFullError) {
        s_.actionRun.setStepEnd(core::StepEnd::ProgramFailed);
        counts_.diskFull = true;
    }
}

void FileRestore::failWrongSize(const QString& target) {
    ++counts_.errors;
    addRestoreErrorRow(kFileRestoreFailed, target);
}

void FileRestore::failJoin(const QString& target) {
    const int error = s_.files.lastFileError();
    // Both errors mean the joined file is not the index's or no longer where it goes, so the row
    // is the size-failure note rather than a system text.
    if (error == kWrongSizeError || error == kPlaceChangedError)
        failWrongSize(target);
    else
        failWith(error, target);
}

void FileRestore::givePendingUp(PendingSplitFile& pending) {
    // The joined file is deleted first; resetting `pending` afterwards leaves nothing pending.
    FileLibrary::deleteJoinFile(pending.joined);
    pending = {};
}

FileRestore::Place FileRestore::placeOf(int r) const {
    // Example: a row giving "a/b/x.txt" yields path target+"a/b/x.txt", folder "a/b", name
    // "x.txt"; a bare "x.txt" has no slash, so folder is "" and `mid(0)` keeps the whole name.
    const QString relative =
        restoreTargetPath(QString(), s_.tree.getRestoreRowPath(r), settings_.onlyFiles);
    const qsizetype slash = relative.lastIndexOf(u'/');
    return {settings_.targetFolder + relative, slash < 0 ? QString() : relative.left(slash),
            QFile::encodeName(relative.mid(slash + 1)), QByteArray()};
}

QByteArray FileRestore::placeKey(const QString& folder, const QByteArray& name) {
    // Example: folder "a/b" and name "x" give "a/b/x"; the target folder itself ("") gives "/x".
    return QFile::encodeName(folder) + '/' + name;
}

const QSet<QByteArray>& FileRestore::indexedTemporaryNames() {
    // Built on the first call and cached for the life of this object; the tree is read once for
    // it.
    if (indexedTemporaryNames_)
        return *indexedTemporaryNames_;
    QSet<QByteArray> names;
    const RestoreTree& tree = s_.tree;
    for (int r = 1; r <= tree.rowCount(); ++r) {
        const RestoreTreeRow& row = tree.row(r);
        // Only folder, file and split-file rows (the kinds between `kKindFolder` and
        // `kKindSplitFile`) whose names look temporary are keyed, by their place.
        if (row.kind >= kKindFolder && row.kind <= kKindSplitFile &&
            FileLibrary::looksTemporary(row.nameBytes())) {
            const Place place = placeOf(r);
            names.insert(placeKey(place.folder, place.name));
        }
    }
    return indexedTemporaryNames_.emplace(std::move(names));
}

FileRestore::Place FileRestore::placeWithTemporaryOf(int r) {
    Place place = placeOf(r);
    // The index may name a file of the temporary kind in the same folder: that file is the
    // user's, so another temporary name is taken.
    const QSet<QByteArray>& indexed = indexedTemporaryNames();
    // Variant 0 is tried first, then 1, 2 and so on, until a temporary name is found that no
    // indexed row claims in the same folder; with an empty set variant 0 is taken at once.
    for (int variant = 0;; ++variant) {
        place.temporary = FileLibrary::temporaryName(place.name, variant);
        if (indexed.isEmpty() || !indexed.contains(placeKey(place.folder, place.temporary)))
            return place;
    }
}

TargetFile FileRestore::targetOf(const PlaceFolder& folder, const Place& place) const {
    // The file library gets the open folder, both names, and the target descriptor with the
    // relative folder, so it can check that the folder still stands at its place.
    return {folder.fd.get(),
            place.name,
            place.temporary,
            {settings_.targetDescriptor, place.folder},
            folder.volume};
}

ReachedFolder FileRestore::reachedOf(const PlaceFolder& folder, const Place& place) {
    return {folder.fd.get(), place.folder, folder.volume};
}

base::VolumeRules FileRestore::volumeOfFolder(int folder, bool onTargetMount) {
    // Only folders on the target's mount share the cached rules, which are asked for once; a
    // folder on another mount is asked about each time.
    if (!onTargetMount)
        return s_.files.volumeOf(folder);
    if (!targetVolume_)
        targetVolume_ = s_.files.volumeOf(settings_.targetDescriptor);
    return *targetVolume_;
}

void FileRestore::removeFoldingProbeIn(int folder, const QString& relative) {
    // Each relative folder is rid of the probe at most once per restore; it is marked before the
    // delete, so the delete is not attempted again there.
    if (foldersRidOfProbe_.contains(relative))
        return;
    foldersRidOfProbe_.insert(relative);
    FileLibrary::deleteTemporaryFile({folder, kFoldingProbe, kFoldingProbe});
}

FileRestore::PlaceFolder FileRestore::openFolderOf(const Place& place, int& error) {
    bool onTargetMount = false;
    PlaceFolder folder{
        s_.files.openFolder(settings_.targetDescriptor, place.folder, &onTargetMount), {}};
    // `error` is 0 on success; a missing folder reports the library's error, which callers accept
    // only when it is -ENOENT.
    error = folder ? 0 : s_.files.lastFileError();
    if (folder) {
        folder.volume = volumeOfFolder(folder.fd.get(), onTargetMount);
        // A temporary file left by a killed restore for this very place is deleted before anything
        // is written there.
        FileLibrary::deleteTemporaryFile(targetOf(folder, place));
        // The probe matters only on volumes without stable file numbers, where name folding is
        // learnt.
        if (!folder.volume.stableNumbers)
            removeFoldingProbeIn(folder.fd.get(), place.folder);
    }
    return folder;
}

void FileRestore::failFolderOf(const Place& place, int error) {
    // For a link in the path the row names the file itself, else the parent folder that could not
    // be made or reached.
    failWith(error, error == -ELOOP ? place.path : parentFolderOf(place.path));
}

FileRestore::PlaceFolder FileRestore::makeFolderOf(const Place& place, int row) {
    // The folder's own row may lie on a disc this restore does not need.
    int existing = 0;
    bool onTargetMount = false;
    // `existing` returns how many leading folders of the path stood already; only the rest are
    // recorded as written for `row`.
    PlaceFolder folder{s_.files.createFolderPath(settings_.targetDescriptor, place.folder,
                                                 &existing, &onTargetMount),
                       {}};
    if (!folder) {
        failFolderOf(place, s_.files.lastFileError());
    } else {
        folder.volume = volumeOfFolder(folder.fd.get(), onTargetMount);
        keepWrittenFolders(row, place.folder, existing, folder);
    }
    return folder;
}

NameLook FileRestore::lookAtName(const ReachedFolder& folder, const QByteArray& name) {
    return s_.run.written.look(folder, name);
}

ExistingTarget FileRestore::existingOf(int folder, const QByteArray& name, const NameLook& look,
                                       const base::VolumeRules& volume) const {
    ReplaceMode mode = settings_.mode;
    // The look's status is passed only when the look found something at the name.
    return existingTarget({folder, name}, {mode, settings_.skipOpen, settings_.skipSystem},
                          look.exists ? &look.status : nullptr, volume);
}

QStringView FileRestore::relativePathOf(const QString& path) const {
    // every place's path begins with the target folder
    return QStringView(path).mid(settings_.targetFolder.size());
}

std::optional<WrittenItems::Owner> FileRestore::heldByAnother(const NameLook& look, int row) {
    // The row's own file, from a restore of its disc that was stopped: decided about as any.
    if (!look.owner || *look.owner == WrittenItems::Owner{row, 0})
        return std::nullopt;
    return look.owner;
}

void FileRestore::keepWrittenFile(const ReachedFolder& folder, const QByteArray& name, int row,
                                  const NameLook& before) {
    s_.run.written.keepFile(folder, name, s_.files.committedFile(), row, before);
}

void FileRestore::keepWrittenFolders(int row, const QString& relative, int existing,
                                     const PlaceFolder& deepest) {
    // In files-only mode no folders of the index are made as such, and "" is the target folder
    // itself, which the run did not write.
    if (settings_.onlyFiles || relative.isEmpty())
        return;
    s_.run.written.keepFolders(relative, existing, {deepest.fd.get(), relative, deepest.volume},
                               row, s_.tree.row(row).isFolder());
}

QString FileRestore::pathOf(const WrittenItems::Owner& owner) const {
    const Place place = placeOf(owner.row);
    // Depth 0 is the row's own item; depth d is the folder made of the first d components of its
    // relative path.
    if (owner.depth == 0)
        return place.path;
    const QStringView relative = relativePathOf(place.path);
    qsizetype end = -1;
    for (int d = 0; d < owner.depth; ++d) {
        // Example: "a/b/x" at depth 1 stops at the first slash and gives "a"; at depth 2 it gives
        // "a/b". With fewer slashes than the depth, the row's whole path is returned.
        end = relative.indexOf(u'/', end + 1);
        if (end < 0)
            return place.path;
    }
    return settings_.targetFolder + relative.left(end).toString();
}

void FileRestore::failHeld(const QString& target, const WrittenItems::Owner& owner) {
    ++counts_.errors;
    // The owner is a folder either as a leading folder of a row's path (depth > 0) or as a folder
    // row itself.
    const bool folder = owner.depth > 0 || s_.tree.row(owner.row).isFolder();
    addRestoreErrorRow((folder ? kNameHeldForFolder : kNameHeldForFile) + pathOf(owner), target);
}

NameRuling FileRestore::atRename(RenameAt& at) {
    // Called by the file library at the moment of the rename, through the callbacks passed to the
    // copy and the join finish.
    const bool anyTarget = at.decided.anyTarget || settings_.mode == ReplaceMode::ReplaceAll;
    // What the run wrote under another name of the index is never replaced, in any mode. The
    // very first file of a run on a volume that keeps its files' numbers replaces without a
    // look where nothing else needs one.
    at.atName = !s_.run.written.empty() || !anyTarget || !at.folder.volume.stableNumbers
                    ? lookAtName(at.folder, at.name)
                    : NameLook{};
    // A name held by another row's item is kept whatever the mode; `keptAtRename` then writes the
    // held-name row.
    at.heldBy = heldByAnother(at.atName, at.row);
    if (at.heldBy)
        return NameTaking::Keep;
    // When any target may be replaced, nothing more is compared.
    if (anyTarget)
        return NameTaking::Replace;
    const ExistingTarget now = existingOf(at.folder.fd, at.name, at.atName, at.folder.volume);
    if (!isSameTarget(at.decided.seen, now)) {
        // Not what the decision saw: a file put there meanwhile, or another one in its place.
        bool asked = false;
        const bool restore =
            decide(at.path, now, at.backupIcon, at.backupSize, at.backupModified, &asked);
        // The decision is refreshed, so a further call compares with what was just decided about
        // instead of the first look.
        at.decided = {settings_.mode == ReplaceMode::ReplaceAll, now};
        if (!restore) {
            // A kept file gets its own row only when the mode kept it without asking; an answered
            // question needs no row.
            at.keptUnasked = !asked;
            return {NameTaking::Keep, asked};
        }
        // A file that takes the name after this look is decided about in turn.
        return {now.exists ? NameTaking::Replace : NameTaking::IfFree, asked};
    }
    return now.exists ? NameTaking::Replace : NameTaking::IfFree;
}

void FileRestore::keptAtRename(const RenameAt& at) {
    if (at.heldBy) {
        // A held name is an error even when the user stopped.
        failHeld(at.path, *at.heldBy);
        return;
    }
    if (s_.actionRun.stopRequested())
        return; // "Stop Action": the file ends as at the question before its copy
    // The file counts as skipped; the note row is only for skips nobody was asked about.
    ++counts_.skipped;
    if (at.keptUnasked)
        addRestoreErrorRow(kSkippedAtRename, at.path);
}

void FileRestore::keepFolderUnsynced(base::UniqueFd folder, const QString& relative) {
    // Example: files go into "a", "a", then "c": "a" is flushed once, when the file for "c"
    // arrives, and "c" waits for the next change or the end of the disc's rows.
    if (unsyncedFolder_ && relative != unsyncedFolderPath_)
        syncUnsyncedFolder();
    unsyncedFolder_ = std::move(folder);
    unsyncedFolderPath_ = relative;
}

void FileRestore::syncUnsyncedFolder() {
    if (!unsyncedFolder_)
        return;
    // The descriptor is moved out first, so nothing is left awaiting a flush even when the flush
    // fails.
    const base::UniqueFd folder = std::move(unsyncedFolder_);
    if (s_.files.syncFolder(folder.get()) != 0)
        failWith(s_.files.lastFileError(), settings_.targetFolder + unsyncedFolderPath_);
}

bool FileRestore::decide(const QString& target, const ExistingTarget& existing,
                         const core::SourcePlace& backupIcon, std::int64_t backupSize,
                         std::uint64_t backupModified, bool* asked) {
    bool stop = false;
    // The callback sets `asked` when it runs, marking that the prompt was shown.
    const bool restore = decideRestore(
        {settings_.mode, settings_.skipOpen, settings_.skipSystem}, existing, backupModified,
        [&] {
            if (asked)
                *asked = true;
            // The progress caption is cleared while the prompt is up; events are processed after
            // the answer so the view redraws.
            s_.progress.setCaption(QString());
            const ReplaceAnswer answer =
                s_.replacePrompt.ask({target,
                                      {target, existing.size, existing.modified},
                                      {backupIcon, backupSize, backupModified},
                                      // every place's path begins with the target folder
                                      target.mid(settings_.targetFolder.size())});
            s_.pump.processEvents();
            return answer;
        },
        stop);
    // A stop chosen at the prompt becomes a stop request, which `stopOrAbort` then sees in the
    // callers.
    if (stop)
        s_.actionRun.requestStop();
    return restore;
}

void FileRestore::restorePendingPieces() {
    PendingSplitFile& pending = s_.run.pending;
    // Resumes at the piece the earlier disc stopped at; the loop ends on a piece handled elsewhere
    // or failed, on a stop, or when nothing is pending any more.
    for (int p = pending.nextPiece; pending.pending() && p <= pending.lastPiece; ++p) {
        if (!handlePiece(p))
            break;
        s_.pump.processEvents();
        if (stopOrAbort())
            break;
        // After each piece the finished bytes catch up with the started ones, so the bar shows the
        // piece as done.
        s_.progress.bytesFinished = s_.progress.bytesStarted;
        s_.progress.showRestoreProgress(0);
    }
    // Every piece was passed over or joined, so nothing is left for a later disc.
    if (pending.nextPiece > pending.lastPiece)
        givePendingUp(pending);
}

bool FileRestore::handlePiece(int p) {
    PendingSplitFile& pending = s_.run.pending;
    // The piece's path on this disc follows from the split file's disc path and the piece number.
    const core::DiscPlace piece = discFile(letter_, piecePathOnDisc(pending.discPath, p));
    const std::optional<core::DiscEntry> pieceEntry =
        s_.files.discs().entry(piece.letter, piece.pathOnDisc);
    if (!pieceEntry) {
        // A piece missing before the split file's last disc is looked for on a later one, starting
        // at this piece.
        if (disc_ < pending.lastDisc) {
            pending.nextPiece = p; // on a later disc
            return false;
        }
        // Missing on its last disc, a piece fails a split file being joined; for one being skipped
        // it only counts as skipped.
        if (pending.restoring) {
            ++counts_.errors;
            addRestoreErrorRow(kFileRestoreFailed, pending.targetPath);
            givePendingUp(pending);
            return false;
        }
        ++counts_.skipped;
        pending.nextPiece = p + 1;
        return true;
    }
    s_.progress.bytesStarted += pieceEntry->isFolder ? -1 : pieceEntry->size;
    // A split file that is not restored still walks its pieces, so each counts as skipped and the
    // discs holding them are done.
    if (!pending.restoring) {
        ++counts_.skipped;
        pending.nextPiece = p + 1;
        return true;
    }
    s_.progress.setCaption(kRestoringCaption + pending.targetPath);
    const int result = s_.files.appendToJoinFile(
        piece, pending.joined, [this](auto blocks) { return onCopyProgress(blocks); });
    if (result != 0) {
        if (s_.actionRun.stopRequested()) {
            // The append was rolled back: a resumed restore joins this piece again.
            addRestoreErrorRow(kStopByUser, pending.targetPath);
            // The next disc or resumed run retries from this same piece, since the append was
            // rolled back.
            pending.nextPiece = p;
        } else {
            failJoin(pending.targetPath);
            givePendingUp(pending);
        }
        return false;
    }
    pending.nextPiece = p + 1;
    // The join is finished only after the last piece's append succeeds.
    if (p == pending.lastPiece)
        finishJoin();
    return true;
}

void FileRestore::finishJoin() {
    PendingSplitFile& pending = s_.run.pending;
    const Place place = placeOf(pending.row);
    // The folder is the one held open since the split file began, possibly on an earlier disc; the
    // volume's rules are taken from the joined file's target.
    const ReachedFolder folder{pending.folder.get(), place.folder,
                               s_.files.volumeOfTarget(pending.joined.target)};
    RenameAt at{folder,
                pending.joined.target.name,
                pending.targetPath,
                pending.decided,
                pending.targetPath,
                pending.size,
                pending.modified,
                pending.row};
    // Pieces of another backup with the same disc labels do not pass as this file.
    if (s_.files.finishJoinFile(pending.joined, pending.size, stampSeconds(pending.modified),
                                [this, &at] { return atRename(at); }) != 0) {
        // The target-kept error means `atRename` ruled to keep what stood there; any other failure
        // is a join failure.
        if (s_.files.lastFileError() == kTargetKeptError)
            keptAtRename(at);
        else
            failJoin(pending.targetPath);
        givePendingUp(pending);
        return;
    }
    ++counts_.restored;
    keepWrittenFile(folder, at.name, pending.row, at.atName);
    // The joined file has become the target, so the state is cleared without `givePendingUp`,
    // which would delete it.
    pending = {};
}

void FileRestore::restoreDiscRows() {
    const RestoreTree& tree = s_.tree;
    for (int r = 1; r <= tree.rowCount(); ++r) {
        const RestoreTreeRow& row = tree.row(r);
        // Only this disc's rows that are ticked for the current files-only setting are restored.
        if (row.disc != disc_ || !isRowTicked(row, settings_.onlyFiles))
            continue;
        // Each row's progress starts from the bytes finished so far.
        s_.progress.bytesStarted = s_.progress.bytesFinished;
        switch (row.kind) {
        case kKindFolder:
            restoreFolder(r);
            break;
        case kKindFile:
            restoreFile(r);
            break;
        case kKindSplitFile:
            restoreSplitFile(r);
            break;
        default: // piece rows: their split file's row joins them
            break;
        }
        s_.pump.processEvents();
        if (stopOrAbort())
            break;
    }
    // The disc's counts are read next: every file counted as restored is on the disk by then.
    syncUnsyncedFolder();
}

void FileRestore::restoreFolder(int r) {
    if (settings_.onlyFiles)
        return;
    const QString relative = restoreTargetPath(QString(), s_.tree.getRestoreRowPath(r), false);
    int existing = 0;
    bool onTargetMount = false;
    PlaceFolder folder;
    if (relative.isEmpty() ||
        !(folder.fd = s_.files.createFolderPath(settings_.targetDescriptor, relative, &existing,
                                                &onTargetMount))) {
        // An empty relative path would name the target folder itself and is reported as -EINVAL.
        failWith(relative.isEmpty() ? -EINVAL : s_.files.lastFileError(),
                 settings_.targetFolder + relative);
        return;
    }
    // A folder another name of the index made already (a volume that folds names) is used as
    // it is.
    if (existing < static_cast<int>(relative.count(u'/')) + 1) {
        folder.volume = volumeOfFolder(folder.fd.get(), onTargetMount);
        keepWrittenFolders(r, relative, existing, folder);
    }
    ++counts_.folders;
}

void FileRestore::restoreFile(int r) {
    const RestoreTreeRow& row = s_.tree.row(r);
    const Place place = placeWithTemporaryOf(r);
    int folderError = 0;
    // A missing folder (-ENOENT) is not an error yet: it is made only if the file is restored.
    PlaceFolder folder = openFolderOf(place, folderError);
    const core::DiscPlace source = discFile(letter_, row.pathOnDisc());
    int openError = 0;
    const std::optional<SourceFile> file = SourceFile::open(source, s_.files.discs(), openError);
    // A missing source stops the row before any progress is added for it.
    if (!file) {
        addRestoreErrorRow(kBackupFileNotFound, source.text());
        ++counts_.errors;
        return;
    }
    s_.progress.bytesStarted += file->size();
    // One look for the decision and for a file of the run at the name; under "Replace ALL" the
    // look at the rename tells both.
    const bool replaceAll = settings_.mode == ReplaceMode::ReplaceAll;
    // No look is made when the file will fail anyway for its size or folder.
    const NameLook seen = file->size() != row.size || folderError != 0 || replaceAll
                              ? NameLook{}
                              : lookAtName(reachedOf(folder, place), place.name);
    if (file->size() != row.size) {
        // A disc of another backup with the same label, or a damaged one: not this file.
        failWrongSize(place.path);
    } else if (folderError != 0 && folderError != -ENOENT) {
        failFolderOf(place, folderError);
    } else if (const std::optional<WrittenItems::Owner> owner = heldByAnother(seen, r)) {
        failHeld(place.path, *owner);
    } else {
        RenameAt at{reachedOf(folder, place),
                    place.name,
                    place.path,
                    {replaceAll, existingOf(folder.fd.get(), place.name, seen, folder.volume)},
                    source,
                    file->size(),
                    discFileStamp(*file),
                    r};
        const bool restore =
            decide(place.path, at.decided.seen, source, at.backupSize, at.backupModified);
        // A stop or abort returns without updating the progress for this row.
        if (stopOrAbort())
            return;
        if (!restore) {
            ++counts_.skipped;
        } else if (folder || (folder = makeFolderOf(place, r))) {
            at.folder = reachedOf(folder, place);
            s_.progress.setCaption(kRestoringCaption + place.path);
            // `FolderFlush::ByCaller` leaves the folder's flush to `keepFolderUnsynced` after the
            // rename.
            if (s_.files.copyFileWithProgress(
                    source, targetOf(folder, place), row.size,
                    [this](auto blocks) { return onCopyProgress(blocks); }, FolderFlush::ByCaller,
                    [this, &at] { return atRename(at); }) == 0) {
                ++counts_.restored;
                keepWrittenFile(at.folder, place.name, r, at.atName);
                keepFolderUnsynced(std::move(folder.fd), place.folder);
            } else if (s_.files.lastFileError() == kTargetKeptError)
                keptAtRename(at);
            else if (s_.actionRun.stopRequested())
                addRestoreErrorRow(kStopByUser, place.path);
            else if (s_.files.lastFileError() == kWrongSizeError ||
                     s_.files.lastFileError() == kPlaceChangedError)
                failWrongSize(place.path);
            else
                failWith(s_.files.lastFileError(), source.text(), QStringLiteral("."));
        }
    }
    // Every outcome that reaches here, skipped, failed or restored, marks the row's bytes as
    // finished.
    s_.progress.bytesFinished = s_.progress.bytesStarted;
    s_.progress.showRestoreProgress(0);
    s_.pump.processEvents();
}

void FileRestore::restoreSplitFile(int r) {
    const RestoreTreeRow& row = s_.tree.row(r);
    const Place place = placeWithTemporaryOf(r);
    // Rows whose modified value is not a stamp pass 0, and `stampSeconds` then uses the current
    // time.
    const std::uint64_t stamp = row.modifiedIsStamp ? row.modified : 0;
    int folderError = 0;
    PlaceFolder folder = openFolderOf(place, folderError);
    bool restoring = false;
    DecidedTarget decided;
    // Looked at in every mode: a split file held by a file of the run is not joined for nothing.
    const NameLook seen =
        folderError != 0 ? NameLook{} : lookAtName(reachedOf(folder, place), place.name);
    if (folderError != 0 && folderError != -ENOENT) {
        failFolderOf(place, folderError);
    } else if (const std::optional<WrittenItems::Owner> owner = heldByAnother(seen, r)) {
        failHeld(place.path, *owner);
    } else {
        decided = {settings_.mode == ReplaceMode::ReplaceAll,
                   existingOf(folder.fd.get(), place.name, seen, folder.volume)};
        // The prompt's backup side shows the target path's icon, since no single source file
        // stands for a split file.
        restoring = decide(place.path, decided.seen, place.path, row.size, stamp);
        if (stopOrAbort())
            return;
    }
    PendingSplitFile& pending = s_.run.pending;
    givePendingUp(pending); // a later split file of the same disc replaces a pending one
    if (restoring) {
        if (folder || (folder = makeFolderOf(place, r))) {
            // The joined file is created beside the target, and its folder stays open in `pending`
            // across discs.
            if (s_.files.createJoinFile(targetOf(folder, place), pending.joined) == 0) {
                pending.folder = std::move(folder.fd);
            } else {
                failWith(s_.files.lastFileError(), place.path);
            }
        }
        if (stopOrAbort())
            return;
    }
    pending.targetPath = place.path;
    pending.discPath = pieceDiscPath(row.pathOnDisc());
    pending.lastPiece = row.pieceCount;
    pending.lastDisc = row.lastDisc;
    // A split file that cannot be restored has had its error row: its pieces are passed over
    // as those of a skipped one, so that the discs that hold them are still done.
    pending.restoring = pending.joining();
    // `firstDisc` is the disc the split file began on; `decided` is kept for the ruling at the
    // rename in `finishJoin`.
    pending.row = r;
    pending.firstDisc = disc_;
    pending.size = row.size;
    pending.modified = stamp;
    pending.decided = decided;
    pending.nextPiece = 1;
    // Pieces on this disc are handled at once; a piece on a later disc returns early and leaves
    // the rest for `restorePendingPieces`.
    for (int p = 1; pending.pending() && p <= pending.lastPiece; ++p) {
        if (!handlePiece(p))
            return; // pending on a later disc, stopped or failed
        s_.progress.bytesFinished = s_.progress.bytesStarted;
        s_.progress.showRestoreProgress(0);
        s_.pump.processEvents();
        if (stopOrAbort())
            return;
    }
    // All pieces were passed over, which ends a skipped split file here; a joined one was already
    // cleared by `finishJoin`.
    if (pending.nextPiece > pending.lastPiece)
        givePendingUp(pending);
}

} // namespace restore
