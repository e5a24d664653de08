#pragma once
// What a volume keeps of its files, told by its kind (statfs). Most Linux file systems keep a
// file's device and inode numbers for as long as it exists, and those numbers tell which file a
// name leads to. exFAT and FAT volumes, FUSE mounts and CIFS/SMB shares give a file a new number
// when the kernel forgets it (and FUSE one per spelling of a name that the volume folds), so
// there two looks at one file may see two numbers: which file a name leads to is told by what
// the volume keeps, the file's size and modification time.

#include "base/FileStamp.h"

#include <sys/stat.h>

namespace base {

struct VolumeRules {
    // Device and inode numbers stay with a file while the volume is mounted.
    bool stableNumbers = true;

    // The rules of a volume of that kind (statfs's f_type).
    static VolumeRules ofKind(long kind);

    // True when the two stamps, taken of names or descriptors on this volume, are of the same
    // file: by device and inode where the volume keeps them, else by size and modification
    // time.
    bool sameFile(const FileStamp& one, const FileStamp& other) const {
        if (stableNumbers)
            return one.device == other.device && one.inode == other.inode;
        return one.size == other.size && one.modified == other.modified;
    }
};

} // namespace base
