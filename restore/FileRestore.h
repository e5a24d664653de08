#pragma once
// The restore of what one backup disc holds for the selection: first the pieces of a split file
// that goes on from an earlier disc, then the disc's ticked folders, files and split files. It
// decides where each item goes and whether an existing target is replaced, copies files, joins
// split pieces, keeps the disc's counts and byte progress, and writes an error row for each
// failure.
//
// Everything is written below the target folder opened when the restore started, through
// folders reached from it without following a link: a link standing where a folder goes gives
// an error row for what lies below it and is left as it is. A whole file of another size than
// the index's is not restored.
//
// A copied file's data are on the disk before it takes its target's name; the folder's entries
// are flushed once for the files restored into it one after another, and always before the
// disc's rows end, so that the disc's counts report only what is on the disk.
//
// A split file is joined into a temporary file of its own beside its target, which replaces
// the target only when every piece is there and the joined size is the index's; a failure
// leaves the target as it was. The joined file outlives discs and prompts, held open, and goes
// when the split file is given up or the run ends; when its name no longer leads to it alone
// (renamed away, another file or a link to one put there) or its folder no longer stands at
// its place below the target folder (moved away, another folder or a link put there), the
// split file fails and nothing more is written, renamed or removed.
//
// The replace decision holds at the rename that ends a file's restore: a file found at the
// target's name then that the decision did not see (put there during the copy or while the
// user changed discs) is decided about again, asked about in the asking mode and kept in the
// skipping one, and the restored file never replaces a file nobody agreed to replace.
//
// A temporary file's name follows from its target's, unless the index names a file of that
// very name in the same folder: such a file is the user's, never removed as what a killed
// restore left, and the temporary file takes another name.
//
// No file replaces another file or folder this run wrote: where the target's file system takes
// two names of the index for one (whatever it folds: letter case by its own table, FAT's short
// names, trailing dots), the file that comes second is not restored, nobody is asked about it,
// and its error row names the one that holds the name (RestoreRunState::written, which learns
// from the volume which names are one).
//
// Each folder a file goes into is opened once for it, and the rules of its volume are known from
// that open; each name is looked at once before the decision (but under "Replace ALL", where the
// look at the rename does) and once at the rename.

#include "restore/FileLibrary.h"
#include "restore/ReplaceDecision.h"
#include "restore/RestoreOptions.h"
#include "restore/WrittenItems.h"
#include "restore/WrittenNames.h"

#include "base/UniqueFd.h"
#include "core/discs/SourcePlace.h"

#include <QByteArray>
#include <QChar>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

namespace core {
class ActionRun;
class EventPump;
class MainView;
class RestoreErrorGrid;
struct ShellState;
} // namespace core

namespace restore {

class ReplacePrompt;
class RestoreProgress;
class RestoreTree;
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
    core::ShellState& shell; // the restore error list shown at the first error row
    core::EventPump& pump;
    core::MainView& view;
    core::RestoreErrorGrid& errors;
    const RestoreTree& tree;
    RestoreRunState& run;
    core::ActionRun& actionRun; // the restore's, current while it runs
    FileLibrary& files;
    ReplacePrompt& replacePrompt;
    RestoreProgress& progress;
};

// What one call of the per-disc restore reads when it starts.
struct FileRestoreSettings {
    QString targetFolder;      // ends with "/"; the text of the paths in captions and rows
    int targetDescriptor = -1; // the target folder, opened when the restore started
    bool onlyFiles = false;
    ReplaceMode mode = ReplaceMode::Ask;
    bool skipOpen = false;
    bool skipSystem = false;
};

// The note of a file whose bytes are not as many as the index gives (a split file whose
// joined file is not whole, a whole file of another size on the disc), or whose written file
// no longer stands where it goes when it is to take its name (its folder moved, another file
// or a link put at its temporary name).
inline const QString kFileRestoreFailed = QStringLiteral("File restore failed.");
// The note of an item below a link that stands where a folder goes.
inline const QString kPathIsALink = QStringLiteral("The path is a link.");
// The note of a restored file that did not replace the file found at its target at the rename,
// by the replace mode and without a question.
inline const QString kSkippedAtRename =
    QStringLiteral("Skipped: the file appeared or changed during the restore.");
// The notes of a file whose name the target's file system holds for another file or a folder
// this restore wrote, followed by that one's path.
inline const QString kNameHeldForFile = QStringLiteral(
    "Not restored: the target's file system holds this name for another file of the restore: ");
inline const QString kNameHeldForFolder = QStringLiteral(
    "Not restored: the target's file system holds this name for a folder of the restore: ");

class FileRestore {
public:
    FileRestore(const FileRestoreServices& services, const FileRestoreSettings& settings);

    // Backup disc n with its label in drive `letter`: the counts start again.
    void beginDisc(QChar letter, int n, const QString& label);
    const DiscCounts& counts() const { return counts_; }

    // The pieces on this disc of the split file pending from an earlier disc.
    void restorePendingPieces();
    // The disc's ticked rows in row order.
    void restoreDiscRows();

    // Nothing pending any more; the joined file of the split file deleted.
    static void givePendingUp(PendingSplitFile& pending);

private:
    // A file's target as its replace decision saw it and the backup's side of the question,
    // for the rename that ends the file's restore.
    struct RenameAt {
        ReachedFolder folder;
        QByteArray name;
        QString path;
        DecidedTarget decided;
        core::SourcePlace backupIcon;
        std::int64_t backupSize = 0;
        std::uint64_t backupModified = 0;
        int row = 0;              // the file's row
        bool keptUnasked = false; // a file found there was kept without the user's answer
        // Found there: a file or folder this run wrote under another name of the index.
        std::optional<WrittenItems::Owner> heldBy = std::nullopt;
        // What the look at the rename found there.
        NameLook atName = {};
    };

    // A place's folder, open, and the rules of its volume.
    struct PlaceFolder {
        base::UniqueFd fd;
        base::VolumeRules volume;

        explicit operator bool() const { return fd.valid(); }
    };

    // Where a row's item goes below the target folder.
    struct Place {
        QString path;         // its native path, for captions and rows
        QString folder;       // its folder below the target folder ("a/b"; "": the target folder)
        QByteArray name;      // its name in that folder
        QByteArray temporary; // the name of the temporary file it is written through
    };

    // The path below the target folder ("a/b/name") of a place's path.
    QStringView relativePathOf(const QString& path) const;

    // The place without its temporary name.
    Place placeOf(int row) const;
    // The place of a file, with the temporary name it is written through.
    Place placeWithTemporaryOf(int row);
    // A place's folder and name as one key.
    static QByteArray placeKey(const QString& folder, const QByteArray& name);
    // The places of the index's rows whose names begin as the temporary names do, made once.
    const QSet<QByteArray>& indexedTemporaryNames();
    // The file of a place in its folder, open as `folder`, which stands at the place's folder
    // below the target folder.
    TargetFile targetOf(const PlaceFolder& folder, const Place& place) const;
    // The folder of a place as the run reached it, for a look at its names.
    static ReachedFolder reachedOf(const PlaceFolder& folder, const Place& place);
    // The rules of the volume of `folder`, just opened: the target's when the open showed it on
    // the target's mount, else asked.
    base::VolumeRules volumeOfFolder(int folder, bool onTargetMount);
    // The folder of a file's place when it exists, rid of what a killed restore left there for
    // the file; invalid when it is missing or cannot be reached, with the error in `error`.
    PlaceFolder openFolderOf(const Place& place, int& error);
    // The folder of `row`'s file's place, made when missing (and kept as written); invalid
    // after an error row.
    PlaceFolder makeFolderOf(const Place& place, int row);
    // A folder opened for the first time in this run loses what a killed restore left there to
    // learn how the volume folds names.
    void removeFoldingProbeIn(int folder, const QString& relative);
    // The folder of a file's place cannot be reached: an error row, which names the file when
    // a link stands where a folder goes, else the folder.
    void failFolderOf(const Place& place, int error);
    void restoreFolder(int row);
    void restoreFile(int row);
    void restoreSplitFile(int row);
    // One piece of the pending split file: joined, skipped, or missing on this disc. False
    // when it ends the loop over the pieces.
    bool handlePiece(int piece);
    // After the last piece: the size check, then the joined file becomes the target.
    void finishJoin();
    // What stands at `name` in `folder` (a place's folder, reached at `relative` below the
    // target folder): looked at once, for the file of the run it may be and for the decision.
    NameLook lookAtName(const ReachedFolder& folder, const QByteArray& name);
    // The existing target as the replace decision needs to see it, from a look at its name.
    ExistingTarget existingOf(int folder, const QByteArray& name, const NameLook& look,
                              const base::VolumeRules& volume) const;
    // The file or folder this run wrote for another row than `row` that a look found.
    static std::optional<WrittenItems::Owner> heldByAnother(const NameLook& look, int row);
    // The file of `row` took its place's name in `folder` and is kept as written; `before` is
    // the look at its rename.
    void keepWrittenFile(const ReachedFolder& folder, const QByteArray& name, int row,
                         const NameLook& before);
    // The folders of the path `relative` below the target folder were made for `row` (the
    // first `existing` of them stood there before) and are kept as written; `deepest` is the
    // last of them, open.
    void keepWrittenFolders(int row, const QString& relative, int existing,
                            const PlaceFolder& deepest);
    // The path of what `owner` wrote.
    QString pathOf(const WrittenItems::Owner& owner) const;
    // A file not restored because its name leads to what `owner` wrote: errors + 1, the row.
    void failHeld(const QString& target, const WrittenItems::Owner& owner);
    // How a restored file takes its target's name: as decided while what stands there is what
    // the decision saw, else as decided again now.
    NameRuling atRename(RenameAt& at);
    // The restored file did not take its name: skipped, with a row when nobody was asked, or
    // nothing when the user stopped the action at the question.
    void keptAtRename(const RenameAt& at);
    // A file was renamed into `folder` (at `relative` below the target folder) without the
    // folder's flush: the flush of the folder before it follows now, this one's later.
    void keepFolderUnsynced(base::UniqueFd folder, const QString& relative);
    // Flushes the folder kept unsynced; a failure is an error row for the folder.
    void syncUnsyncedFolder();
    // backupIcon: the file whose icon the prompt shows on the backup's side. `asked`, when
    // given, tells whether the prompt was shown.
    bool decide(const QString& target, const ExistingTarget& existing,
                const core::SourcePlace& backupIcon, std::int64_t backupSize,
                std::uint64_t backupModified, bool* asked = nullptr);
    // A failed file-library call: errors + 1, the system's text (and `suffix`) with `path`, or
    // the note for a link where a folder goes; a full disk ends the action.
    void failWith(int error, const QString& path, const QString& suffix = {});
    // A file that is not the index's, or no longer where it goes: errors + 1, "File restore
    // failed." with its target.
    void failWrongSize(const QString& target);
    // A failed append to or finish of the joined file: as failWrongSize when the joined file is
    // not the index's or no longer where it goes, else as failWith.
    void failJoin(const QString& target);
    void addRestoreErrorRow(const QString& note, const QString& path);
    int onCopyProgress(std::int32_t blocks);
    bool stopOrAbort() const;

    FileRestoreServices s_;
    FileRestoreSettings settings_;
    QChar letter_;
    int disc_ = 0;
    QString label_;
    DiscCounts counts_;
    // The folder whose last restored files await its flush; at most one at a time, flushed
    // when the next file goes elsewhere and before the disc's rows end.
    base::UniqueFd unsyncedFolder_;
    QString unsyncedFolderPath_;
    std::optional<QSet<QByteArray>> indexedTemporaryNames_;
    std::optional<base::VolumeRules> targetVolume_;
    QSet<QString> foldersRidOfProbe_; // below the target folder
};

} // namespace restore
