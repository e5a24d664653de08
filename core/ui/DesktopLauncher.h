#pragma once
// Starts programs and opens URLs on the desktop: QDesktopServices for URLs,
// QProcess for programs with an argument list.

#include "core/Launcher.h"

namespace core {

class DesktopLauncher final : public Launcher {
public:
    bool openUrl(const QUrl& url) override;
    bool startDetached(const QString& program, const QStringList& args) override;
};

} // namespace core
