#include "drives/DiscWalks.h"

#include "core/discs/DiscAccess.h"
#include "core/discs/DiscPlace.h"
#include "core/files/ArchiveState.h"
#include "core/grids/EventLog.h"
#include "core/interfaces/MainView.h"
#include "core/system/EventPump.h"
#include "core/verify/VerifyReports.h"
#include "drives/Engine.h"
#include "drives/WrittenPlan.h"
#include "job/plan/DiscPath.h"
#include "job/plan/DiscPlan.h"

#include "base/FileStamp.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace drives {

namespace {

using job::PlanRow;
using job::PlanRowType;

constexpr int kProgressRows = 10;
const QString kPass = QStringLiteral("PASS");
const QString kSizeError = QStringLiteral("Size error");
const QString kBackupFailed = QStringLiteral("Backup failed");
const QString kSourceNotFound = QStringLiteral("Source not found");
const QString kSourceChanged = QStringLiteral("Source changed");

// The status of the row's source as it is now; nothing when it is missing.
std::optional<struct stat> sourceStatus(const PlanRow& row) {
    const std::string& path = row.sourcePath;
    struct stat st {};
    if (path.empty() || path.find('\0') != std::string::npos || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st;
}

// The source is no longer as the plan collected it: the burn may have read some of it, or
// all, as it was before, so the disc may hold neither version. A row the collection did not
// list (the index, the installer) has no stamp to compare.
bool changedSinceCollected(const PlanRow& row, const struct stat& source) {
    return row.sourceStamp != 0 && base::FileStamp::of(source).digest() != row.sourceStamp;
}

// The name of a file or piece on the disc, as the layout gave it.
std::string nameOnDisc(const PlanRow& row) {
    if (row.type == PlanRowType::Piece)
        return job::discpath::withPieceNumber(row.name.str(), row.splitNo);
    return row.name;
}

class Verification {
public:
    Verification(const DiscWalkServices& s, const job::DiscPlan& plan, const DiscToVerify& disc,
                 WrittenPlan& written)
        : s_(s), plan_(plan), disc_(disc), written_(written) {}

    // How many rows did not pass.
    int run();

private:
    void resetDisc();
    // The row's result; nothing for a row left out of a skipped read-back.
    std::optional<QString> result(const PlanRow& row, const core::DiscPlace& onDisc) const;
    void passed(const PlanRow& row);
    void keepMarks();
    int pieceCount(const std::string& splitFolder);
    void showPercent(int percent);

    const DiscWalkServices& s_;
    const job::DiscPlan& plan_;
    const DiscToVerify& disc_;
    WrittenPlan& written_;
    bool readable_ = false;
    int failedRows_ = 0;
    // Sources of a differential backup that passed and lose their archive state.
    int marksToKeep_ = 0;
    // The piece counts of the plan's split files by their folder on disc, once asked for.
    std::optional<std::unordered_map<std::string, int>> pieceCounts_;
};

int Verification::run() {
    s_.view.setStopEnabled(core::ActionPage::Backup, false);
    s_.verifyReports.setOnlyShowErrorFileEnabled(false);
    s_.verifyReports.setCaptionForLabel(disc_.label);
    s_.verifyReports.clearReport();

    if (disc_.resetFirst)
        resetDisc();
    s_.pump.processEvents();
    // What was read of the disc before the burn does not show the new session.
    s_.discs.forgetVolume(disc_.letter);
    readable_ = s_.engine.testUnitReady() != 0;
    if (readable_) {
        s_.pump.processEvents();
        s_.eventLog.logEvent(QStringLiteral("Verifying backup files..."));
    } else {
        s_.eventLog.logEvent(QStringLiteral("Skip verifying backup files."));
    }

    int verified = 0;
    for (const PlanRow& row : plan_.discRows(disc_.n)) {
        if (row.type != PlanRowType::File && row.type != PlanRowType::Piece)
            continue;
        if (readable_ && ++verified % kProgressRows == 0 && disc_.fileRows > 0) {
            showPercent(std::min(100, verified * 100 / disc_.fileRows));
            s_.pump.processEvents();
        }
        const core::DiscPlace onDisc{disc_.letter, u'\\' + QString::fromStdString(nameOnDisc(row))};
        const std::optional<QString> outcome = result(row, onDisc);
        if (!outcome)
            continue;
        if (*outcome != kPass)
            ++failedRows_;
        s_.verifyReports.addVerifyResultRow(disc_.n, onDisc.text(), *outcome,
                                            QString::fromStdString(row.sourcePath));
        if (*outcome == kPass)
            passed(row);
    }
    if (readable_) {
        showPercent(100);
        s_.pump.processEvents();
    }
    if (disc_.differential)
        keepMarks();

    s_.view.setStopEnabled(core::ActionPage::Backup, true);
    s_.verifyReports.setOnlyShowErrorFileEnabled(true);
    return failedRows_;
}

void Verification::resetDisc() {
    s_.view.setProgressCaption(core::ActionPage::Backup,
                               QStringLiteral("Reset disc, please wait..."));
    s_.view.setProgressBar(core::ActionPage::Backup, 0);
    s_.eventLog.logEvent(QStringLiteral("Reset disc for verifying backup files..."));
    s_.engine.unlockMedium();
    s_.engine.ejectMedium();
    s_.pump.processEvents();
    // The tray closes again, so the disc's newest session is read.
    s_.engine.loadMedium();
}

std::optional<QString> Verification::result(const PlanRow& row,
                                            const core::DiscPlace& onDisc) const {
    const bool unreadable = disc_.unreadableSources.count(row.sourcePath) != 0;
    if (!readable_ && !unreadable)
        return std::nullopt;
    // One look at the source serves both its checks.
    const std::optional<struct stat> source = sourceStatus(row);
    if (!source)
        return kSourceNotFound;
    // The engine wrote zeros in place of a source it could not read: the size would pass.
    if (unreadable || !readable_)
        return kBackupFailed;
    const std::optional<core::DiscEntry> written = s_.discs.entry(onDisc.letter, onDisc.pathOnDisc);
    if (!written)
        return kBackupFailed;
    if (written->isFolder || written->size != row.size)
        return kSizeError;
    return changedSinceCollected(row, *source) ? kSourceChanged : kPass;
}

void Verification::passed(const PlanRow& row) {
    const std::string splitFolder(row.name.parent());
    // Recorded in every backup: a later differential run of the same plan counts them.
    const bool wholeFile = row.type == PlanRowType::File ||
                           written_.piecePassed(splitFolder, row.splitNo, pieceCount(splitFolder));
    // Cleared only while the source is still as the plan collected it: a change after the
    // row passed, before this clear, may not be on the disc. Every piece carries the stamp
    // of the collection, and a change moves the file's status-change time on for good, so
    // a change made while an earlier piece was written fails every later piece.
    if (!wholeFile || !disc_.differential)
        return;
    ++marksToKeep_;
    if (s_.archive)
        s_.archive->clearArchiveAttribute(QString::fromStdString(row.sourcePath), row.sourceStamp);
}

// The disc's clears made durable. Clears that could not be kept (no store, a store set aside
// as damaged, or one that could not write them) leave those files marked: the next
// differential backup takes them again, which the disc's events say.
void Verification::keepMarks() {
    const bool kept = s_.archive && s_.archive->commit();
    if (marksToKeep_ > 0 && !kept)
        s_.eventLog.logEvent(core::EventLine::error(
            QStringLiteral("The differential backup marks of backup disc #%1 could not be kept: "
                           "the next differential backup takes its files again.")
                .arg(disc_.n)));
}

int Verification::pieceCount(const std::string& splitFolder) {
    if (!pieceCounts_) {
        pieceCounts_.emplace();
        for (const PlanRow& row : plan_.rows) {
            if (row.type == PlanRowType::SplitSource)
                (*pieceCounts_)[row.name] = row.splitNo;
        }
    }
    const auto found = pieceCounts_->find(splitFolder);
    return found == pieceCounts_->end() ? 0 : found->second;
}

void Verification::showPercent(int percent) {
    s_.view.setProgressCaption(core::ActionPage::Backup, QString::number(percent) + u'%');
    s_.view.setProgressBar(core::ActionPage::Backup, percent);
}

} // namespace

int verifyDiscRows(const DiscWalkServices& services, const job::DiscPlan& plan,
                   const DiscToVerify& disc, WrittenPlan& written) {
    return Verification(services, plan, disc, written).run();
}

} // namespace drives
