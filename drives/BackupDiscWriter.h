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
#include "drives/DiscPass.h"
#include "drives/WrittenPlan.h"

#include <QChar>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace core {
class ActionRun;
struct DiscRecord;
} // namespace core

namespace job {
struct DiscPlan;
struct JobOptions;
} // namespace job

namespace drives {

class BurnProgress;
struct DiscWalkServices;

// What the backup driver and the disc writer share of the running backup.
struct BackupRun {
    int lastDiscWritten = 0; // the disc written last in this plan
    int nextDisc = 0;        // the backup disc the next ready drive writes
    WrittenPlan written;
};

class BackupDiscWriter : private DiscStep {
public:
    // actionRun: the backup's run, which counts the failed discs and is current while the
    // engine burns or erases.
    BackupDiscWriter(const ActionServices& services, const BackupServices& backup, BackupRun& run,
                     core::ActionRun& actionRun);
    ~BackupDiscWriter() override;
    BackupDiscWriter(const BackupDiscWriter&) = delete;
    BackupDiscWriter& operator=(const BackupDiscWriter&) = delete;

    // One batch: passes over the drives while the last one served a drive and discs remain.
    // Afterwards the run's step has succeeded unless the failed-disc maximum was reached.
    void burnLoadedDiscs();

private:
    struct Disc;
    // The walks over a disc's rows, through `engine`, with the archive state of the moment.
    DiscWalkServices walkServices(Engine& engine);
    // How the preparation of a disc that holds data or is to be erased ended.
    enum class Preparation {
        Ready,   // the disc takes the burn
        Failed,  // the disc failed with its own note
        Refused, // the erase failed, or the earlier sessions cannot take this one
    };

    // The backup's part of a pass: every ready drive writes the next disc of the plan.
    void prepareDrive() override;
    QString purpose() const override;
    core::DiscRecord begin(const core::Recorder& recorder) override;
    DiscOutcome process(const core::Recorder& recorder, core::DiscRecord record) override;
    void rowWritten(int row, const core::DiscRecord& record) override;
    bool endsAfterNote(bool stopped) override;
    bool complete() const override;

    // The checks, the preparation, the layout and the burn; returns where the disc ends.
    void writeDisc(Disc& disc);
    // Whether the disc is one the plan's disc may be written to, as it is or once prepared.
    bool checkDisc(Disc& disc);
    // The erase, format or import the disc needs, and the checks after it.
    bool readyDisc(Disc& disc);
    void burnImage(Disc& disc);
    Preparation prepareDisc(Disc& disc);
    void burn(Disc& disc, BurnProgress& progress, std::int32_t imageBlocks);
    // The engine's file-error log of the burn: the sources it left as zeros; the log goes.
    void takeFileErrors(Disc& disc);
    void verify(Disc& disc);
    void fail(Disc& disc, const QString& note);

    const job::DiscPlan& plan() const;

    ActionServices s_;
    BackupServices b_;
    BackupRun& run_;
    core::ActionRun& actionRun_;
    // Fixed at the start of a batch.
    bool finalize_ = false;
    bool autoErase_ = false;
    bool skipUnreadable_ = false;
    int errorMax_ = 0;
    // The disc of the drive being served.
    std::unique_ptr<Disc> disc_;
};

} // namespace drives
