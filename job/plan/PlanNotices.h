#pragma once
// The event lines and message boxes a planner run shows.

#include "job/plan/PlannerHost.h"
#include "job/plan/ScanMode.h"

#include <string_view>

namespace job {

class PlanNotices {
public:
    PlanNotices(const PlannerHost& host, ScanMode mode) : host_(host), mode_(mode) {}

    // The 1,000,000-entry limit: event line (backup only) and message.
    void rowLimit() const;
    // The 100-disc limit: event line (backup only) and message.
    void discLimit() const;
    // The index of a plan that keeps it could not be written completely: event line (backup
    // only) and message. The run ends the way it ends at the disc limit, so that the backup
    // is refused.
    void indexFailure(std::string_view reason) const;
    // Event lines of a backup about sources that are left out.
    void sourceNotFound(std::string_view path) const;
    void unreadableFolder(std::string_view path, int error) const;

private:
    void stopMessage(const std::string& text) const;
    void backupError(const std::string& text) const;

    const PlannerHost& host_;
    ScanMode mode_;
};

} // namespace job
