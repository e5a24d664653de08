/*
 * Applies edits from the option controls to the job's options, one setter per value. Each setter
 * copies the options, changes one value, stores the copy only when that value differed, and then
 * marks the job changed through setJobChangedFlag or setJobChanged. Most setters mark only after a
 * stored change; the filter and day setters mark whenever their text differs from the stored
 * value. applyAll replays a full set of options through the same setters.
 */
#include "job/JobOptionsEditor.h"

#include "core/program/UiGate.h"
#include "job/BackupJob.h"
#include "job/DriveCheck.h"
#include "job/JobOptionRules.h"

#include <utility>

namespace job {

JobOptionsEditor::JobOptionsEditor(BackupJob& job, const core::UiGate& gate, DriveCheck& drives)
    : job_(job), gate_(gate), drives_(drives) {}

// Runs `apply` on a copy of the options; stores the copy and answers true when
// `apply` reports a change.
template <typename Change>
bool JobOptionsEditor::change(Change apply) {
    // Working on a copy means setOptions runs only when a value really changed.
    JobOptions options = job_.options();
    if (!apply(options))
        return false;
    job_.setOptions(options);
    return true;
}

void JobOptionsEditor::markChanged() {
    job_.setJobChangedFlag(true);
}

void JobOptionsEditor::markChangedHiding() {
    job_.setJobChanged(true);
}

namespace {

// Sets the member and answers whether it had another value.
template <typename T>
auto assign(T JobOptions::*member, T value) {
    return [member, value](JobOptions& o) {
        // std::exchange returns the old value, so the lambda answers true only when the value
        // differed.
        return std::exchange(o.*member, value) != value;
    };
}

} // namespace

void JobOptionsEditor::setJobName(const QString& name) {
    if (change(assign(&JobOptions::jobName, name)))
        markChanged();
}

void JobOptionsEditor::setDiscType(DiscType type) {
    // The new type is already stored when a modal dialog is open; only the drive check and the
    // changed mark are skipped then.
    if (!change(assign(&JobOptions::discType, type)) || gate_.modalDialogOpen)
        return;
    if (type != DiscType::Cd700)
        drives_.checkDrivesForDiscType(static_cast<int>(type));
    markChanged();
}

void JobOptionsEditor::setBackupType(BackupType type) {
    if (change(assign(&JobOptions::backupType, type)))
        markChangedHiding();
}

void JobOptionsEditor::setBurnBackupIndex(bool ticked) {
    if (change(assign(&JobOptions::burnBackupIndex, ticked)))
        markChangedHiding();
}

void JobOptionsEditor::setBurnMendloft(bool ticked) {
    if (change(assign(&JobOptions::burnMendloft, ticked)))
        markChangedHiding();
}

void JobOptionsEditor::setAutoErase(bool ticked) {
    if (change(assign(&JobOptions::autoErase, ticked)))
        markChanged();
}

void JobOptionsEditor::setFinalizeDisc(bool ticked) {
    if (change(assign(&JobOptions::finalizeDisc, ticked)))
        markChanged();
}

void JobOptionsEditor::setSkipError(bool ticked) {
    if (change(assign(&JobOptions::skipError, ticked)))
        markChanged();
}

void JobOptionsEditor::setFileSystem(FileSystemChoice choice) {
    if (change(assign(&JobOptions::fileSystem, choice)))
        markChanged();
}

void JobOptionsEditor::setIncludeFilter(const QString& text) {
    if (text == job_.options().includeFilter)
        return;
    // An empty include filter becomes "*" and a long one is cut to the byte limit; the comparison
    // above uses the raw text, so the job is marked changed even when the cut text equals the
    // stored filter.
    const QString kept = text.isEmpty() ? QStringLiteral("*") : cutFilterText(text);
    change(assign(&JobOptions::includeFilter, kept));
    markChangedHiding();
}

void JobOptionsEditor::setExcludeFilter(const QString& text) {
    if (text == job_.options().excludeFilter)
        return;
    change(assign(&JobOptions::excludeFilter, cutFilterText(text)));
    markChangedHiding();
}

void JobOptionsEditor::excludeFilterFocusLost() {
    // A lone "*" in the exclude box is cleared when the box loses focus, and it goes through the
    // setter so the job is marked changed.
    if (job_.options().excludeFilter == QStringLiteral("*"))
        setExcludeFilter(QString());
}

void JobOptionsEditor::setDateFilter(bool ticked) {
    const bool changed = change([ticked](JobOptions& o) {
        if (o.dateFilter == ticked)
            return false;
        o.dateFilter = ticked;
        // Unticking zeroes the day count; ticking with a count of 0 fills in the 90-day default,
        // while a nonzero count is kept.
        if (!ticked)
            o.dateFilterDays = 0;
        else if (o.dateFilterDays == 0)
            o.dateFilterDays = kDefaultDateFilterDays;
        return true;
    });
    if (changed)
        markChangedHiding();
}

void JobOptionsEditor::setDayText(const QString& text) {
    // The box text is compared with the stored count as text, so "090" counts as different from 90
    // and is parsed to 90.
    if (text == QString::number(job_.options().dateFilterDays))
        return;
    change(assign(&JobOptions::dateFilterDays, dayBoxValue(text)));
    markChangedHiding();
}

void JobOptionsEditor::setAttribute(FileAttribute which, bool ticked) {
    const bool changed = change([which, ticked](JobOptions& o) {
        return std::exchange(o.attributes[static_cast<std::size_t>(which)], ticked) != ticked;
    });
    if (changed)
        markChangedHiding();
}

void JobOptionsEditor::setSplitAndSpan(bool on) {
    if (change(assign(&JobOptions::splitAndSpan, on)))
        markChangedHiding();
}

void JobOptionsEditor::setFileSizeIndex(int index) {
    if (change(assign(&JobOptions::fileSizeIndex, index)))
        markChanged();
}

void JobOptionsEditor::setDiscSizeIndex(int index) {
    if (change(assign(&JobOptions::discSizeIndex, index)))
        markChanged();
}

void JobOptionsEditor::applyAll(const JobOptions& options) {
    setJobName(options.jobName);
    setIncludeFilter(options.includeFilter);
    setExcludeFilter(options.excludeFilter);
    setBackupType(options.backupType);
    // The date box is set before the day text so that the day count of `options` ends up stored:
    // with dateFilter true and 0 days, setDateFilter first puts in 90, and setDayText("0") then
    // sets 0 again.
    setDateFilter(options.dateFilter);
    setDayText(QString::number(options.dateFilterDays));
    for (int box = 0; box < 4; ++box)
        setAttribute(static_cast<FileAttribute>(box),
                     options.attributes[static_cast<std::size_t>(box)]);
    setDiscType(options.discType);
    setFinalizeDisc(options.finalizeDisc);
    setAutoErase(options.autoErase);
    setFileSizeIndex(options.fileSizeIndex);
    setDiscSizeIndex(options.discSizeIndex);
    setSkipError(options.skipError);
    setFileSystem(options.fileSystem);
    setBurnBackupIndex(options.burnBackupIndex);
    setSplitAndSpan(options.splitAndSpan);
    setBurnMendloft(options.burnMendloft);
}

} // namespace job
