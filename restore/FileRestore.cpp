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

const QString kRestoringCaption = QStringLiteral("Restoring - ");
const QString kStopByUser = QStringLiteral("Stop by user.");
const QString kBackupFileNotFound = QStringLiteral("Backup file not found.");

// The modified stamp (local time) of a file on the disc; 0 when the disc records none.
std::uint64_t discFileStamp(const SourceFile& file) {
    if (!file.modified())
        return 0;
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

void FileRestore::beginDisc(QChar letter, int n, const QString& label) {
    letter_ = letter;
    disc_ = n;
    label_ = label;
    counts_ = {};
}

bool FileRestore::stopOrAbort() const {
    return s_.actionRun.stopRequested() || s_.actionRun.stepFailed();
}

int FileRestore::onCopyProgress(std::int32_t blocks) {
    s_.progress.showRestoreProgress(blocks);
    return s_.actionRun.stopRequested() ? -1 : 0;
}

void FileRestore::addRestoreErrorRow(const QString& note, const QString& path) {
    s_.shell.restoreErrorsShown = true;
    s_.view.fitRestoreOutputPanel();
    s_.pump.processEvents();
    s_.errors.add(letter_ + QStringLiteral(":"), label_, note, path);
}

void FileRestore::failWith(int error, const QString& path, const QString& suffix) {
    ++counts_.errors;
    addRestoreErrorRow(error == -ELOOP ? kPathIsALink : s_.files.fileErrorText(error) + suffix,
                       path);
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
    if (error == kWrongSizeError || error == kPlaceChangedError)
        failWrongSize(target);
    else
        failWith(error, target);
}

void FileRestore::givePendingUp(PendingSplitFile& pending) {
    FileLibrary::deleteJoinFile(pending.joined);
    pending = {};
}

FileRestore::Place FileRestore::placeOf(int r) const {
    const QString relative =
        restoreTargetPath(QString(), s_.tree.getRestoreRowPath(r), settings_.onlyFiles);
    const qsizetype slash = relative.lastIndexOf(u'/');
    return {settings_.targetFolder + relative, slash < 0 ? QString() : relative.left(slash),
            QFile::encodeName(relative.mid(slash + 1)), QByteArray()};
}

QByteArray FileRestore::placeKey(const QString& folder, const QByteArray& name) {
    return QFile::encodeName(folder) + '/' + name;
}

const QSet<QByteArray>& FileRestore::indexedTemporaryNames() {
    if (indexedTemporaryNames_)
        return *indexedTemporaryNames_;
    QSet<QByteArray> names;
    const RestoreTree& tree = s_.tree;
    for (int r = 1; r <= tree.rowCount(); ++r) {
        const RestoreTreeRow& row = tree.row(r);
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
    for (int variant = 0;; ++variant) {
        place.temporary = FileLibrary::temporaryName(place.name, variant);
        if (indexed.isEmpty() || !indexed.contains(placeKey(place.folder, place.temporary)))
            return place;
    }
}

TargetFile FileRestore::targetOf(const base::UniqueFd& folder, const Place& place) const {
    return {folder.get(), place.name, place.temporary, {settings_.targetDescriptor, place.folder}};
}

base::UniqueFd FileRestore::openFolderOf(const Place& place, int& error) {
    base::UniqueFd folder = s_.files.openFolder(settings_.targetDescriptor, place.folder);
    error = folder ? 0 : s_.files.lastFileError();
    if (folder)
        FileLibrary::deleteTemporaryFile(targetOf(folder, place));
    return folder;
}

void FileRestore::failFolderOf(const Place& place, int error) {
    failWith(error, error == -ELOOP ? place.path : parentFolderOf(place.path));
}

base::UniqueFd FileRestore::makeFolderOf(const Place& place, int row) {
    // The folder's own row may lie on a disc this restore does not need.
    int existing = 0;
    base::UniqueFd folder =
        s_.files.createFolderPath(settings_.targetDescriptor, place.folder, &existing);
    if (!folder)
        failFolderOf(place, s_.files.lastFileError());
    else
        keepWrittenFolders(row, place.folder, existing, folder.get());
    return folder;
}

ExistingTarget FileRestore::lookAt(int folder, const QByteArray& name) {
    return lookAtTarget({folder, name}, {settings_.mode, settings_.skipOpen, settings_.skipSystem},
                        s_.files);
}

QStringView FileRestore::relativePathOf(const QString& path) const {
    // every place's path begins with the target folder
    return QStringView(path).mid(settings_.targetFolder.size());
}

NameFolding FileRestore::foldingOf(int folder, dev_t device) {
    WrittenItems& written = s_.run.written;
    if (const std::optional<NameFolding> known = written.foldingOf(device))
        return *known;
    // A name of the temporary kind made of a text no file name holds ("/"), spelled in capitals
    // and with a dot at its end. A volume where no file can be made for the question is taken
    // to fold both ways: two names are one there at worst.
    const QByteArray probe = FileLibrary::temporaryName(QByteArrayLiteral("/name folding"));
    const NameFolding folding{s_.files.foldsNameIn(folder, probe, probe.toUpper()).value_or(true),
                              s_.files.foldsNameIn(folder, probe, probe + '.').value_or(true)};
    written.setFolding(device, folding);
    return folding;
}

std::uint64_t FileRestore::writtenKey(int folder, QStringView relativePath, dev_t device,
                                      ino_t inode) {
    if (s_.files.volumeOf(folder).stableNumbers)
        return WrittenItems::numberKey(device, inode);
    return WrittenItems::placeKey(device, relativePath, foldingOf(folder, device));
}

std::optional<WrittenItems::Owner> FileRestore::heldByAnother(int folder, const QByteArray& name,
                                                              const QString& path, int row) {
    if (s_.run.written.empty() || folder < 0)
        return std::nullopt;
    struct stat status {};
    if (!s_.files.statusAt(folder, name, status))
        return std::nullopt;
    const std::optional<WrittenItems::Owner> owner = s_.run.written.ownerOf(
        writtenKey(folder, relativePathOf(path), status.st_dev, status.st_ino));
    // The row's own file, from a restore of its disc that was stopped: decided about as any.
    if (!owner || *owner == WrittenItems::Owner{row, 0})
        return std::nullopt;
    return owner;
}

void FileRestore::keepWrittenFile(int folder, const Place& place, int row) {
    const base::FileStamp& file = s_.files.committedFile();
    s_.run.written.keep(writtenKey(folder, relativePathOf(place.path),
                                   static_cast<dev_t>(file.device), static_cast<ino_t>(file.inode)),
                        {row, 0});
}

void FileRestore::keepWrittenFolders(int row, const QString& relative, int existing, int deepest) {
    if (settings_.onlyFiles || relative.isEmpty())
        return;
    const bool ownFolder = s_.tree.row(row).isFolder();
    const int depth = static_cast<int>(relative.count(u'/')) + 1;
    struct stat deepestStatus {};
    if (!s_.files.statusOf(deepest, deepestStatus))
        return;
    const bool byNumbers = s_.files.volumeOf(deepest).stableNumbers;
    // From the top folder made down to the deepest: each is known by its numbers (opened for
    // them) or by its path.
    qsizetype end = -1;
    for (int d = 1; d <= depth; ++d) {
        end = d == depth ? relative.size() : relative.indexOf(u'/', end + 1);
        if (d <= existing)
            continue;
        const QStringView path = QStringView(relative).left(end);
        struct stat status = deepestStatus;
        base::UniqueFd opened;
        if (byNumbers && d < depth) {
            opened = s_.files.openFolder(settings_.targetDescriptor, path);
            if (!opened || !s_.files.statusOf(opened.get(), status))
                continue;
        }
        const WrittenItems::Owner owner{row, ownFolder && d == depth ? 0 : d};
        s_.run.written.keep(writtenKey(deepest, path, status.st_dev, status.st_ino), owner);
    }
}

QString FileRestore::pathOf(const WrittenItems::Owner& owner) const {
    const Place place = placeOf(owner.row);
    if (owner.depth == 0)
        return place.path;
    const QStringView relative = relativePathOf(place.path);
    qsizetype end = -1;
    for (int d = 0; d < owner.depth; ++d) {
        end = relative.indexOf(u'/', end + 1);
        if (end < 0)
            return place.path;
    }
    return settings_.targetFolder + relative.left(end).toString();
}

void FileRestore::failHeld(const QString& target, const WrittenItems::Owner& owner) {
    ++counts_.errors;
    const bool folder = owner.depth > 0 || s_.tree.row(owner.row).isFolder();
    addRestoreErrorRow((folder ? kNameHeldForFolder : kNameHeldForFile) + pathOf(owner), target);
}

NameTaking FileRestore::atRename(RenameAt& at) {
    // What the run wrote under another name of the index is never replaced, in any mode.
    at.heldBy = heldByAnother(at.folder, at.name, at.path, at.row);
    if (at.heldBy)
        return NameTaking::Keep;
    if (at.decided.anyTarget || settings_.mode == ReplaceMode::ReplaceAll)
        return NameTaking::Replace;
    const ExistingTarget now = lookAt(at.folder, at.name);
    if (!isSameTarget(at.decided.seen, now)) {
        // Not what the decision saw: a file put there meanwhile, or another one in its place.
        bool asked = false;
        const bool restore =
            decide(at.path, now, at.backupIcon, at.backupSize, at.backupModified, &asked);
        at.decided = {settings_.mode == ReplaceMode::ReplaceAll, now};
        if (!restore) {
            at.keptUnasked = !asked;
            return NameTaking::Keep;
        }
    }
    // A file that takes the name after this look is decided about in turn.
    return now.exists ? NameTaking::Replace : NameTaking::IfFree;
}

void FileRestore::keptAtRename(const RenameAt& at) {
    if (at.heldBy) {
        failHeld(at.path, *at.heldBy);
        return;
    }
    if (s_.actionRun.stopRequested())
        return; // "Stop Action": the file ends as at the question before its copy
    ++counts_.skipped;
    if (at.keptUnasked)
        addRestoreErrorRow(kSkippedAtRename, at.path);
}

void FileRestore::keepFolderUnsynced(base::UniqueFd folder, const QString& relative) {
    if (unsyncedFolder_ && relative != unsyncedFolderPath_)
        syncUnsyncedFolder();
    unsyncedFolder_ = std::move(folder);
    unsyncedFolderPath_ = relative;
}

void FileRestore::syncUnsyncedFolder() {
    if (!unsyncedFolder_)
        return;
    const base::UniqueFd folder = std::move(unsyncedFolder_);
    if (s_.files.syncFolder(folder.get()) != 0)
        failWith(s_.files.lastFileError(), settings_.targetFolder + unsyncedFolderPath_);
}

bool FileRestore::decide(const QString& target, const ExistingTarget& existing,
                         const core::SourcePlace& backupIcon, std::int64_t backupSize,
                         std::uint64_t backupModified, bool* asked) {
    bool stop = false;
    const bool restore = decideRestore(
        {settings_.mode, settings_.skipOpen, settings_.skipSystem}, existing, backupModified,
        [&] {
            if (asked)
                *asked = true;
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
    if (stop)
        s_.actionRun.requestStop();
    return restore;
}

void FileRestore::restorePendingPieces() {
    PendingSplitFile& pending = s_.run.pending;
    for (int p = pending.nextPiece; pending.pending() && p <= pending.lastPiece; ++p) {
        if (!handlePiece(p))
            break;
        s_.pump.processEvents();
        if (stopOrAbort())
            break;
        s_.progress.bytesFinished = s_.progress.bytesStarted;
        s_.progress.showRestoreProgress(0);
    }
    if (pending.nextPiece > pending.lastPiece)
        givePendingUp(pending);
}

bool FileRestore::handlePiece(int p) {
    PendingSplitFile& pending = s_.run.pending;
    const core::DiscPlace piece = discFile(letter_, piecePathOnDisc(pending.discPath, p));
    const std::optional<core::DiscEntry> pieceEntry =
        s_.files.discs().entry(piece.letter, piece.pathOnDisc);
    if (!pieceEntry) {
        if (disc_ < pending.lastDisc) {
            pending.nextPiece = p; // on a later disc
            return false;
        }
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
            pending.nextPiece = p;
        } else {
            failJoin(pending.targetPath);
            givePendingUp(pending);
        }
        return false;
    }
    pending.nextPiece = p + 1;
    if (p == pending.lastPiece)
        finishJoin();
    return true;
}

void FileRestore::finishJoin() {
    PendingSplitFile& pending = s_.run.pending;
    RenameAt at{pending.folder.get(), pending.joined.target.name,
                pending.targetPath,   pending.decided,
                pending.targetPath,   pending.size,
                pending.modified,     pending.row};
    // Pieces of another backup with the same disc labels do not pass as this file.
    if (s_.files.finishJoinFile(pending.joined, pending.size, stampSeconds(pending.modified),
                                [this, &at] { return atRename(at); }) != 0) {
        if (s_.files.lastFileError() == kTargetKeptError)
            keptAtRename(at);
        else
            failJoin(pending.targetPath);
        givePendingUp(pending);
        return;
    }
    ++counts_.restored;
    keepWrittenFile(pending.folder.get(), placeOf(pending.row), pending.row);
    pending = {};
}

void FileRestore::restoreDiscRows() {
    const RestoreTree& tree = s_.tree;
    for (int r = 1; r <= tree.rowCount(); ++r) {
        const RestoreTreeRow& row = tree.row(r);
        if (row.disc != disc_ || !isRowTicked(row, settings_.onlyFiles))
            continue;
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
    base::UniqueFd folder;
    if (relative.isEmpty() ||
        !(folder = s_.files.createFolderPath(settings_.targetDescriptor, relative, &existing))) {
        failWith(relative.isEmpty() ? -EINVAL : s_.files.lastFileError(),
                 settings_.targetFolder + relative);
        return;
    }
    // A folder another name of the index made already (a volume that folds names) is used as
    // it is.
    keepWrittenFolders(r, relative, existing, folder.get());
    ++counts_.folders;
}

void FileRestore::restoreFile(int r) {
    const RestoreTreeRow& row = s_.tree.row(r);
    const Place place = placeWithTemporaryOf(r);
    int folderError = 0;
    base::UniqueFd folder = openFolderOf(place, folderError);
    const core::DiscPlace source = discFile(letter_, row.pathOnDisc());
    int openError = 0;
    const std::optional<SourceFile> file = SourceFile::open(source, s_.files.discs(), openError);
    if (!file) {
        addRestoreErrorRow(kBackupFileNotFound, source.text());
        ++counts_.errors;
        return;
    }
    s_.progress.bytesStarted += file->size();
    if (file->size() != row.size) {
        // A disc of another backup with the same label, or a damaged one: not this file.
        failWrongSize(place.path);
    } else if (folderError != 0 && folderError != -ENOENT) {
        failFolderOf(place, folderError);
    } else if (const std::optional<WrittenItems::Owner> owner =
                   heldByAnother(folder.get(), place.name, place.path, r)) {
        failHeld(place.path, *owner);
    } else {
        RenameAt at{folder.get(),
                    place.name,
                    place.path,
                    {settings_.mode == ReplaceMode::ReplaceAll, lookAt(folder.get(), place.name)},
                    source,
                    file->size(),
                    discFileStamp(*file),
                    r};
        const bool restore =
            decide(place.path, at.decided.seen, source, at.backupSize, at.backupModified);
        if (stopOrAbort())
            return;
        if (!restore) {
            ++counts_.skipped;
        } else if (folder || (folder = makeFolderOf(place, r))) {
            at.folder = folder.get();
            s_.progress.setCaption(kRestoringCaption + place.path);
            if (s_.files.copyFileWithProgress(
                    source, targetOf(folder, place), row.size,
                    [this](auto blocks) { return onCopyProgress(blocks); }, FolderFlush::ByCaller,
                    [this, &at] { return atRename(at); }) == 0) {
                ++counts_.restored;
                keepWrittenFile(folder.get(), place, r);
                keepFolderUnsynced(std::move(folder), place.folder);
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
    s_.progress.bytesFinished = s_.progress.bytesStarted;
    s_.progress.showRestoreProgress(0);
    s_.pump.processEvents();
}

void FileRestore::restoreSplitFile(int r) {
    const RestoreTreeRow& row = s_.tree.row(r);
    const Place place = placeWithTemporaryOf(r);
    const std::uint64_t stamp = row.modifiedIsStamp ? row.modified : 0;
    int folderError = 0;
    base::UniqueFd folder = openFolderOf(place, folderError);
    bool restoring = false;
    DecidedTarget decided;
    if (folderError != 0 && folderError != -ENOENT) {
        failFolderOf(place, folderError);
    } else if (const std::optional<WrittenItems::Owner> owner =
                   heldByAnother(folder.get(), place.name, place.path, r)) {
        failHeld(place.path, *owner);
    } else {
        decided = {settings_.mode == ReplaceMode::ReplaceAll, lookAt(folder.get(), place.name)};
        restoring = decide(place.path, decided.seen, place.path, row.size, stamp);
        if (stopOrAbort())
            return;
    }
    PendingSplitFile& pending = s_.run.pending;
    givePendingUp(pending); // a later split file of the same disc replaces a pending one
    if (restoring) {
        if (folder || (folder = makeFolderOf(place, r))) {
            if (s_.files.createJoinFile(targetOf(folder, place), pending.joined) == 0) {
                pending.folder = std::move(folder);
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
    pending.row = r;
    pending.firstDisc = disc_;
    pending.size = row.size;
    pending.modified = stamp;
    pending.decided = decided;
    pending.nextPiece = 1;
    for (int p = 1; pending.pending() && p <= pending.lastPiece; ++p) {
        if (!handlePiece(p))
            return; // pending on a later disc, stopped or failed
        s_.progress.bytesFinished = s_.progress.bytesStarted;
        s_.progress.showRestoreProgress(0);
        s_.pump.processEvents();
        if (stopOrAbort())
            return;
    }
    if (pending.nextPiece > pending.lastPiece)
        givePendingUp(pending);
}

} // namespace restore
