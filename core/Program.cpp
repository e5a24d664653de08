/*
 * Gives the names and window titles of the main program and the restore kit; any value other than
 * Main gets the restore kit's.
 */
#include "Program.h"

namespace core {

QString ProgramName(Program program) {
    return program == Program::Main ? QStringLiteral("VORKAN2") : QStringLiteral("Mendloft");
}

QString ProgramTitle(Program program) {
    return program == Program::Main ? QStringLiteral("Hoardwell to DVD 2.0")
                                    : QStringLiteral("Mendloft - Hoardwell to DVD");
}

} // namespace core
