#pragma once
// The restore kit's start, before anything is read or created: it refuses to run while the
// main program runs (the main program's socket answers), ends silently beside another copy
// of itself, and then sets its paths. The main program is asked first, so a second kit
// started beside the main program shows the refusal too. Hiding the program from the task
// list has no counterpart on Linux.

#include <QString>

namespace core {
class MessagePrompt;
class ProgramContext;
} // namespace core

namespace shell {
class SingleInstance;
} // namespace shell

namespace mendloft {

enum class KitStart { Refused, Duplicate, Run };

inline const QString kCloseMainProgramText =
    QStringLiteral("Please close Hoardwell to DVD 2.0 before running Mendloft.");

// instance: the kit's own lock ("Mendloft"), taken here unless the start is refused;
// runtimeFolder: where the main program's socket is looked for, "" for the user's runtime
// folder. Run: the lock is held and the paths are set (the data folder made).
KitStart startRestoreProgram(core::ProgramContext& context, core::MessagePrompt& prompt,
                             shell::SingleInstance& instance, const QString& executableFolder,
                             const QString& runtimeFolder = QString());

} // namespace mendloft
