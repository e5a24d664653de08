#pragma once
// The lines of the backup index text: ten TAB-separated fields, each line ended by CR LF.

#include "job/plan/PlanRow.h"

#include <cstdint>
#include <string>

namespace job {

// Line 1 of the final index.
struct IndexHeaderRow {
    std::string jobName; // trimmed of leading and trailing blanks when written
    std::int32_t totalFileCount = 0;
    std::int64_t totalBytes = 0;
    std::uint64_t backupTime = 0; // yyyymmddhhmmss
    std::int32_t splitSources = 0;
    std::int32_t pieces = 0;
    std::int32_t entries = 0;
    std::int32_t discCount = 0;
};

namespace indextext {

inline constexpr std::string_view kFormatTag = "VORKAN2.0";
inline constexpr std::string_view kLineEnd = "\r\n";

// Rows of types 0 to 4 are written; repeated folders never are.
inline bool isIndexed(const PlanRow& row) {
    return row.type != PlanRowType::RepeatedFolder;
}

// Flag, Name, Origin Name, Size, Type, Modified Date, Split #, StartPos, EndPos, Disc#.
void appendRowLine(std::string& out, const PlanRow& row);
void appendHeaderLine(std::string& out, const IndexHeaderRow& header);

} // namespace indextext
} // namespace job
