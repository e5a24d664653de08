#pragma once
// The job name box that the restore page writes a loaded index's job name into: in the
// main program it is the backup page's job name.

#include "restore/JobNameBox.h"

namespace job {
struct JobModule;
}

namespace vorkan2 {

class RestoreJobName final : public restore::JobNameBox {
public:
    explicit RestoreJobName(job::JobModule& module) : module_(module) {}

    QString jobName() const override;
    void setJobName(const QString& name) override;

private:
    job::JobModule& module_;
};

} // namespace vorkan2
