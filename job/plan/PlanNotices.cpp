/*
 * Turns the planner's stop conditions and its left-out sources into notices. A limit or an index
 * failure writes an event line, in a backup run only, and then shows an OK message box. A missing
 * or unreadable source only writes the backup event line.
 */
#include "job/plan/PlanNotices.h"

#include "job/plan/NativePath.h"

#include <cstring>

namespace job {

namespace {

const std::string kRowLimitText = "Backup source has exceeded maximum 1,000,000 items limitation.";
const std::string kDiscLimitText =
    "Backup required disc has exceeded maximum 100 discs limitation.";

} // namespace

void PlanNotices::stopMessage(const std::string& text) const {
    // Every mode other than Estimate, IndexSearch included, gets the "Stop Action" title.
    const char* title = mode_ == ScanMode::Estimate ? "Stop Estimation" : "Stop Action";
    host_.messages.showMessage(text, title, MessageIcon::Exclamation, MessageButtons::Ok);
}

void PlanNotices::backupError(const std::string& text) const {
    if (mode_ == ScanMode::Backup)
        host_.events.addError(text);
}

void PlanNotices::rowLimit() const {
    // The event line is written before the message box is shown.
    backupError(kRowLimitText);
    stopMessage(kRowLimitText);
}

void PlanNotices::discLimit() const {
    backupError(kDiscLimitText);
    stopMessage(kDiscLimitText);
}

void PlanNotices::indexFailure(std::string_view reason) const {
    const std::string text = "The backup index could not be written: " + std::string(reason);
    backupError(text);
    stopMessage(text);
}

void PlanNotices::sourceNotFound(std::string_view path) const {
    backupError("Source not found: " + nativepath::displayText(path));
}

// `error` is read as an errno value and turned into its text by std::strerror.
void PlanNotices::unreadableFolder(std::string_view path, int error) const {
    backupError("Unable to read folder: " + nativepath::displayText(path) + " (" +
                std::strerror(error) + ")");
}

} // namespace job
