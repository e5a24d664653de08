#pragma once
// The discs of a planned backup written into the discs the user has just loaded: passes over
// the configured recorders in their order, and every one that holds a ready disc writes the
// next disc number of the plan. It checks the disc, erases or formats a rewritable one or
// imports the earlier sessions of one to be appended to, lays out the plan rows of the disc,
// prepares and labels the image, burns it with the progress timer running, verifies the
// written files, and gives every processed disc its output row, verify report, disc record
// and event line before it is unlocked and ejected. Failed discs count against the device
// settings' maximum (none in single-drive mode), and a failed disc number is written again
// by the next ready drive.

#include "drives/ActionServices.h"
#include "drives/BackupServices.h"
#include "drives/WrittenPlan.h"

#include <QChar>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace core {
struct DiscRecord;
}

namespace job {
struct DiscPlan;
struct JobOptions;
} // namespace job

namespace drives {

class BurnProgress;

// What the backup driver and the disc writer share of the running backup.
struct BackupRun {
    int nBackupPos = 0;     // the disc written last in this plan
    int DiscErrorCount = 0; // failed discs of the run
    int nextDisc = 0;       // the backup disc the next ready drive writes
    WrittenPlan written;
};

class BackupDiscWriter {
public:
    BackupDiscWriter(const ActionServices& services, const BackupServices& backup, BackupRun& run)
        : s_(services), b_(backup), run_(run) {}

    // One batch: passes over the drives while the last one served a drive and discs remain.
    // Afterwards ActionAborted is 0 unless the failed-disc maximum was reached.
    void BurnLoadedDiscs();

private:
    struct Disc;
    enum class Next { NextDrive, EndPasses };
    // How the preparation of a disc that holds data or is to be erased ended.
    enum class Preparation {
        Ready,   // the disc takes the burn
        Failed,  // the disc failed with its own note
        Refused, // the erase failed, or the earlier sessions cannot take this one
    };

    // One ready drive's turn from its first event line to its eject.
    Next burnDisc(QChar letter);
    // The checks, the preparation, the layout and the burn; returns where the disc ends.
    void writeDisc(Disc& disc);
    Preparation prepareDisc(Disc& disc);
    void burn(Disc& disc, BurnProgress& progress, std::int32_t imageBlocks);
    // The engine's file-error log of the burn: the sources it left as zeros; the log goes.
    void takeFileErrors(Disc& disc);
    void verify(Disc& disc);
    void recordDisc(const Disc& disc);
    void fail(Disc& disc, const QString& note);

    const job::DiscPlan& plan() const;

    ActionServices s_;
    BackupServices b_;
    BackupRun& run_;
    // Fixed at the start of a batch.
    bool finalize_ = false;
    bool autoErase_ = false;
    bool skipUnreadable_ = false;
    int errorMax_ = 0;
};

} // namespace drives
