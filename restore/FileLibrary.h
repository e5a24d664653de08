#pragma once
// The file services of the restore: copying and appending a file block by block with a
// progress callback that can stop the call, the file-in-use test, folder creation, the zip
// test and the last error with its text. Sources may be native paths or paths on a disc
// ("X:\..."); targets are native paths.
//
// A failed or stopped call leaves the target as it was: a copy writes a temporary file in the
// target's folder and renames it over the target only when it is whole; an append cuts the
// target back to its length before the call, or removes it when the call created it.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace restore {

class SourceFile;

// Copies and appends go in blocks of this many bytes; the progress callback counts them.
inline constexpr std::int64_t kCopyBlockSize = 262'144;

// LastFileError: the disk (or the user's quota) is full. No other failure gives this number.
inline constexpr int kDiskFullError = 39;

// Called after every block written with the count of blocks this call has written so far (a
// short last block counts as one). Answers 0 to go on, -1 to stop; a stopped call fails.
using CopyProgress = std::function<int(std::int32_t blocks)>;

// The one write call the library makes, replaceable so that tests can fill the disk.
using WriteCall = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

class FileLibrary {
public:
    explicit FileLibrary(WriteCall write = {});

    // 0 when the whole source now stands at `target` (an existing target replaced, the
    // source's modified time kept); else the call failed and the target is unchanged.
    int CopyFileWithProgress(const QString& source, const QString& target,
                             const CopyProgress& progress);

    // 0 when the source's bytes were added at the end of `target` (created when missing);
    // else the call failed and the target is as it was before.
    int AppendFileWithProgress(const QString& source, const QString& target,
                               const CopyProgress& progress);

    // A split file is joined into a new empty file beside `target` (never an existing name or
    // a link planted under it): its path, or "" when it cannot be made (the error kept).
    QString CreateJoinFile(const QString& target);

    // The joined file becomes `target` (an existing target replaced), with `modified` (seconds
    // since the epoch) as its modified time: 0, or the call failed and the target is unchanged
    // (the joined file stays for the caller to delete).
    int FinishJoinFile(const QString& joinFile, const QString& target, std::int64_t modified);

    // -1 when the file is not in use (or missing); 0 while another open descriptor on it can
    // be seen. Where the system cannot tell, the file is not in use.
    static int TestFileInUse(const QString& path);

    // Makes the folder and every missing folder above it: negative when that failed, else 0.
    int CreateFolderPath(const QString& folder);

    // True when the file begins like a zip archive.
    static bool IsZipArchive(const QString& path);

    // The error of the last failed call: kDiskFullError for a full disk, else the negated
    // errno (a stop gives -ECANCELED); 0 before any failure.
    int LastFileError() const { return lastError_; }

    // The system's message text for an error number of LastFileError.
    QString FileErrorText(int error) const;

private:
    int fail(int sysErrno);
    // The source of a copy or append and the target's native path; nothing (the error kept)
    // when either cannot be used.
    std::optional<SourceFile> openForCopy(const QString& source, const QString& target,
                                          QByteArray& targetPath);
    // Writes the source into `fd` block by block: 0, or the errno (ECANCELED: stopped).
    int copyBlocks(const SourceFile& from, int fd, const CopyProgress& progress);
    bool writeAll(int fd, const char* data, std::size_t size, int& sysErrno);

    WriteCall write_;
    int lastError_ = 0;
    int lastErrno_ = 0;
};

} // namespace restore
