#pragma once
// The restore of what one backup disc holds for the selection: first the pieces of a split file
// that goes on from an earlier disc, then the disc's ticked folders, files and split files. It
// decides where each item goes and whether an existing target is replaced, copies files, joins
// split pieces, keeps the disc's counts and byte progress, and writes an error row for each
// failure.
//
// A split file is joined into a file of its own beside its target, which replaces the target
// only when every piece is there and the joined size is the index's; a failure leaves the
// target as it was. The joined file outlives discs, prompts and a stop, and goes when the split
// file is given up.

#include "restore/RestoreOptions.h"

#include <QChar>
#include <QString>

#include <cstdint>

namespace core {
class AppState;
class EventPump;
class MainView;
class RestoreErrorGrid;
} // namespace core

namespace restore {

class FileLibrary;
class ReplacePrompt;
class RestoreProgress;
class RestoreTree;
struct ExistingTarget;
struct PendingSplitFile;
struct RestoreRunState;

// The counts of one disc.
struct DiscCounts {
    int restored = 0;
    int skipped = 0;
    int errors = 0;
    int folders = 0;
    bool diskFull = false;
};

struct FileRestoreServices {
    core::AppState& state;
    core::EventPump& pump;
    core::MainView& view;
    core::RestoreErrorGrid& errors;
    const RestoreTree& tree;
    RestoreRunState& run;
    FileLibrary& files;
    ReplacePrompt& replacePrompt;
    RestoreProgress& progress;
};

// What one call of the per-disc restore reads when it starts.
struct FileRestoreSettings {
    QString targetFolder; // ends with "/"
    bool onlyFiles = false;
    ReplaceMode mode = ReplaceMode::Ask;
    bool skipOpen = false;
    bool skipSystem = false;
};

// The note of a split file whose joined file is not whole.
inline const QString kFileRestoreFailed = QStringLiteral("File restore failed.");

class FileRestore {
public:
    FileRestore(const FileRestoreServices& services, const FileRestoreSettings& settings)
        : s_(services), settings_(settings) {}

    // Backup disc n with its label in drive `letter`: the counts start again.
    void beginDisc(QChar letter, int n, const QString& label);
    const DiscCounts& counts() const { return counts_; }

    // The pieces on this disc of the split file pending from an earlier disc.
    void RestorePendingPieces();
    // The disc's ticked rows in row order.
    void RestoreDiscRows();

    // Nothing pending any more; the joined file of the split file deleted.
    static void GivePendingUp(PendingSplitFile& pending);

private:
    void restoreFolder(int row);
    void restoreFile(int row);
    void restoreSplitFile(int row);
    // One piece of the pending split file: joined, skipped, or missing on this disc. False
    // when it ends the loop over the pieces.
    bool handlePiece(int piece);
    // After the last piece: the size check, then the joined file becomes the target.
    void finishJoin();
    bool makeParentFolder(const QString& target);
    bool decide(const QString& target, const ExistingTarget& existing, const QString& backupIcon,
                std::int64_t backupSize, std::uint64_t backupModified);
    // A failed file-library call: errors + 1, the system's text (and `suffix`) with `path`;
    // a full disk ends the action.
    void failWith(int error, const QString& path, const QString& suffix = {});
    void AddRestoreErrorRow(const QString& note, const QString& path);
    int onCopyProgress(std::int32_t blocks);
    bool stopOrAbort() const;

    FileRestoreServices s_;
    FileRestoreSettings settings_;
    QChar letter_;
    int disc_ = 0;
    QString label_;
    DiscCounts counts_;
};

} // namespace restore
