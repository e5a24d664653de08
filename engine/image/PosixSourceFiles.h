#pragma once
// Source files read from the file system.

#include "engine/image/SourceFiles.h"

namespace dw {

// The file system's own files. Only regular files open: a FIFO or a device put in the place of
// a source would block or never end.
class PosixSourceFiles : public SourceFiles {
public:
    std::unique_ptr<SourceFile> open(const std::string& path, int& systemError) override;
};

} // namespace dw
