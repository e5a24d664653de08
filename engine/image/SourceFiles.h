#pragma once
// How the image producer reads source files. The engine reads the file system; tests put
// failing readers in its place.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace dw {

class SourceFile {
public:
    struct ReadResult {
        std::size_t bytes = 0; // fewer than asked: the end of the file, or an error
        int error = 0;         // errno of a failed read; 0 at the end of the file
    };

    virtual ~SourceFile() = default;

    // Reads up to `length` bytes from byte `offset`.
    virtual ReadResult read(std::uint8_t* out, std::size_t length, std::uint64_t offset) = 0;
};

// One source read whole: what is asked, and what opening and reading it gave.
struct WholeRead {
    const std::string* path = nullptr;
    std::uint64_t offset = 0;
    std::size_t size = 0;
    std::uint8_t* out = nullptr; // room for size + 1 bytes

    bool opened = true;
    int openError = 0;     // what the failed open reported
    std::size_t bytes = 0; // at most size; fewer: see readError
    int readError = 0;     // errno of a failed read; 0 when the file ended early
};

// Reads many sources whole at a time; each thread uses one of its own.
class SourceBatchReader {
public:
    virtual ~SourceBatchReader() = default;

    // Gives each read the outcome that open() and a read() of its size from its offset on the
    // file it opened would give.
    virtual void readWhole(std::span<WholeRead> reads) = 0;
};

// Open, and read on the files each open gave, may be called from several threads at once.
class SourceFiles {
public:
    virtual ~SourceFiles() = default;

    // Opens `path` for reading; null with `systemError` (an errno value) set when it cannot.
    virtual std::unique_ptr<SourceFile> open(const std::string& path, int& systemError) = 0;

    // A reader for one thread. This one opens and reads each source through open() and read().
    virtual std::unique_ptr<SourceBatchReader> batchReader();
};

} // namespace dw
