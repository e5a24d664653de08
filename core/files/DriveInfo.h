#pragma once
// The free space of the file system that holds a native path, and where it is mounted. (The
// volume of the disc in a drive is the disc access's to tell: core/discs.)

#include <QString>

#include <cstdint>

namespace core {

// The bytes available to the user on the file system holding the native path (its
// nearest existing folder when the path itself does not exist yet); 0 for a path that does not
// begin with "/" or a failure.
std::int64_t driveFreeSpace(const QString& path);

// Where the file system holding a native path is mounted (the top folder of that file
// system above the path's nearest existing folder); "" when that cannot be told.
QString mountPointOf(const QString& path);

// "Free space in drive " & where the path's file system is mounted & two blanks & the
// free bytes with units, as the restore target's tooltip and the restore summary show
// it: Linux has no drive letter, so the mount point stands in its place. "" when the
// free space is not above 0.
QString freeSpaceInDriveText(const QString& path);

} // namespace core
