#pragma once
// The restore from the backup discs standing in the configured drives, once after each
// load-disc prompt: for the next needed disc it looks through the drives for the disc labelled
// "Backup #" and its number, checks how many of the disc's ticked files are there, restores
// them (FileRestore), writes the disc's note to the output list, the disc records and the event
// log, unlocks the disc and ejects it when the device settings say so. It goes on while a drive
// holds the next needed disc. A disc's identity is its label alone; each drive's disc is read
// afresh.

#include "drives/DiscPass.h"
#include "restore/FileRestore.h"

#include <QChar>
#include <QString>

namespace core {
class ActionGrids;
class ActionRun;
class Clock;
class CompletionSound;
class DiscRecords;
class EventLog;
class EventPump;
class MainView;
class MessagePrompt;
class ProgramContext;
struct RecorderSets;
struct ShellState;
} // namespace core

namespace drives {
class Engine;
}

namespace restore {

struct LoadedDiscsServices {
    const core::ProgramContext& context;
    core::ShellState& shell;
    const core::RecorderSets& recorders;
    drives::Engine& engine;
    core::MainView& view;
    core::EventLog& eventLog;
    core::EventPump& pump;
    core::MessagePrompt& prompt;
    core::ActionGrids& grids;
    core::DiscRecords& discRecords;
    core::CompletionSound& sound;
    const core::Clock& clock;
    const RestoreTree& tree;
    RestoreRunState& run;
    core::ActionRun& actionRun; // the restore's, current while it runs
    FileLibrary& files;
    ReplacePrompt& replacePrompt;
    RestoreProgress& progress;
};

class LoadedDiscsRestore : private drives::DiscStep {
public:
    // jobName: the backup job's name the output rows name.
    LoadedDiscsRestore(const LoadedDiscsServices& services, const FileRestoreSettings& settings,
                       const QString& jobName);

    void restoreLoadedDiscs();

private:
    // The restore's part of a pass: the next needed disc, wherever it stands.
    void prepareDrive() override;
    bool takes(const core::Recorder& recorder) override;
    QString purpose() const override;
    core::DiscRecord begin(const core::Recorder& recorder) override;
    drives::DiscOutcome process(const core::Recorder& recorder, core::DiscRecord record) override;
    void rowWritten(int row, const core::DiscRecord& record) override;
    bool endsAfterNote(bool stopped) override;
    bool complete() const override;
    // "Backup disc #n  is not loaded." when no drive held the needed disc.
    void passesEnded(int taken) override;

    // Whether the user goes on with a disc that lacks some of its ticked files.
    bool askToContinue(int wanted, int found);
    // The restore of the `found` files of the disc; whether the disc failed.
    bool restoreFiles(int mediaCode, int found, core::DiscRecord& record);
    // The ticked files and pieces of disc n, and those of them the disc holds (their bytes
    // become the base of the progress).
    void countFiles(QChar letter, int n, int& wanted, int& found);

    LoadedDiscsServices s_;
    FileRestoreSettings settings_;
    QString jobName_;
    FileRestore files_;
    bool eject_ = false;
    int errorMax_ = 0; // 0: no maximum
    // The disc needed next and its label, taken afresh before each drive.
    int n_ = 0;
    QString label_;
};

} // namespace restore
