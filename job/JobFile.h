#pragma once
// The backup job file (".jbf"): the contents grid stored whole as a grid file of kind
// "job", 13 columns. Row 0 carries the metadata: (0,0) the program title as the
// signature, (0,1) to (0,7) the column captions, (0,8) the job name, (0,10) the
// include filter, (0,11) the exclude filter, (0,12) the option string. Every further
// row is one item: (n,0) the kind code, (n,2) the Name on Disc, (n,7) the source path
// and the check state of (n,6); the other cells are shown values, refreshed on load.
//
// A job holds at most 10,000 items, so a job file has at most 10,001 rows. Its size is
// bounded at 64 MB: an item row as written takes about 600 bytes besides its texts, and a
// source path at most 4,096, so a full job of long paths fits. No cell is longer than
// 8,192 characters, twice the longest path.

#include "core/gridfile/GridFile.h"
#include "job/ContentsRow.h"
#include "job/JobOptions.h"

#include <vector>

namespace job {

inline const QString kJobGridKind = QStringLiteral("job");
inline constexpr int kJobGridColumns = 13;

// The grid-file kind of a job file with its bounds.
const core::GridKind& jobFileKind();

enum class JobFileStatus {
    Loaded,
    Missing,      // nothing at the path
    Unreadable,   // there, but not a regular file or it cannot be read
    TooLarge,     // beyond what a job file can hold: bytes, columns or cell length
    TooManyItems, // more items than a job holds
    Invalid,      // not a job file: damaged, another kind of file, or a wrong signature
};

// What a job file holds, as stored (the job name already cleaned).
struct StoredJob {
    QString jobName;
    QString includeFilter;
    QString excludeFilter;
    QString optionString;
    std::vector<ContentsRow> rows; // kind, name, source and box; the rest is refreshed
};

struct JobFileRead {
    JobFileStatus status = JobFileStatus::Missing;
    StoredJob job;
    // Why an unreadable, too large or too full file was refused, a sentence for the open
    // message ("The file is larger than 64.0 MB.").
    QString reason;
};

class JobFile {
public:
    // Writes the job atomically (a new file renamed over the old one, so a failed save
    // leaves the old file); false when it could not be written.
    static bool write(const QString& path, const QString& signature, const JobOptions& options,
                      const std::vector<ContentsRow>& rows);

    // Reads a job file and checks it: the signature must be `signature`, the job name
    // must not be empty once invalid name characters and control characters are
    // removed, and the option string must have at least 90 characters.
    static JobFileRead read(const QString& path, const QString& signature,
                            const QString& invalidNameChars);
};

} // namespace job
