/*
 * Turns a close request's context into a verdict by trying the rules in order, so a session ending
 * or a user close without a tray icon is decided before the exit command is looked at.
 */
#include "shell/CloseRules.h"

namespace shell {

namespace {

CloseDecision endProgram(const CloseContext& context, bool askSave) {
    if (context.busy)
        return {};
    // The fields are, in order: verdict, askSave, unloadTrayHostFirst and clearExitRequest; a busy
    // window gets the default Refuse.
    return {CloseVerdict::Unload, askSave, true, false};
}

} // namespace

CloseDecision decideMainWindowClose(const CloseContext& context) {
    if (context.kind == CloseKind::SessionEnding)
        return endProgram(context, false);
    if (context.kind == CloseKind::User && !context.trayIconShown)
        return endProgram(context, true);
    if (context.exitRequested) {
        if (context.busy)
            return {};
        return {CloseVerdict::Unload, true, false, true};
    }
    if (context.trayIconShown)
        return {CloseVerdict::Hide, false, false, false};
    return endProgram(context, true);
}

} // namespace shell
