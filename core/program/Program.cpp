/*
 * Returns the fixed names, title, version line and slogan; any program other than Main gets the
 * restore kit's name and title.
 */
#include "Program.h"

namespace core {

QString programName(Program program) {
    return program == Program::Main ? QStringLiteral("VORKAN2") : QStringLiteral("Mendloft");
}

QString programTitle(Program program) {
    return program == Program::Main ? QStringLiteral("Hoardwell to DVD 2.0")
                                    : QStringLiteral("Mendloft - Hoardwell to DVD");
}

QString programVersionLine() {
    // The version and build number come from build-time macros.
    return QStringLiteral("Version %1 (Build %2)")
        .arg(QStringLiteral(SUITE_VERSION), QStringLiteral(SUITE_BUILD_NUMBER));
}

QString productSlogan() {
    return QStringLiteral("Back up large file trees onto CD and DVD discs, and restore them "
                          "disc by disc.");
}

} // namespace core
