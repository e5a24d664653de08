#pragma once
// A file or folder that may stand on this machine or on the disc in a drive: a backup job's
// item, the backup index file. Its text is read once, where it enters; from then on the place
// is looked at and opened as what it is, a disc's through the disc access.

#include "core/discs/DiscAccess.h"
#include "core/discs/DiscPlace.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace core {

// A native path ("/..."), or a place on the disc in a drive.
using SourcePlace = std::variant<QString, DiscPlace>;

// What stands at a place.
struct SourceEntry {
    bool isFolder = false;
    std::int64_t size = 0; // bytes; 0 for a folder
};

// A full path of this machine: it begins with "/".
bool isNativePath(const QString& text);

// The place `text` names: a place on a disc for "X:", "X:\..." and "X:/...", a native path for a
// full path of this machine. Any other text names no place (a relative path, "X:name",
// "\\server\share", nothing): it is never read against the working folder, where it would
// name whatever happens to stand there.
std::optional<SourcePlace> sourcePlaceOf(const QString& text);

// The place as a user reads it: the native path, or the disc place's "X:\...".
QString textOf(const SourcePlace& place);

// The file or folder at the place (a native link followed), a disc's read through `discs`;
// nothing when nothing is there, or when the native path is not a full one.
std::optional<SourceEntry> entryAt(const SourcePlace& place, DiscAccess& discs);

} // namespace core
