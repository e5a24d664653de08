#pragma once
// What both programs share for the whole run, each named for what it is: a few fixed values,
// the discs in the machine's drives and the locale texts are written in. The one other
// program-wide value is the running action's run, which the engine's callbacks reach:
// core::RunningAction, beside the run itself in core/program/ActionRun.h. Everything else a part of
// a program uses is passed to it: the program context, the UI gate, the shell's state, the recorder
// sets and the action's run.

#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>

namespace core {

class DiscAccess;

// The restore kit installer's file name, in the resource folder and on every backup disc.
inline const QString kRestoreKitInstallerName = QStringLiteral("_Mendloft_Installer.exe");

// The largest file an ISO 9660 disc holds in one piece.
inline constexpr std::int64_t kMaxIsoFileSize = 2147483648LL;

// The characters a job name may not contain.
inline const QString kInvalidNameChars = QStringLiteral("./\\:*?\"<>|");

// The discs in the machine's drives, which drive paths "X:\..." read. They stay program-wide
// because such paths reach the plain file helpers (a file's entry or size, its icon and type
// name, a drive's volume name) from everywhere a path is handled, and a drive letter names the
// same disc for all of them. Until installMachineDiscs runs they answer that nothing is there.
DiscAccess& machineDiscs();

// Puts `discs` in place of the machine's discs (nullptr: nothing there) and returns the ones
// it replaces. The programs install the disc reader once at start; tests install fakes for
// their span.
std::shared_ptr<DiscAccess> installMachineDiscs(std::shared_ptr<DiscAccess> discs);

// The locale sizes, numbers and dates are written in (formatByteSize, the date texts, the
// contents' sort and dates, the drive speeds), so that every window writes them alike. The
// system's locale unless set; tests fix one.
const QLocale& displayLocale();

// Set before the windows show (tests: for their span).
void setDisplayLocale(const QLocale& locale);

} // namespace core
