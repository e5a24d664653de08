#pragma once
// Opening a job from the start page's recent backups, over the job module. The new-job
// and open-job buttons are disabled while it opens and enabled again however the opening
// ends (a missing or damaged file included), so they never stay disabled.

#include "core/system/JobFileOpener.h"

namespace job {
struct JobModule;
}

namespace vorkan2 {

class RecentJobOpener final : public core::JobFileOpener {
public:
    explicit RecentJobOpener(job::JobModule& module) : module_(module) {}

    void openJobFile(const QString& path) override;
    void disableJobCommands() override;

private:
    job::JobModule& module_;
};

} // namespace vorkan2
