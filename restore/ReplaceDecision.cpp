#include "restore/ReplaceDecision.h"

#include "core/CompactTimestamp.h"
#include "core/FileHelpers.h"
#include "restore/FileLibrary.h"

#include <QFileInfo>

namespace restore {

ExistingTarget LookAtTarget(const QString& path) {
    ExistingTarget target;
    const QFileInfo info(path);
    target.exists = core::FileExists(path);
    if (!target.exists)
        return target;
    target.inUse = FileLibrary::TestFileInUse(path) != -1;
    target.system = core::IsSystemFile(path);
    target.modified = core::ToCompactTimestamp(info.lastModified()).toULongLong();
    target.size = core::FileSize64(path);
    return target;
}

bool DecideRestore(const ReplaceRules& rules, const ExistingTarget& target,
                   std::uint64_t backupModified, const std::function<ReplaceAnswer()>& ask,
                   bool& stop) {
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
        rules.mode = ReplaceMode::ReplaceAll;
        return true;
    case ReplaceAnswer::Skip:
        break;
    }
    return false;
}

} // namespace restore
