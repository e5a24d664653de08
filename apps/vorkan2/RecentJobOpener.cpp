/*
 * Opens a job file through the module's commands and then re-enables the job file buttons;
 * disableJobCommands only disables them.
 */
#include "apps/vorkan2/RecentJobOpener.h"

#include "job/JobModule.h"

namespace vorkan2 {

void RecentJobOpener::openJobFile(const QString& path) {
    module_.commands.openJobFile(path);
    module_.job.requestView(job::JobViewRequest::EnableJobFileButtons);
}

void RecentJobOpener::disableJobCommands() {
    module_.job.requestView(job::JobViewRequest::DisableJobFileButtons);
}

} // namespace vorkan2
