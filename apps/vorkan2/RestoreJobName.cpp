/*
 * The name is read from the job's options and written through the job editor.
 */
#include "apps/vorkan2/RestoreJobName.h"

#include "job/JobModule.h"

namespace vorkan2 {

QString RestoreJobName::jobName() const {
    return module_.job.options().jobName;
}

void RestoreJobName::setJobName(const QString& name) {
    module_.editor.setJobName(name);
}

} // namespace vorkan2
