#pragma once
// Starts programs and opens URLs on the desktop: xdg-open (else QDesktopServices) for URLs,
// QProcess for programs with an argument list. xdg-open starts even where no browser or
// handler is set up and only then gives up; the launcher watches it and tells the user what
// could not be opened. A page, link or mail address that nothing could open is told at once;
// a folder that nothing could open is left to the caller (the file manager command says so).

#include "core/system/Launcher.h"

#include <QObject>

namespace core {

class MessagePrompt;

class DesktopLauncher final : public QObject, public Launcher {
    Q_OBJECT

public:
    explicit DesktopLauncher(MessagePrompt& prompt, QObject* parent = nullptr);

    bool openUrl(const QUrl& url) override;
    bool startDetached(const QString& program, const QStringList& args) override;

    // The message that names what could not be opened.
    static QString cannotOpenText(const QUrl& url);

private:
    void tellCannotOpen(const QUrl& url);

    MessagePrompt& prompt_;
};

} // namespace core
