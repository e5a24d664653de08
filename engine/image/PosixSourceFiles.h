#pragma once
// Source files read from the file system.

#include "engine/image/SourceFiles.h"

namespace dw {

// The file system's own files. Only regular files open: a FIFO or a device put in the place of
// a source would block or never end.
class PosixSourceFiles : public SourceFiles {
public:
    std::unique_ptr<SourceFile> open(const std::string& path, int& systemError) override;

    // Through the kernel's submission ring where it has one, else one source after another.
    std::unique_ptr<SourceBatchReader> batchReader() override;
};

// Reads one source whole as open() and a read of its size would, with fewer system calls: one
// read of a byte more than its size tells that the source is still a file of that size, and
// only a read that gives anything else asks what kind of file it is.
void readWholeSource(WholeRead& read);

} // namespace dw
