#pragma once
// The backup index inside its zip archive: only the entry named like the archive file itself
// is read, with the archive password (AES or the traditional encryption), and its bytes are
// handed on as they are inflated. Entry names never become paths: nothing is written.

#include <QString>

#include <functional>
#include <span>

namespace restore {

class SourceFile;

// Takes the next inflated bytes; false stops the reading.
using ArchiveBytesSink = std::function<bool(std::span<const char> bytes)>;

// Reads the entry whose name is `entryName` (letter case aside) of the archive `archive` and
// hands its bytes to `sink`. False when the archive cannot be read, holds no such entry, the
// password is wrong, the data is damaged or the sink stopped.
bool ReadIndexEntry(const SourceFile& archive, const QString& entryName, const QString& password,
                    const ArchiveBytesSink& sink);

} // namespace restore
