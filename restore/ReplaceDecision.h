#pragma once
// Whether an existing target is replaced by the file from the backup disc: the replace mode,
// the two skip options, the dates and, in the asking mode, the user's answer. The decision is
// taken before a file is written and holds at the rename that ends its restore (seconds later
// for a copy, after disc changes for a split file): another file found at the name then is
// decided about again.

#include "base/FileStamp.h"
#include "base/VolumeRules.h"
#include "restore/FileLibrary.h"
#include "restore/ReplacePrompt.h"
#include "restore/RestoreOptions.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace restore {

// What the decision looks at of the target.
struct ExistingTarget {
    bool exists = false;
    bool inUse = false;         // testFileInUse answered other than -1
    bool system = false;        // isSystemFile
    std::uint64_t modified = 0; // yyyymmddhhmmss, local time
    std::int64_t size = 0;
    // Which file it is and whether it changed, so that a later look tells whether the same file
    // stands there unchanged, by the rule of its volume.
    base::FileStamp stamp;
    base::VolumeRules volume;
};

// True when two looks at a target saw the same: no file, or the same file unchanged (its size,
// modification and status-change time, and its device and inode where its volume keeps them).
bool isSameTarget(const ExistingTarget& earlier, const ExistingTarget& later);

// What a decision to restore a file saw of its target, for the rename that ends the restore.
struct DecidedTarget {
    bool anyTarget = false; // decided under "Replace ALL": whatever stands there is replaced
    ExistingTarget seen;
};

struct ReplaceRules {
    ReplaceMode& mode; // "&Replace All" turns it to ReplaceAll for the rest of the call
    bool skipOpen = false;
    bool skipSystem = false;

    // True when the decision looks at the target at all.
    bool looksAtTarget() const { return mode != ReplaceMode::ReplaceAll; }
    // True when the decision looks at whether an existing target is in use.
    bool needsInUseTest() const {
        return skipOpen && mode != ReplaceMode::ReplaceAll && mode != ReplaceMode::SkipExisting;
    }
};

// The target file as the decision under `rules` sees it through `files`: a link there,
// dangling or not, is an existing target of its own (never followed). A target whose folder
// is missing (no folder) does not exist. Under "Replace All" the decision looks at nothing, and
// nothing is read: a replacing restore pays no look per file. Whether it is in use is tested
// only when the rules need it (else inUse stays false): the test takes a lease on the file,
// which only the skip-open rule needs.
ExistingTarget lookAtTarget(const TargetFile& file, const ReplaceRules& rules,
                            const FileLibrary& files);
// The same from a look at the name that found `seen` there (nothing there when null), on a
// volume of `volume`'s rules.
ExistingTarget existingTarget(const TargetFile& file, const ReplaceRules& rules,
                              const struct stat* seen, const base::VolumeRules& volume);

// True: restore; false: skip. `ask` shows the replace prompt (mode Ask only); its "Stop
// Action" sets `stop` and skips.
bool decideRestore(const ReplaceRules& rules, const ExistingTarget& target,
                   std::uint64_t backupModified, const std::function<ReplaceAnswer()>& ask,
                   bool& stop);

} // namespace restore
