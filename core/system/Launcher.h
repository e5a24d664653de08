#pragma once
// Starts other programs without waiting for them: the help browser, the file
// manager, service control. Always a program with an argument list, never a
// command line for a shell.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace core {

class Launcher {
public:
    virtual ~Launcher() = default;

    // Opens a URL with the desktop's handler; false when nothing could be started.
    virtual bool openUrl(const QUrl& url) = 0;

    // Starts program (an absolute path) with args, detached; false when it did not start.
    virtual bool startDetached(const QString& program, const QStringList& args) = 0;
};

} // namespace core
