#pragma once
// How the image producer reads source files. The engine reads the file system; tests put
// failing readers in its place.

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Open, and read on the files each open gave, may be called from several threads at once.
class SourceFiles {
public:
    virtual ~SourceFiles() = default;

    // Opens `path` for reading; null with `systemError` (an errno value) set when it cannot.
    virtual std::unique_ptr<SourceFile> open(const std::string& path, int& systemError) = 0;
};

} // namespace dw
