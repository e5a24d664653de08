#include "apps/vorkan2/RecentJobOpener.h"

#include "job/JobModule.h"

namespace core {

void RecentJobOpener::OpenJobFile(const QString& path) {
    module_.commands.OpenJobFile(path);
    module_.job.requestView(job::JobViewRequest::EnableJobFileButtons);
}

void RecentJobOpener::disableJobCommands() {
    module_.job.requestView(job::JobViewRequest::DisableJobFileButtons);
}

} // namespace core
