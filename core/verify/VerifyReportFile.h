#pragma once
// The file of one disc's verify report in the LOG folder: one line per row, the three
// cells separated by TAB, UTF-8. Only the program writes and reads these files, so a
// TAB, CR, LF or "\" inside a cell (Linux names may hold them) is escaped as "\t",
// "\r", "\n" or "\\" and restored on reading.

#include "core/verify/VerifyReportGrid.h"

#include <optional>
#include <vector>

namespace core {

class VerifyReportFile {
public:
    static QString escapeCell(const QString& cell);
    static QString unescapeCell(QStringView cell);

    // Replaces the file with the rows (hidden ones too) atomically; false on failure.
    static bool write(const QString& path, const VerifyReportGrid& grid);

    // The rows of the file, all shown; nothing when the file does not exist or cannot
    // be read.
    static std::optional<std::vector<VerifyReportRow>> read(const QString& path);
};

} // namespace core
