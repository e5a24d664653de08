// Mendloft: the restore kit. It has no command line. It refuses to run beside VORKAN2, and
// a second start ends at once.

#include "apps/mendloft/KitStart.h"
#include "apps/mendloft/RestoreKit.h"
#include "core/discs/DiscfsAccess.h"
#include "core/program/ProgramContext.h"
#include "core/ui/QtMessagePrompt.h"
#include "shell/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv) {
    core::useUsersEmulatedRecorders();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("mendloft"));

    core::ProgramContext context(core::Program::RestoreKit);
    core::QtMessagePrompt prompt;
    shell::SingleInstance instance(core::programName(context.program()));
    if (mendloft::startRestoreProgram(context, prompt, instance,
                                      QCoreApplication::applicationDirPath()) !=
        mendloft::KitStart::Run)
        return 0;

    mendloft::RestoreKit kit(context);
    kit.load();
    kit.start();
    return QApplication::exec();
}
