#pragma once
// Drive information: the volume of the disc in a drive and the free space of the
// file system that holds a native path.

#include <QString>

#include <cstdint>

namespace core {

// label and fileSystem are set to "" first. For a drive path ("X:", "X:\...") they
// receive the disc's volume label and file system ("CDFS", or "UDF" when the disc
// carries a UDF volume) through the installed DiscAccess, and the answer is true;
// false when no readable disc is there or the path names no drive.
bool getVolumeInfo(const QString& path, QString& label, QString& fileSystem);

// Forgets what was read of the disc in the drive of a drive path ("X:", "X:\..."), so that
// the next look-up reads the disc afresh, past what the system keeps of it: a session
// written since, without the disc leaving the drive, shows then. Nothing for other paths.
void forgetDiscVolume(const QString& path);

// The bytes available to the user on the file system holding the native path (its
// nearest existing folder when the path itself does not exist yet); 0 for an empty
// path, a drive path or a failure.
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
