#pragma once
// Reading the backup index from the configured drives: the restore page's "Load Backup
// Disc..." and "Read Backup Index", the search of the drives' roots, the one index opened
// directly or the chooser for several, the load with its format check, and the restore tree
// built from it with the question to select everything and the target folder asked for.

#include "core/discs/SourcePlace.h"
#include "job/plan/FoundIndex.h"

#include <QString>

#include <functional>
#include <vector>

namespace core {
class ActionRun;
class BusyPointer;
class DiscAccess;
class DriveServices;
class EventLog;
class EventPump;
class MessagePrompt;
class ProgramContext;
struct RecorderSets;
struct UiGate;
} // namespace core

namespace drives {
class DiscPrompt;
}

namespace restore {

class IndexChooserPrompt;
class IndexPage;

struct IndexReadingServices {
    const core::ProgramContext& context;
    core::UiGate& gate;
    const core::RecorderSets& recorders;
    core::MessagePrompt& prompt;
    core::EventPump& pump;
    core::BusyPointer* busy; // may be null
    core::DriveServices& drives;
    core::DiscAccess& discs;                        // the index search's and the index file's
    std::function<void()> openDeviceSettingsDialog; // the device settings dialog of the main window
    drives::DiscPrompt& discPrompt;                 // the load-disc dialog
    IndexChooserPrompt& chooser;
    IndexPage& page;
    core::EventLog& eventLog; // the report of the reading's run
};

class IndexReading {
public:
    explicit IndexReading(const IndexReadingServices& services) : s_(services) {}

    // Each button reads the index as an action of its own, with its run current.
    void loadDiscs();
    void readIndexFromDiscs();
    void loadDiscAndReadIndex(core::ActionRun& run);

    // Finds, loads and shows the index. askForDisc: when no index file is found, the user is
    // asked for the first disc instead of being told.
    void readBackupIndex(core::ActionRun& run, bool askForDisc);

    // Loads one index file into the index text and checks its format, telling the user of a
    // format error; a file that does not exist loads nothing and says nothing.
    void loadIndexText(const core::SourcePlace& index);

    // The index file last given to loadIndexText (the restore skips its first prompt while it
    // exists); an empty native path before any.
    const core::SourcePlace& lastIndex() const { return lastIndex_; }
    // The index files of the search running now; empty between searches.
    const std::vector<job::FoundIndex>& foundIndexList() const { return foundIndexList_; }

private:
    void findAndOpenBackupIndex(core::ActionRun& run, bool askForDisc);
    // The device check of both buttons; false when no drive is configured afterwards.
    bool checkDrives();

    IndexReadingServices s_;
    core::SourcePlace lastIndex_;
    std::vector<job::FoundIndex> foundIndexList_;
};

} // namespace restore
