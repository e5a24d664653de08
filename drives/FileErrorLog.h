#pragma once
// The engine's file-error log of a burn: one line per source file it could not read while
// skipping such files, "error number TAB path". The program reads which sources were left
// as zeros on the disc, so that their rows fail the verification.

#include <QString>

#include <optional>
#include <set>
#include <string>

namespace drives {

// The log's length in bytes, 0 when there is none: where the lines of the next burn begin
// (a log kept in the data folder may hold lines of earlier burns).
qint64 fileErrorLogLength(const QString& path);

// The source paths of the lines from byte `from` on, exactly as the engine was given them;
// nothing when the log cannot be read.
std::optional<std::set<std::string>> readFileErrorLog(const QString& path, qint64 from);

} // namespace drives
