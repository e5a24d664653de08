/*
 * Runs the kit's start checks in order and reports the outcome as Refused, Duplicate or Run. The
 * title is set before any check so the refusal prompt can carry it; the full paths are set only
 * after the kit's own lock is held.
 */
#include "apps/mendloft/KitStart.h"

#include "core/program/ProgramContext.h"
#include "core/program/ProgramPaths.h"
#include "core/system/MessagePrompt.h"
#include "shell/SingleInstance.h"

namespace mendloft {

KitStart startRestoreProgram(core::ProgramContext& context, core::MessagePrompt& prompt,
                             shell::SingleInstance& instance, const QString& executableFolder,
                             const QString& runtimeFolder) {
    core::ProgramPaths title;
    title.appTitle = core::programTitle(context.program());
    context.setPaths(title);
    // Only a connection to the main program's socket: its lock and socket stay its own.
    if (shell::isMainProgramRunning(300, runtimeFolder)) {
        prompt.ask({kCloseMainProgramText, context.appTitle(), core::MessageButtons::Ok,
                    core::MessageIcon::Critical});
        return KitStart::Refused;
    }
    // A lock that cannot be taken returns Duplicate with no prompt.
    if (!instance.acquire())
        return KitStart::Duplicate;
    core::setProgramPaths(context, executableFolder);
    return KitStart::Run;
}

} // namespace mendloft
