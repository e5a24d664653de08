#pragma once
// The search for backup index files: the root of every configured drive, in the order of the
// device settings, listed without its folders for the two index name patterns. Discs are read
// through the disc access the caller gives.

#include "core/discs/DiscPlace.h"
#include "job/plan/FoundIndex.h"

#include <QString>

#include <string_view>
#include <vector>

namespace core {
class ActionRun;
class DiscAccess;
class EventPump;
class RecorderSet;
} // namespace core

namespace restore {

// The names an index file may have on a disc ("*" any run of characters, "?" one).
inline constexpr std::string_view kIndexFilePatterns =
    R"(_VORKAN{*(????-??-??-??-??-?)}.bdx|VORKAN{*(????-??-??-??-??-?)}.bdx)";

// The index files in the roots of the `recorders`' drives, drive by drive in the set's order,
// each root listed through `discs`.
// Events are let through after every entry and every drive; once the run is stopped, the
// search ends with what it found so far. A drive that is not
// ready is passed over.
std::vector<job::FoundIndex> searchBackupIndexFiles(const core::RecorderSet& recorders,
                                                    core::DiscAccess& discs, core::EventPump& pump,
                                                    const core::ActionRun& run);

// The index file a found record names: "VORKAN{" + id + "}.bdx" in the root of its drive's disc
// when `discs` find that file there, else the name with a leading "_"; when neither is there,
// the file under the name the listing reported, if that is there.
core::DiscPlace indexFilePlace(const job::FoundIndex& found, core::DiscAccess& discs);

} // namespace restore
