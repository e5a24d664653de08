#pragma once
// Where a program keeps its files on Linux. The writable files that the original
// keeps in its program folder (settings, records, LOG, TMP) live in the per-user data
// folder ~/.local/share/VORKAN2 (~/.local/share/Mendloft for the restore kit); the
// read-only resources (pictures, sounds, help, the restore-kit installer) in the install
// tree's share/vorkan2, or beside the executable in a build tree.

#include <QString>

namespace core {

class AppState;

// share/vorkan2 of the install tree that holds executableFolder/.., when it exists;
// otherwise executableFolder itself (a build tree).
QString ResolveResourceFolder(const QString& executableFolder);

// Sets AppTitle, DataFolder, ResourceFolder, HelpFile, SettingsFile and, in the main
// program, RecentBackupFile and DiscLogFile. Makes the data folder (private to the user)
// when it is missing.
void SetProgramPaths(AppState& state, const QString& executableFolder);

} // namespace core
