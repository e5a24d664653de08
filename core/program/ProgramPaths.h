#pragma once
// Where a program keeps its files on Linux. The writable files (settings, records, LOG, TMP)
// live in the per-user data folder ~/.local/share/VORKAN2 (~/.local/share/Mendloft for the
// restore kit); the read-only resources (pictures, sounds, help, the restore-kit installer) in
// the install tree's share/vorkan2, or beside the executable in a build tree.

#include <QString>

namespace core {

class ProgramContext;

// A program's files and title, fixed at start.
struct ProgramPaths {
    QString appTitle;
    QString dataFolder;     // no trailing "/"
    QString resourceFolder; // no trailing "/"
    QString helpFile;       // the help's contents page; "" in the restore kit
    QString settingsFile;
    QString recentBackupFile; // "" in the restore kit
    QString discLogFile;      // "" in the restore kit
};

// share/vorkan2 of the install tree that holds executableFolder/.., when it exists;
// otherwise executableFolder itself (a build tree).
QString resolveResourceFolder(const QString& executableFolder);

// Sets the title, data folder, resource folder, help and settings files and, in the main
// program, the recent-backup and disc-log files. Makes the data folder (private to the user)
// when it is missing.
void setProgramPaths(ProgramContext& context, const QString& executableFolder);

} // namespace core
