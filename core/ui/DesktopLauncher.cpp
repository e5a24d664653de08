/*
 * Opens URLs through xdg-open when it is found on the PATH, else through QDesktopServices, and
 * starts detached programs through QProcess. Failures become a Critical message through
 * MessagePrompt, except a folder that could not be opened at once, which only returns false.
 */
#include "DesktopLauncher.h"

#include "core/system/MessagePrompt.h"
#include "core/system/ProgramLookup.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace core {

namespace {

bool isFolder(const QUrl& url) {
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir();
}

} // namespace

DesktopLauncher::DesktopLauncher(MessagePrompt& prompt, QObject* parent)
    : QObject(parent), prompt_(prompt) {}

// Folder is tested before local file because a folder is also a local file; anything neither local
// nor mailto is described as a web page.
QString DesktopLauncher::cannotOpenText(const QUrl& url) {
    if (isFolder(url))
        return QStringLiteral("Unable to open the file manager.");
    if (url.isLocalFile())
        return QStringLiteral("Unable to open \"%1\": no program to show it is set up.")
            .arg(url.toLocalFile());
    if (url.scheme() == QStringLiteral("mailto"))
        return QStringLiteral("Unable to write to %1: no mail program is set up.").arg(url.path());
    return QStringLiteral("Unable to open the web page %1: no web browser is set up.")
        .arg(url.toString());
}

void DesktopLauncher::tellCannotOpen(const QUrl& url) {
    prompt_.ask({cannotOpenText(url), kTitleError, MessageButtons::Ok, MessageIcon::Critical});
}

// Returns true as soon as xdg-open has started; a later non-zero exit or crash still shows the
// message, folders included.
bool DesktopLauncher::openUrl(const QUrl& url) {
    const QString opener = findProgramOnPath(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (QDesktopServices::openUrl(url))
            return true;
        if (!isFolder(url))
            tellCannotOpen(url);
        return false;
    }
    // The process lives with the launcher: ending it ends xdg-open only, never the browser
    // or file manager it started.
    auto* process = new QProcess(this);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this,
            [this, process, url](int code, QProcess::ExitStatus status) {
                process->deleteLater();
                if (status != QProcess::NormalExit || code != 0)
                    tellCannotOpen(url);
            });
    // A local URL is passed as a plain path, any other URL as its full text.
    process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
    if (process->waitForStarted())
        return true;
    // It never started, so no finished signal will delete it.
    delete process;
    if (!isFolder(url))
        tellCannotOpen(url);
    return false;
}

bool DesktopLauncher::startDetached(const QString& program, const QStringList& args) {
    return QProcess::startDetached(program, args);
}

} // namespace core
