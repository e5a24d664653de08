#pragma once
// The file services of the restore: copying and appending a file block by block with a
// progress callback that can stop the call, the file-in-use test, folder creation, the zip
// test and the last error with its text. Sources may be native files or files on a disc
// (core::SourcePlace). Targets are never named by a path: each is a name in a folder the restore
// opened below its target folder without following a link (FolderBeneath), so no path is resolved
// twice and nothing is written through a link.
//
// A failed or stopped call leaves the target as it was: a copy writes a temporary file in the
// target's folder and renames it over the target only when it is whole and on the disk; an
// append cuts the target back to its length before the call, or removes it when the call
// created it. The temporary file's name follows from the target's name, so a restore removes
// what an earlier, killed one left for the same target with one unlink; a caller whose
// folder holds a file of that very name picks another of the same kind (temporaryName).
//
// A split file's joined file is written only through the descriptor the join opened when it
// made the file, and only while its own name still leads to it alone and its folder still
// stands at its place below the target folder: another file put in its place, a link to one,
// the file renamed away or its folder moved is never written or renamed. A copy or join that
// fails removes its temporary file's name through the folder it holds, wherever that folder
// stands now, while that name still leads to the file written; nothing else is removed.
//
// A copied or joined file takes its target's name only when it is on the disk, while its folder
// still stands at its place and its temporary name still leads to it alone, and as the caller's
// rule allows: over what stands there, only while nothing does (a file put there meanwhile is
// never replaced unasked), or not at all. Otherwise the call fails and nothing is renamed; it
// fails too when, after the rename, the target's name does not lead to the file written.
//
// Which file a name leads to is compared with the file written as it stood after its last
// write (held open until it took its name, so that no other file takes its number), by the
// target volume's rule (base::VolumeRules): device and inode where the volume keeps them; on
// exFAT, FAT, FUSE and network volumes, which renumber their files, size and modification time,
// and a folder stands at its place there when the path below the target folder leads to a
// folder in which the file written stands. The volume's rule is the caller's where it knows it
// (TargetFile::volume, told once per folder opened); else a call asks the volume once.

#include "base/FileStamp.h"
#include "base/UniqueFd.h"
#include "base/VolumeRules.h"
#include "core/discs/SourcePlace.h"
#include "restore/FileCalls.h"
#include "restore/FolderBeneath.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace restore {

class SourceFile;

// Copies and appends go in blocks of this many bytes; the progress callback counts them.
inline constexpr std::int64_t kCopyBlockSize = 262'144;

// lastFileError: the disk (or the user's quota) is full. No other failure gives this number.
inline constexpr int kDiskFullError = 39;
// lastFileError: the file holds another number of bytes than the backup index gives for it.
inline constexpr int kWrongSizeError = 1;
// lastFileError: the file written no longer stands where it goes: its folder is not at its
// place below the target folder any more (moved away, another folder or a link put there), it
// was renamed away, or its temporary name (before the rename) or its target's name (after it)
// leads to another file or a link, or not to it alone.
inline constexpr int kPlaceChangedError = 2;
// lastFileError: a file stood at the target's name at the rename and the caller's rule kept it:
// nothing was replaced.
inline constexpr int kTargetKeptError = 3;

// Called after every block written with the count of blocks this call has written so far (a
// short last block counts as one). Answers 0 to go on, -1 to stop; a stopped call fails.
using CopyProgress = std::function<int(std::int32_t blocks)>;

// Where a target's folder stands: the path below the restore's target folder (open as `root`)
// at which it was opened. A file written in it takes its name only while that path still leads
// to that very folder.
struct FolderPlace {
    int root = -1; // -1: the folder is the caller's own and is not looked for again
    QString path;  // "a/b"; "": the root itself
};

// A file of the restore's target: the folder that holds it, open, and its name there.
struct TargetFile {
    int folder = -1;
    QByteArray name;
    // The name of the temporary file it is written through; empty: temporaryName(name).
    QByteArray temporary = {};
    FolderPlace place = {};
    // The rules of the folder's volume, where the caller knows them (once per folder opened);
    // else a call that needs them asks the volume once.
    std::optional<base::VolumeRules> volume = std::nullopt;
};

// How a file written takes its target's name, as the caller rules at the rename.
enum class NameTaking {
    Replace, // over whatever stands there
    IfFree,  // only while nothing stands there; a file there at the rename: the rule is asked again
    Keep,    // what stands there stays, and the call fails with kTargetKeptError
};

// The caller's ruling at the rename, and whether it waited for anything before it ruled (asked
// the user): what stands at the names is then looked at again before the rename.
struct NameRuling {
    NameTaking how = NameTaking::Replace;
    bool waited = false;

    NameRuling(NameTaking taking, bool waitedFirst = false) : how(taking), waited(waitedFirst) {}
};

// Asked when the file written is whole and on the disk, just before it is renamed, and again
// when a file took the name after the answer IfFree. Empty: Replace.
using NameRule = std::function<NameRuling()>;

// A split file's joined file from its first piece to its last: the temporary file of `target`
// (its name in target.temporary), made new by the join and held open across discs and
// prompts. Its descriptor tells whether its name still leads to it.
struct JoinFile {
    TargetFile target;
    base::UniqueFd file;

    bool valid() const { return file.valid(); }
};

// Who flushes the folder's entry after a copy renamed its file into place.
enum class FolderFlush {
    Now,      // the copy itself
    ByCaller, // the caller, with syncFolder, before it reports the file as restored
};

class FileLibrary {
public:
    // discs: what sources on a disc are read through.
    explicit FileLibrary(core::DiscAccess& discs, WriteCall write = {});
    FileLibrary(core::DiscAccess& discs, FileCalls calls);

    // A temporary name for a file named `name`: ".restore-", 64 bits of a hash of the name (and
    // of `variant` beyond 0) in hexadecimal and ".part".
    static QByteArray temporaryName(const QByteArray& name, int variant = 0);
    // True when `name` begins as every temporary name does.
    static bool looksTemporary(QByteArrayView name);
    // The temporary file through which `target` is written, in the target's folder: its
    // `temporary` when it has one, else temporaryName of its name.
    static TargetFile temporaryFileOf(const TargetFile& target);
    // Removes what a copy or join of `target` left behind, if anything.
    static void deleteTemporaryFile(const TargetFile& target);

    // 0 when the whole source now stands at `target` (an existing target or a link there
    // replaced as `nameRule` allows, the source's modified time kept, its data and the
    // folder's entry flushed to the disk); else the call failed and the target is unchanged.
    // `size`: the bytes the backup index gives for the file; a source of another size fails
    // with kWrongSizeError. A rule that keeps what stands at the name fails the call with
    // kTargetKeptError; a copied file no longer where it goes at the rename (its folder moved,
    // another file or a link at its name), with kPlaceChangedError. The copied file is removed
    // then, wherever its folder stands, unless its name leads elsewhere.
    // With FolderFlush::ByCaller the file's data are on the disk before it takes the target's
    // name, but the folder's entry only after syncFolder: many files of one folder then cost
    // one flush of the folder.
    int copyFileWithProgress(const core::SourcePlace& source, const TargetFile& target,
                             std::int64_t size, const CopyProgress& progress,
                             FolderFlush folderFlush = FolderFlush::Now,
                             const NameRule& nameRule = {});

    // Flushes the entries of `folder` (files renamed into it) to the disk: 0, or the call
    // failed (the error kept).
    int syncFolder(int folder);

    // 0 when the source's bytes were added at the end of `target` (created when missing);
    // else the call failed and the target is as it was before. A link there is not followed.
    int appendFileWithProgress(const core::SourcePlace& source, const TargetFile& target,
                               const CopyProgress& progress);

    // A split file is joined into `target`'s temporary file (temporaryFileOf), made new and
    // empty here (a file left there before removed) and held open in `joined`: 0, or the call
    // failed and `joined` holds nothing.
    int createJoinFile(const TargetFile& target, JoinFile& joined);

    // The source's bytes added at the end of the joined file, through its descriptor: 0, or
    // the call failed and the joined file is as long as before. When its name no longer leads
    // to it alone, or its folder no longer stands at its place, nothing is written and the
    // call fails with kPlaceChangedError.
    int appendToJoinFile(const core::SourcePlace& source, const JoinFile& joined,
                         const CopyProgress& progress);

    // The joined file becomes its target (an existing target replaced as `nameRule` allows),
    // with `modified` (seconds since the epoch) as its modified time, flushed as a copy is: 0,
    // and `joined` holds nothing more; or the call failed and the target is unchanged (the
    // joined file stays for the caller to delete). A joined file of another size than `size`
    // fails with kWrongSizeError; a rule that keeps what stands at the name, with
    // kTargetKeptError; a joined file no longer where it goes (as for appendToJoinFile, checked
    // again after its flush and at the target's name after the rename), with
    // kPlaceChangedError, and whatever stands at those names is left as it is.
    int finishJoinFile(JoinFile& joined, std::int64_t size, std::int64_t modified,
                       const NameRule& nameRule = {});

    // Removes the joined file's name while it still leads to the file the join made (never
    // another file put there), through the folder it was made in, wherever that folder stands
    // now, and closes the file; `joined` holds nothing more.
    static void deleteJoinFile(JoinFile& joined);

    // -1 when the file is not in use (or missing, or a link); 0 while another open descriptor
    // on it can be seen. Where the system cannot tell, the file is not in use.
    static int testFileInUse(const TargetFile& target);

    // The restore's target folder at `path` (a link the user chose as the target is followed,
    // once): its descriptor, or an invalid one (the error kept).
    base::UniqueFd openTargetFolder(const QString& path);
    // The folder `relative` ("a/b", "" for the target folder itself) below the target folder
    // open as `target`, reached without following a link: invalid (the error kept; ELOOP when a
    // link stands where a folder goes) when it cannot be reached or is missing. `onTargetMount`,
    // when given, tells whether the open showed the folder on the target folder's mount (its
    // volume is then the target's).
    base::UniqueFd openFolder(int target, QStringView relative, bool* onTargetMount = nullptr);
    // The same, with every missing folder on the way made; `existing`, when given, receives how
    // many folders of the path stood there already (all of them when none was made).
    base::UniqueFd createFolderPath(int target, QStringView relative, int* existing = nullptr,
                                    bool* onTargetMount = nullptr);

    // True when the file begins like a zip archive; a disc's file read through `discs`.
    static bool isZipArchive(const core::SourcePlace& file, core::DiscAccess& discs);
    // The same of a file opened already.
    static bool isZipArchive(const SourceFile& file);

    // What sources on a disc are read through.
    core::DiscAccess& discs() const { return discs_; }
    // The calls through which targets are reached, every one filled.
    const FileCalls& calls() const { return calls_; }

    // The rules of the volume that holds the open folder or file `fd`.
    base::VolumeRules volumeOf(int fd) const;
    // The volume of the target's folder: as the caller gave it, else asked.
    base::VolumeRules volumeOfTarget(const TargetFile& target) const;
    // The status of `name` in `folder` itself (a link is not followed): true, or false when
    // nothing can be seen there.
    bool statusAt(int folder, const QByteArray& name, struct stat& status) const;
    // The status of the open file or folder `fd`: true, or false when it cannot be read.
    bool statusOf(int fd, struct stat& status) const;
    // The entries of the open folder `folder` as it lists them; nothing when it cannot be read.
    std::optional<std::vector<ListedEntry>> listFolder(int folder) const;
    // The file the last copy or join that succeeded put at its target's name, as it stood after
    // its last write (its status-change time is from before the rename).
    const base::FileStamp& committedFile() const { return committed_; }

    // The error of the last failed call: kDiskFullError for a full disk, kWrongSizeError,
    // kPlaceChangedError, kTargetKeptError, else the negated errno (a stop gives -ECANCELED, a
    // link in a folder's place -ELOOP); 0 before any failure.
    int lastFileError() const { return lastError_; }

    // The system's message text for an error number of lastFileError ("" for the library's own
    // numbers: kWrongSizeError, kPlaceChangedError, kTargetKeptError).
    QString fileErrorText(int error) const;

private:
    int fail(int sysErrno);
    // Fails with one of the library's own numbers (kWrongSizeError, kPlaceChangedError,
    // kTargetKeptError).
    int failWith(int error);
    // Writes the source into `fd` block by block: 0, or the errno (ECANCELED: stopped); the
    // bytes written in `written`.
    int copyBlocks(const SourceFile& from, int fd, const CopyProgress& progress,
                   std::int64_t& written);
    bool writeAll(int fd, const char* data, std::size_t size, int& sysErrno);
    // 0 when the joined file is still in its place, its status in `st`; else the call failed.
    int lookAtJoinFile(const JoinFile& joined, struct stat& st);
    // True while `name` in the target's folder leads to the file `written` (alone: it has no
    // other name) and that folder stands at its place below the target folder, all by the rule
    // of `volume`. `heldFolder` keeps what the folder open as target.folder is, once looked at.
    bool standsWritten(const TargetFile& target, const QByteArray& name,
                       const base::FileStamp& written, bool alone, const base::VolumeRules& volume,
                       std::optional<base::FileStamp>& heldFolder) const;
    // Writes the source at the end of `fd`, which was `lengthBefore` bytes long; a failed call
    // cuts it back to that length. 0, or the errno.
    int appendBlocks(const SourceFile& from, int fd, off_t lengthBefore,
                     const CopyProgress& progress);
    // The temporary file open as `written`, whole, takes the target's name as `nameRule`
    // allows: its data reach the disk before the rename and the folder's entry after it, so a
    // power cut leaves the old file or the new one. 0, or the call failed (the error kept).
    // `written` is closed and another descriptor of the file left in it, held until the file
    // took its name; every name is compared with the file as it stood after its last write.
    int commitTemporary(base::UniqueFd& written, const TargetFile& target, FolderFlush folderFlush,
                        const NameRule& nameRule);
    // Renames the target's temporary name to its name, over what stands there or only while
    // nothing does: 0, or -1 with the errno (EEXIST: the name is taken).
    int takeName(const TargetFile& target, NameTaking how, const base::FileStamp& written,
                 const base::VolumeRules& volume);
    // Removes the temporary name of a copy or join that failed while it leads to the file open
    // as `written`, in the folder held, wherever that folder stands now.
    void discardTemporary(const TargetFile& target, int written) const;
    // One block of a native source copied in the kernel into `fd` from `offset` on: the
    // bytes copied (fewer only at the file's end), or -1 with the errno in `error`; `inKernel`
    // turns false when the file systems cannot, and the rest of the block is left to read/write.
    std::int64_t copyBlockInKernel(int source, std::int64_t offset, int fd, bool& inKernel,
                                   int& error);
    base::UniqueFd reachFolder(int target, QStringView relative, bool create, int* existing,
                               bool* onTargetMount);

    core::DiscAccess& discs_;
    FileCalls calls_;
    int lastError_ = 0;
    int lastErrno_ = 0;
    base::FileStamp committed_;
};

} // namespace restore
