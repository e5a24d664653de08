#pragma once
// Why reading a disc failed. The reader never throws for what it finds on a disc: every
// damaged structure, failed read or missing entry comes back as one of these.

#include <string>

namespace discfs {

enum class DiscErrorKind {
    NoDisc,        // no drive under the letter, an empty drive or an open tray
    NotReadable,   // a blank disc, or no ISO 9660 volume on it
    ReadFailed,    // the device or image could not be read
    Damaged,       // a structure on the disc breaks the format or the reader's limits
    MediumChanged, // the disc was changed or written to since it was opened
    NotFound,      // no entry under the path
    NotAFile,      // a folder where a file was asked for
    NotAFolder,    // a file where a folder was asked for
    Unsupported,   // valid, but not something this reader handles (interleaved files)
};

struct DiscError {
    DiscErrorKind kind = DiscErrorKind::ReadFailed;
    std::string detail; // what and where, for logs and messages

    // The kind's text followed by the detail.
    std::string text() const;
};

} // namespace discfs
