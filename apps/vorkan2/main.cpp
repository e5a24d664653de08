// VORKAN2: the backup program. It has no command line; a second start ends at once.

#include "apps/vorkan2/MainProgram.h"
#include "core/discs/DiscfsAccess.h"
#include "core/program/ProgramContext.h"
#include "core/program/ProgramPaths.h"
#include "shell/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv) {
    core::useUsersEmulatedRecorders();
    QApplication app(argc, argv);
    // The program ends when the main window and the tray host are unloaded, not when its
    // last window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("vorkan2"));

    core::ProgramContext context(core::Program::Main);
    // Another copy runs: end without a word, and without telling it anything.
    shell::SingleInstance instance(core::programName(context.program()));
    if (!instance.acquire())
        return 0;
    core::setProgramPaths(context, QCoreApplication::applicationDirPath());

    vorkan2::MainProgram program(context, instance);
    program.load();
    program.start();
    return QApplication::exec();
}
