#pragma once
// Asking the user for discs: every action that needs discs (the backup's burn batches, the
// erase, the restore, reading the backup index) asks through the load-disc dialog with one
// request. The dialog closes open trays and makes sure a listed drive holds a ready disc; it
// never checks which disc is loaded: the action's per-disc work does that.

#include <QString>

#include <vector>

namespace drives {

// What the discs are for (the dialog's kind).
enum class LoadKind { Burn = 0, Restore = 1, Erase = 2, ReadIndex = 3 };

// Which prompt of an action this is.
enum class PromptVariant {
    FirstDisc = 0,      // the first disc of an action
    NextDisc = 1,       // the next disc, after the last one is unloaded
    NextBackupDisc = 2, // the next backup disc, after the written one is unloaded and marked
};

struct LoadDiscRequest {
    LoadKind kind = LoadKind::Erase;
    PromptVariant variant = PromptVariant::FirstDisc;
    // Only the first prompt of an action: the skip-first-eject options apply to it.
    bool firstOfAction = false;

    // Burn: the discs of the plan, the backup discs written so far (the dialog offers the
    // next one first), the job's disc type name ("DVD 4.7GB") and a hint about a smaller
    // disc type for the last disc ("" for none).
    int discCount = 0;
    int discsWritten = 0;
    QString discTypeName;
    QString discNote;

    // Restore: the numbers of the backup discs the restore needs, in order, and how many of
    // them are done; the prompt names the next ones, as many as there are drives.
    std::vector<int> restoreDiscs;
    int restoreDone = 0;
};

// The user's answer to a prompt: the discs are loaded or the prompt was cancelled. A burn's
// answer names the backup disc to start with; each further ready drive takes the next one
// not written. A cancel is told by the answer alone: the action that asked stops its run.
struct LoadDiscAnswer {
    bool cancelled = false;
    int firstDisc = 0; // a burn's; 0 for the other kinds and for a cancel

    static LoadDiscAnswer cancel() { return {true, 0}; }
    static LoadDiscAnswer loaded(int firstDisc = 0) { return {false, firstDisc}; }
};

class DiscPrompt {
public:
    virtual ~DiscPrompt() = default;

    // Shows the load-disc dialog modally, with modalDialogOpen held meanwhile, and lets
    // events through after it has closed. An erase's answer leaves bSkipBlank, which the
    // dialog also shows.
    virtual LoadDiscAnswer promptLoadDisc(const LoadDiscRequest& request) = 0;
};

} // namespace drives
