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
bool GetVolumeInfo(const QString& path, QString& label, QString& fileSystem);

// The bytes available to the user on the file system holding the native path (its
// nearest existing folder when the path itself does not exist yet); 0 for an empty
// path, a drive path or a failure.
std::int64_t DriveFreeSpace(const QString& path);

} // namespace core
