#include "restore/FileRestore.h"

#include "core/AppState.h"
#include "core/CompactTimestamp.h"
#include "core/EventPump.h"
#include "core/FileHelpers.h"
#include "core/RestoreErrorGrid.h"
#include "core/shell/MainView.h"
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
    return core::ToCompactTimestamp(moment).toULongLong();
}

// Seconds since the epoch of an index stamp read as local time; now when it is no stamp.
std::int64_t stampSeconds(std::uint64_t stamp) {
    const auto moment =
        core::ParseCompactTimestamp(QStringLiteral("%1").arg(stamp, 14, 10, QChar(u'0')));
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
    return s_.state.StopRequested || s_.state.ActionAborted != 0;
}

int FileRestore::onCopyProgress(std::int32_t blocks) {
    s_.progress.doRestoreProgress(blocks);
    return s_.state.StopRequested ? -1 : 0;
}

void FileRestore::AddRestoreErrorRow(const QString& note, const QString& path) {
    s_.state.RestoreErrorsShown = true;
    s_.view.FitRestoreOutputPanel();
    s_.pump.processEvents();
    s_.errors.add(letter_ + QStringLiteral(":"), label_, note, path);
}

void FileRestore::failWith(int error, const QString& path, const QString& suffix) {
    ++counts_.errors;
    AddRestoreErrorRow(s_.files.FileErrorText(error) + suffix, path);
    if (error == kDiskFullError) {
        s_.state.ActionAborted = -1;
        counts_.diskFull = true;
    }
}

void FileRestore::GivePendingUp(PendingSplitFile& pending) {
    if (!pending.JoinPath.isEmpty())
        core::DeleteFile(pending.JoinPath);
    pending = {};
}

bool FileRestore::decide(const QString& target, const ExistingTarget& existing,
                         const QString& backupIcon, std::int64_t backupSize,
                         std::uint64_t backupModified) {
    bool stop = false;
    const bool restore = DecideRestore(
        {settings_.mode, settings_.skipOpen, settings_.skipSystem}, existing, backupModified,
        [&] {
            s_.progress.setCaption(QString());
            s_.state.DialogMode = 0;
            const ReplaceAnswer answer =
                s_.replacePrompt.ask({target,
                                      {target, existing.size, existing.modified},
                                      {backupIcon, backupSize, backupModified}});
            s_.pump.processEvents();
            return answer;
        },
        stop);
    if (stop)
        s_.state.StopRequested = true;
    return restore;
}

bool FileRestore::makeParentFolder(const QString& target) {
    // The folder's own row may lie on a disc this restore does not need.
    if (settings_.onlyFiles)
        return true;
    const QString folder = ParentFolderOf(target);
    if (core::IsExistingDirectory(folder) || s_.files.CreateFolderPath(folder) >= 0)
        return true;
    failWith(s_.files.LastFileError(), folder);
    return false;
}

void FileRestore::RestorePendingPieces() {
    PendingSplitFile& pending = s_.run.pending;
    for (int p = pending.NextPiece; pending.pending() && p <= pending.LastPiece; ++p) {
        if (!handlePiece(p))
            break;
        s_.pump.processEvents();
        if (stopOrAbort())
            break;
        s_.progress.BytesFinished = s_.progress.BytesStarted;
        s_.progress.doRestoreProgress(0);
    }
    if (pending.NextPiece > pending.LastPiece)
        GivePendingUp(pending);
}

bool FileRestore::handlePiece(int p) {
    PendingSplitFile& pending = s_.run.pending;
    const QString piece = DiscFilePath(letter_, PiecePathOnDisc(pending.DiscPath, p));
    if (!core::FileExists(piece)) {
        if (disc_ < pending.LastDisc) {
            pending.NextPiece = p; // on a later disc
            return false;
        }
        if (pending.Restoring) {
            ++counts_.errors;
            AddRestoreErrorRow(kFileRestoreFailed, pending.TargetPath);
            GivePendingUp(pending);
            return false;
        }
        ++counts_.skipped;
        pending.NextPiece = p + 1;
        return true;
    }
    s_.progress.BytesStarted += core::FileSize64(piece);
    if (!pending.Restoring) {
        ++counts_.skipped;
        pending.NextPiece = p + 1;
        return true;
    }
    s_.progress.setCaption(kRestoringCaption + pending.TargetPath);
    const int result = s_.files.AppendFileWithProgress(
        piece, pending.JoinPath, [this](auto blocks) { return onCopyProgress(blocks); });
    if (result != 0) {
        if (s_.state.StopRequested) {
            // The append was rolled back: a resumed restore joins this piece again.
            AddRestoreErrorRow(kStopByUser, pending.TargetPath);
            pending.NextPiece = p;
        } else {
            failWith(s_.files.LastFileError(), pending.TargetPath);
            GivePendingUp(pending);
        }
        return false;
    }
    pending.NextPiece = p + 1;
    if (p == pending.LastPiece)
        finishJoin();
    return true;
}

void FileRestore::finishJoin() {
    PendingSplitFile& pending = s_.run.pending;
    // Pieces of another backup with the same disc labels must not pass as this file.
    if (core::FileSize64(pending.JoinPath) != pending.Size) {
        ++counts_.errors;
        AddRestoreErrorRow(kFileRestoreFailed, pending.TargetPath);
        GivePendingUp(pending);
        return;
    }
    if (s_.files.FinishJoinFile(pending.JoinPath, pending.TargetPath,
                                stampSeconds(pending.Modified)) != 0) {
        failWith(s_.files.LastFileError(), pending.TargetPath);
        GivePendingUp(pending);
        return;
    }
    ++counts_.restored;
    pending = {};
}

void FileRestore::RestoreDiscRows() {
    const RestoreTree& tree = s_.tree;
    for (int r = 1; r <= tree.rowCount(); ++r) {
        const RestoreTreeRow& row = tree.row(r);
        if (row.disc != disc_ || !IsRowTicked(row, settings_.onlyFiles))
            continue;
        s_.progress.BytesStarted = s_.progress.BytesFinished;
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
}

void FileRestore::restoreFolder(int r) {
    if (settings_.onlyFiles)
        return;
    const QString folder =
        RestoreTargetPath(settings_.targetFolder, s_.tree.GetRestoreRowPath(r), false);
    if (core::IsExistingDirectory(folder)) {
        ++counts_.folders;
        return;
    }
    if (s_.files.CreateFolderPath(folder) < 0) {
        failWith(s_.files.LastFileError(), folder);
        return;
    }
    ++counts_.folders;
}

void FileRestore::restoreFile(int r) {
    const RestoreTreeRow& row = s_.tree.row(r);
    const QString target = RestoreTargetPath(settings_.targetFolder, s_.tree.GetRestoreRowPath(r),
                                             settings_.onlyFiles);
    const QString source = DiscFilePath(letter_, row.pathOnDisc);
    int openError = 0;
    const std::optional<SourceFile> file = SourceFile::open(source, openError);
    if (!file) {
        AddRestoreErrorRow(kBackupFileNotFound, source);
        ++counts_.errors;
        return;
    }
    s_.progress.BytesStarted += file->size();
    const bool restore =
        decide(target, LookAtTarget(target), source, file->size(), discFileStamp(*file));
    if (stopOrAbort())
        return;
    if (!restore) {
        ++counts_.skipped;
    } else if (makeParentFolder(target)) {
        s_.progress.setCaption(kRestoringCaption + target);
        if (s_.files.CopyFileWithProgress(
                source, target, [this](auto blocks) { return onCopyProgress(blocks); }) == 0)
            ++counts_.restored;
        else if (s_.state.StopRequested)
            AddRestoreErrorRow(kStopByUser, target);
        else
            failWith(s_.files.LastFileError(), source, QStringLiteral("."));
    }
    s_.progress.BytesFinished = s_.progress.BytesStarted;
    s_.progress.doRestoreProgress(0);
    s_.pump.processEvents();
}

void FileRestore::restoreSplitFile(int r) {
    const RestoreTreeRow& row = s_.tree.row(r);
    const QString target = RestoreTargetPath(settings_.targetFolder, s_.tree.GetRestoreRowPath(r),
                                             settings_.onlyFiles);
    const std::uint64_t stamp = row.modifiedIsStamp ? row.modified : 0;
    const bool restoring = decide(target, LookAtTarget(target), target, row.size, stamp);
    if (stopOrAbort())
        return;
    PendingSplitFile& pending = s_.run.pending;
    GivePendingUp(pending); // a later split file of the same disc replaces a pending one
    pending.TargetPath = target;
    pending.DiscPath = PieceDiscPath(row.pathOnDisc);
    pending.LastPiece = row.pieceCount;
    pending.LastDisc = row.lastDisc;
    pending.Restoring = restoring;
    pending.FirstDisc = disc_;
    pending.Size = row.size;
    pending.Modified = stamp;
    if (restoring) {
        if (!makeParentFolder(target)) {
            pending = {};
            return;
        }
        pending.JoinPath = s_.files.CreateJoinFile(target);
        if (pending.JoinPath.isEmpty()) {
            failWith(s_.files.LastFileError(), target);
            pending = {};
            return;
        }
    }
    pending.NextPiece = 1;
    for (int p = 1; pending.pending() && p <= pending.LastPiece; ++p) {
        if (!handlePiece(p))
            return; // pending on a later disc, stopped or failed
        s_.progress.BytesFinished = s_.progress.BytesStarted;
        s_.progress.doRestoreProgress(0);
        s_.pump.processEvents();
        if (stopOrAbort())
            return;
    }
    if (pending.NextPiece > pending.LastPiece)
        GivePendingUp(pending);
}

} // namespace restore
