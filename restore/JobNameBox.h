#pragma once
// The job name box (txJobName) that a loaded backup index writes its job name into, and
// that the restore reads for its disc records. The main program's box is the backup
// page's job name; the restore kit's page keeps the name itself (KeptJobName).

#include <QString>

namespace restore {

class JobNameBox {
public:
    virtual ~JobNameBox() = default;
    virtual QString jobName() const = 0;
    virtual void setJobName(const QString& name) = 0;
};

class KeptJobName final : public JobNameBox {
public:
    QString jobName() const override { return name_; }
    void setJobName(const QString& name) override { name_ = name; }

private:
    QString name_;
};

} // namespace restore
