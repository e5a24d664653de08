/*
 * Reads what stands at a restore target and decides whether the backup's file replaces it.
 * lookAtTarget takes one status look through the file library and passes it to existingTarget,
 * which fills what decideRestore weighs; isSameTarget compares two such looks for the rename that
 * ends a restore.
 */
#include "restore/ReplaceDecision.h"

#include "core/texts/CompactTimestamp.h"

#include <QDateTime>

#include <sys/stat.h>

namespace restore {

ExistingTarget lookAtTarget(const TargetFile& file, const ReplaceRules& rules,
                            const FileLibrary& files) {
    struct stat st {};
    // The entry itself: a link there, dangling or not, is what would be replaced.
    if (!rules.looksAtTarget() || file.folder < 0 || !files.statusAt(file.folder, file.name, st))
        return {};
    // A volume that comes with the file is used as given; otherwise the folder's volume is asked
    // for.
    return existingTarget(file, rules, &st,
                          file.volume ? *file.volume : files.volumeOf(file.folder));
}

ExistingTarget existingTarget(const TargetFile& file, const ReplaceRules& rules,
                              const struct stat* seen, const base::VolumeRules& volume) {
    ExistingTarget target;
    if (!rules.looksAtTarget() || !seen)
        return target;
    target.exists = true;
    // The in-use test runs only when skip-open can matter, and any answer but -1 counts as in use.
    target.inUse = rules.needsInUseTest() && FileLibrary::testFileInUse(file) != -1;
    target.system = false; // Linux files have no system attribute
    // Only the whole seconds of the modification time go into the stamp.
    target.modified =
        core::toCompactTimestamp(QDateTime::fromSecsSinceEpoch(seen->st_mtim.tv_sec)).toULongLong();
    target.size = static_cast<std::int64_t>(seen->st_size);
    target.stamp = base::FileStamp::of(*seen);
    target.volume = volume;
    return target;
}

bool isSameTarget(const ExistingTarget& earlier, const ExistingTarget& later) {
    if (!earlier.exists || !later.exists)
        return earlier.exists == later.exists;
    // The change time moves with every write, truncation, rename or new link of the file.
    const base::VolumeRules volume{earlier.volume.stableNumbers && later.volume.stableNumbers};
    return volume.sameFile(earlier.stamp, later.stamp) &&
           later.stamp.unchangedSince(earlier.stamp) && earlier.size == later.size &&
           earlier.modified == later.modified;
}

bool decideRestore(const ReplaceRules& rules, const ExistingTarget& target,
                   std::uint64_t backupModified, const std::function<ReplaceAnswer()>& ask,
                   bool& stop) {
    // The skip options are weighed before ReplaceIfOlder, so a target that is in use is skipped
    // even when it is older.
    if (rules.mode == ReplaceMode::ReplaceAll || !target.exists)
        return true;
    if (rules.mode == ReplaceMode::SkipExisting)
        return false;
    if (rules.skipOpen && target.inUse)
        return false;
    if (rules.skipSystem && target.system)
        return false;
    if (rules.mode == ReplaceMode::ReplaceIfOlder)
        return target.modified <= backupModified;
    switch (ask()) {
    case ReplaceAnswer::Replace:
        return true;
    case ReplaceAnswer::Stop:
        stop = true;
        return false;
    case ReplaceAnswer::ReplaceAll:
        // mode is a reference, so the change holds for the later files of the call and makes
        // looksAtTarget false for them.
        rules.mode = ReplaceMode::ReplaceAll;
        return true;
    case ReplaceAnswer::Skip:
        break;
    }
    return false;
}

} // namespace restore
