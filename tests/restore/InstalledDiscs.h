#pragma once
// The discs a test put in place for the file helpers, as the restore under test is given
// them: one disc access for both, so that they see the same disc in a drive.

#include "core/discs/DiscAccess.h"
#include "core/program/ProgramWide.h"

namespace restoretest {

inline core::DiscAccess& installedDiscs() {
    return core::machineDiscs();
}

} // namespace restoretest
