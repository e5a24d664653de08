#pragma once
// The visible columns of the contents grid, left to right. The icon and the Name on
// Disc share the first column, as they share one header.

namespace job {

enum class ContentsColumn {
    Name = 0,
    Size,
    Type,
    Modified,
    IncludeSubfolders,
    SourcePath,
};

inline constexpr int kContentsColumnCount = 6;

} // namespace job
