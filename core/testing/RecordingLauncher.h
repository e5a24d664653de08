#pragma once
// A launcher for tests: records what would be started and answers as configured.

#include "core/system/Launcher.h"

#include <vector>

namespace core {

struct LaunchedProgram {
    QString program;
    QStringList args;
};

class RecordingLauncher final : public Launcher {
public:
    bool openUrl(const QUrl& url) override {
        openedUrls.push_back(url);
        return openUrlSucceeds;
    }
    bool startDetached(const QString& program, const QStringList& args) override {
        started.push_back({program, args});
        return startSucceeds;
    }

    bool openUrlSucceeds = true;
    bool startSucceeds = true;
    std::vector<QUrl> openedUrls;
    std::vector<LaunchedProgram> started;
};

} // namespace core
