#include "DesktopLauncher.h"

#include <QDesktopServices>
#include <QProcess>

namespace core {

bool DesktopLauncher::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool DesktopLauncher::startDetached(const QString& program, const QStringList& args) {
    return QProcess::startDetached(program, args);
}

} // namespace core
