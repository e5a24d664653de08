/*
 * Checks a systemd unit name and, only when it is valid, starts systemctl from the search path to
 * stop that unit without waiting for it.
 */
#include "ServiceStop.h"

#include "core/system/Launcher.h"
#include "core/system/ProgramLookup.h"

namespace core {

bool isValidServiceUnitName(const QString& unit) {
    if (unit.isEmpty() || unit.size() > 255 || unit.startsWith(u'-'))
        return false;
    for (const QChar c : unit) {
        // Only ASCII letters and digits plus the listed marks pass: "cups.service" passes, while
        // "foo bar" fails on the space.
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                             (c >= u'0' && c <= u'9') || c == u':' || c == u'-' || c == u'_' ||
                             c == u'.' || c == u'\\' || c == u'@';
        if (!allowed)
            return false;
    }
    return true;
}

void stopConflictingService(const QString& unit, Launcher& launcher) {
    if (!isValidServiceUnitName(unit))
        return;
    const QString systemctl = findProgramOnPath(QStringLiteral("systemctl"));
    if (systemctl.isEmpty())
        return;
    // "--" ends systemctl's options, so the unit is never read as one; the launch result is
    // ignored.
    launcher.startDetached(systemctl, {QStringLiteral("stop"), QStringLiteral("--no-ask-password"),
                                       QStringLiteral("--"), unit});
}

} // namespace core
