#pragma once
// The backups of the road: VORKAN2's backup driver over the engine library and two emulated
// recorders in several-drives mode, every setting the road depends on set explicitly. A job is
// made as the backup page makes it (a new job, its options, its items dropped onto the
// contents grid), backed up with blank discs put into both drives at each prompt, and every
// disc taken out as an image file before the drive gets its next one; or, on a given emulator
// folder, as a user without a recorder does it: `discwright-emulator blank` into both drives at
// each prompt, which puts the written discs onto the emulator's shelf, and `eject` at the end.

#include "tests/drives/BackupRig.h"

#include "job/testing/ScriptedSplitPrompt.h"

#include <QStringList>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace roadtest {

struct JobSpec {
    QString name;
    job::DiscType discType = job::DiscType::Dvd47;
    emu::MediumKind blank = emu::MediumKind::DvdR;
    QStringList items; // dropped onto the contents grid
    bool excludeEmptyFolder = true;
    bool excludeTopFolder = true;
};

// A backup as the road keeps it.
struct BurntSet {
    std::map<int, std::filesystem::path> images; // disc number -> image file
    QStringList shelved;                         // or the discs the tool put onto the shelf
    QString indexName;                           // on disc 1
    int discs = 0;                               // in the plan
    QStringList rows;                            // the output rows: drive|label|disc type|note
    QStringList verifyRows;                      // every verify report's rows: name|result
    QString recentNote;                          // the recent-backup record's note
    std::vector<job::SplitQuestion> splitQuestions;
    std::vector<std::string> unsupportedNames; // the names the planner asked about
    QStringList events;
};

class RoadBackup {
public:
    // `shelfEmulator`: the emulator folder of the user's recorders, whose discs the tool keeps.
    explicit RoadBackup(std::optional<std::filesystem::path> shelfEmulator = std::nullopt);

    // Backs the job up; its discs' images go into `discFolder`.
    BurntSet backUp(const JobSpec& spec, const std::filesystem::path& discFolder);

    // The data folder: settings, disc and recent-backup records, verify reports, archive states.
    const std::filesystem::path& dataFolder() const { return driver_->dir.path(); }

private:
    // Takes the discs written since the last call out of their drives, as image files.
    void takeOutWrittenDiscs(BurntSet& set, const std::filesystem::path& discFolder);
    // Runs the emulator's tool on both drives: `command LETTER` + `arguments`.
    void runToolOnBothDrives(BurntSet& set, const QString& command, const QStringList& arguments);

    std::unique_ptr<drivestest::BackupDriver> driver_;
    job::ScriptedSplitPrompt splitPrompt_;
    int rowsTaken_ = 0;
    bool withTool_ = false;
};

} // namespace roadtest
