#pragma once
// Opening job files in tests: records the paths and the commands' state.

#include "core/system/JobFileOpener.h"

#include <QStringList>

namespace core {

class RecordingJobFileOpener final : public JobFileOpener {
public:
    void openJobFile(const QString& path) override {
        opened.append(path);
        jobCommandsEnabled = true;
    }
    void disableJobCommands() override {
        jobCommandsEnabled = false;
        ++disabled;
    }

    QStringList opened;
    bool jobCommandsEnabled = true;
    int disabled = 0;
};

} // namespace core
