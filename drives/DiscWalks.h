#pragma once
// The two walks over the plan rows of the disc a burn writes: before the image is prepared,
// the rows become the engine's layout (folders, whole files, byte ranges of split files);
// after a successful burn, every file and piece is looked for on the written disc with its
// planned size and its source compared with what the plan collected, each gets its row in
// the verify report, and in a differential backup a source that passed loses its archive
// state.
// Both show their progress on the backup page's progress panel.

#include <QChar>
#include <QString>

#include <set>
#include <string>

namespace core {
class ArchiveState;
class DiscAccess;
class EventLog;
class EventPump;
class MainView;
class VerifyReports;
} // namespace core

namespace job {
struct DiscPlan;
}

namespace drives {

class Engine;
class WrittenPlan;

struct DiscWalkServices {
    Engine& engine;
    core::DiscAccess& discs; // the written disc is verified through it
    core::MainView& view;
    core::EventLog& eventLog;
    core::EventPump& pump;
    core::VerifyReports& verifyReports;
    core::ArchiveState* archive; // null while the store cannot be opened
};

// Adds the rows of disc n to the engine's layout, which the caller has emptied (the engine's
// answers are not examined: a refused entry is missing from the disc, which the verification
// reports). A file or piece whose source no longer exists is left out without a message.
// Returns the rows of disc n that are not folders, left-out ones included.
int layoutDiscRows(const DiscWalkServices& services, const job::DiscPlan& plan, int n);

struct DiscToVerify {
    int n = 0;
    QChar letter;  // the recorder's drive letter
    QString label; // the disc's volume label
    // The disc is ejected and loaded again before it is read: the burn imported earlier
    // sessions, or the disc is of the DVD+ family.
    bool resetFirst = false;
    int fileRows = 0; // layoutDiscRows' count
    // The job is a differential backup: sources that passed, and are still as the plan
    // collected them, lose their archive state.
    bool differential = false;
    // Sources the engine logged as unreadable during this disc's burn: it wrote zeros for
    // them, so their rows fail whatever the disc shows.
    std::set<std::string> unreadableSources;
};

// Checks the files and pieces of disc n on the disc in the drive: "Source not found",
// "Backup failed" (missing on the disc, or unreadable during the burn), "Size error" (not
// the planned size), "Source changed" (the source is no longer as the plan collected it, so
// the disc may hold it torn) or "PASS", one verify-report row each; returns how many did not
// pass. A drive not ready after the reload skips the reading; the rows of unreadable sources
// are still reported. A split file loses its archive state once every one of its pieces has
// passed in this plan (`written` keeps the pieces across runs); a source that did not pass
// keeps it.
int verifyDiscRows(const DiscWalkServices& services, const job::DiscPlan& plan,
                   const DiscToVerify& disc, WrittenPlan& written);

} // namespace drives
