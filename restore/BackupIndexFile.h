#pragma once
// Loading one backup index file into the index table: the archive unpacked with the archive
// password (or a plain text index read as it is), its lines handed over one by one and the
// format checked (IndexTextParser). Nothing is written to disk.

#include "core/discs/SourcePlace.h"
#include "restore/IndexTextParser.h"
#include "restore/SourceFile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace restore {

struct IndexFileLoad {
    bool exists = false;      // the path names a file; a missing one is read silently
    bool formatError = false; // "Backup index file format error."
    // From the type letter of the file's name, once its text could be read.
    std::optional<bool> differential;
};

// Where a load puts the index text: first the size of the text as the file gives it (room
// to reserve; the text may turn out shorter or longer, never above the parser's limit), then
// each line as read (UTF-8). `pass` (may be empty) is called after each piece of the text
// (64 KiB at most), so that a long load lets the program's events through.
struct IndexTextTarget {
    std::function<void(std::int64_t bytes)> reserve;
    IndexTextParser::ByteLineSink appendLine;
    std::function<void()> pass;
};

// An index file that stands at its place, opened once.
struct IndexFile {
    QString path;                   // the place as text; its file name names the archive's entry
    std::optional<SourceFile> file; // nothing when it cannot be opened (a folder, say)
};

// The index file at `place` (a disc's read through `discs`); nothing when nothing stands there.
std::optional<IndexFile> openIndexFile(const core::SourcePlace& place, core::DiscAccess& discs);

// Reads the index file and hands its lines to `target`. On a format error some lines may have
// gone to it already.
IndexFileLoad loadBackupIndexFile(const IndexFile& index, const QString& password,
                                  const IndexTextTarget& target);

// The same of the index file at `place`, opened here; its lines go to `appendLine`, or to
// `target`.
IndexFileLoad loadBackupIndexFile(const core::SourcePlace& place, core::DiscAccess& discs,
                                  const QString& password,
                                  const IndexTextParser::LineSink& appendLine);
IndexFileLoad loadBackupIndexFile(const core::SourcePlace& place, core::DiscAccess& discs,
                                  const QString& password, const IndexTextTarget& target);

// True for the name of a differential backup's index: its seventh character from the end,
// the type letter before ")}.bdx", is "D".
bool isDifferentialIndexName(const QString& path);

} // namespace restore
