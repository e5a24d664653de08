#pragma once
// The backup index inside its zip archive: only the entry named exactly like the archive file
// itself is read, with the archive password (AES or the traditional encryption), and its bytes
// are handed on as they are inflated. Entry names never become paths: nothing is written.

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace restore {

class SourceFile;

// Takes the next inflated bytes; false stops the reading.
using ArchiveBytesSink = std::function<bool(std::span<const char> bytes)>;

// Takes the inflated size the archive gives for the entry, before its bytes (a claim of the
// archive: the entry may hold fewer or more).
using ArchiveSizeSink = std::function<void(std::int64_t bytes)>;

// Reads the entry whose name is exactly `entryName` of the archive `archive` and hands its
// bytes to `sink`. False when the archive cannot be read, holds no such entry or more than one
// (another letter case is another name), the password is wrong, the data is damaged or the
// sink stopped.
bool readIndexEntry(const SourceFile& archive, const QString& entryName, const QString& password,
                    const ArchiveBytesSink& sink, const ArchiveSizeSink& entrySize = {});

} // namespace restore
