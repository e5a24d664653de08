#pragma once
// What both programs share for the whole run, each named for what it is: a few fixed values.
// The other program-wide values are the locale texts are written in (core/texts/DisplayLocale.h)
// and the running action's run, which the engine's callbacks reach: core::RunningAction, beside
// the run itself in core/program/ActionRun.h. Everything else a part of a program uses is passed
// to it: the program context, the UI gate, the shell's state, the recorder sets, the disc access
// and the action's run.

#include <QString>

#include <cstdint>

namespace core {

// The restore kit installer's file name, in the resource folder and on every backup disc.
inline const QString kRestoreKitInstallerName = QStringLiteral("_Mendloft_Installer.exe");

// The largest file an ISO 9660 disc holds in one piece.
inline constexpr std::int64_t kMaxIsoFileSize = 2147483648LL;

// The characters a job name may not contain.
inline const QString kInvalidNameChars = QStringLiteral("./\\:*?\"<>|");

} // namespace core
