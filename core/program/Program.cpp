#include "Program.h"

namespace core {

QString ProgramName(Program program) {
    return program == Program::Main ? QStringLiteral("VORKAN2") : QStringLiteral("Mendloft");
}

QString ProgramTitle(Program program) {
    return program == Program::Main ? QStringLiteral("Hoardwell to DVD 2.0")
                                    : QStringLiteral("Mendloft - Hoardwell to DVD");
}

QString ProgramVersionLine() {
    return QStringLiteral("Version %1 (Build %2)")
        .arg(QStringLiteral(SUITE_VERSION), QStringLiteral(SUITE_BUILD_NUMBER));
}

QString ProductSlogan() {
    return QStringLiteral("Back up large file trees onto CD and DVD discs, and restore them "
                          "disc by disc.");
}

} // namespace core
