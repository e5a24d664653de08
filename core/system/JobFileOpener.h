#pragma once
// Opening a backup job from the start page's recent backups. The main window implements
// it over the job subsystem.

#include <QString>

namespace core {

class JobFileOpener {
public:
    virtual ~JobFileOpener() = default;

    // Opens the job file at path; "" asks for the file first. Enables the new-job and
    // open-job commands again when it ends.
    virtual void openJobFile(const QString& path) = 0;

    // Disables the new-job and open-job commands while a job is being opened.
    virtual void disableJobCommands() = 0;
};

} // namespace core
