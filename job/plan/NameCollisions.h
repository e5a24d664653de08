#pragma once
// Makes the names of one disc folder unique when letter case is ignored, as the disc's file
// system compares them: the later of two equal names gets a suffix ("report~2.txt"), keeps
// its former name as Origin Name, and the rows inside a renamed folder follow.
//
// Names are compared as the engine writes them: a file name without a dot gets one ("Makefile"
// is "Makefile." on the disc, like a file "makefile." or a folder "MAKEFILE."). Such a file
// also keeps its bare name free, which it takes as the folder of its pieces if it is split.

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
