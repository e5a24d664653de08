#pragma once
// What one restore keeps from its preparation to its end and across its stops and resumes: the
// backup discs it needs, how many of them are done, the split file being joined and whether
// the selection was collected.

#include "restore/PendingSplitFile.h"
#include "restore/WrittenNames.h"

#include <cstdint>
#include <vector>

namespace restore {

struct RestoreRunState {
    // restoreDisc: the needed discs, ascending, each once; discsDone: how many are done.
    std::vector<int> restoreDisc;
    int discsDone = 0;
    PendingSplitFile pending;
    // What the run wrote below its target, from its first disc on.
    WrittenNames written;
    // The selection was collected and the piece rows are in the tree.
    bool actionPrepared = false;

    int discCount() const { return static_cast<int>(restoreDisc.size()); }
    bool allDone() const { return discsDone >= discCount(); }
    // The next needed disc; 0 when all are done.
    int nextDisc() const {
        return allDone() ? 0 : restoreDisc[static_cast<std::size_t>(discsDone)];
    }
};

} // namespace restore
