#pragma once
// Makes the names of one disc folder unique as the readers of a disc compare them: letter case
// ignored and trailing dots dropped, as desktop readers do with Joliet names. The later of two
// equal names gets a suffix ("report~2.txt"), keeps its former name as Origin Name, and the
// rows inside a renamed folder follow.
//
// The engine's dot rule is one of the trailing dots: a file name without a dot gets one
// ("Makefile" is "Makefile." on the disc), so it is equal to a file "makefile." or a folder
// "MAKEFILE" or "MAKEFILE.", and "x.txt" to "x.txt.". The same key keeps free the bare name a
// file takes as the folder of its pieces if it is split.

#include "job/plan/PlanProgress.h"
#include "job/plan/PlanRow.h"

#include <string>
#include <vector>

namespace job {

class NameCollisions {
public:
    // `reservedRootNames`: names that rows placed in front later take in the disc root (the
    // backup index, the installer).
    // Window events are let through every few thousand rows.
    static void resolve(std::vector<PlanRow>& rows,
                        const std::vector<std::string>& reservedRootNames, PlanProgress& progress);

    // `leaf` with the suffix "~n" (before a file's extension), cut to fit the name limit.
    static std::string suffixed(std::string_view leaf, int n, bool isFile);
};

} // namespace job
