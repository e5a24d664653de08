#pragma once
// Tests and operations on files and folders of this machine, each named by its native path
// ("/..."); a disc in a drive is reached through its disc access (core/discs). None of them
// reports a failure; each answers a neutral value instead.

#include <QString>

#include <cstdint>

namespace core {

// True when the entry at path exists, a file or a folder (folder items rely on it).
bool fileExists(const QString& path);

// False for an empty path; else true when the path names an existing entry, a file too.
bool folderExists(const QString& path);

// True only for an existing folder (links to folders count); a file or anything missing is
// false.
bool isExistingDirectory(const QString& path);

// The check for a restore target: an existing folder named by an absolute path. Every copy
// into a file named as a target folder would fail, and a relative path would name a folder
// below whatever the program's working folder happens to be.
bool isAbsoluteExistingDirectory(const QString& path);

// Deletes the file when fileExists says it exists; never removes a folder.
void deleteFile(const QString& path);

// Renames oldPath to newPath when nothing exists under newPath (checked atomically);
// false when newPath exists or the rename fails.
bool renameFile(const QString& oldPath, const QString& newPath);

// Creates the folder (one level) when folderExists says it is missing; one trailing
// separator is ignored.
void makeFolder(const QString& path);

// The size in bytes of the file at path; -1 for a folder or when it cannot be read.
std::int64_t fileSize64(const QString& path);

// True when the path exists and is not a folder; false when it does not exist.
bool isNotFolder(const QString& path);

// Linux has no system attribute: false for an existing path, true when the path
// cannot be read.
bool isSystemFile(const QString& path);

// Gives the owner write permission back to a file that lacks it.
void clearReadOnlyAttribute(const QString& path);

} // namespace core
