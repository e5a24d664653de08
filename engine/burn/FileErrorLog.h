#pragma once
// The file-error log a caller names when a burn starts: one line per skipped source.

#include <string>

namespace dw {

// Appends "<systemError>\t<sourcePath>\n" to `logPath`, opening and closing it around the line
// so that the log is complete whenever the burn ends. Nothing happens when it cannot be opened.
void appendFileErrorLine(const std::string& logPath, int systemError,
                         const std::string& sourcePath);

} // namespace dw
