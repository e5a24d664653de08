#pragma once
// InsertFile, InsertFileWithName and InsertFolder: source files and folders of the computer
// added to the layout tree.

#include "engine/layout/LayoutTree.h"
#include "engine/layout/SourceSearch.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dw {

// A source path as an export received it.
struct SourcePath {
    std::string bytes; // what open() and the folder search take
    bool wide = false; // came through a W export
};

// The range arguments of InsertFileWithName.
struct PartialRange {
    bool partial = false;
    std::int32_t startBlock = 0; // 2048-byte blocks
    std::int32_t sizeBytes = 0;
    std::int32_t sizeGiB = 0;
};

class SourceInserter {
public:
    explicit SourceInserter(LayoutTree& tree) : tree_(tree) {}

    // Adds a regular file (or a link to one) under its own name; null when it is not there or
    // the entry is refused.
    LayoutFile* insertFile(std::u16string_view layoutDir, const SourcePath& source);

    // As insertFile, under the given names; a partial range must lie inside the source.
    LayoutFile* insertFileWithName(std::u16string_view layoutDir, const SourcePath& source,
                                   std::u16string_view longName, std::u16string_view shortName,
                                   const PartialRange& range);

    // Adds the files of a folder that match `fileMask`, and with `recursive` its subfolders
    // first (empty ones kept). Returns the target directory, or null when the folder or the
    // layout directory is missing, or when anything below could not be read or was refused, or
    // when two of its files meet in one layout name (what could be added stays).
    LayoutDir* insertFolder(std::u16string_view layoutDir, const SourcePath& sourceDir,
                            std::u16string_view fileMask, bool recursive, bool keepSourcePath);

private:
    LayoutDir* keptSourcePathTarget(LayoutDir& layoutDir, const std::string& sourceDir);
    bool insertFolderContents(LayoutDir& target, const SourceItem& top,
                              const std::string& sourceDir, const std::string& fileMask,
                              bool recursive, bool wide);

    LayoutTree& tree_;
};

} // namespace dw
