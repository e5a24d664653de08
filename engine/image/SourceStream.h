#pragma once
// One source's data on its planned sectors: `size` bytes from a byte offset of the file, then
// zeros to the end of its last sector. A source that cannot be opened, fails to read or ends
// early goes to the error handler: skipped (zeros from there on) or failed.

#include "engine/image/SourceErrorHandler.h"
#include "engine/image/SourceFiles.h"
#include "engine/image/SourceReadAhead.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dw {

class SourceStream {
public:
    SourceStream(SourceFiles& files, SourceErrorHandler& errors) : files_(files), errors_(errors) {}

    // Starts a source; an empty path gives zeros without asking anybody. With `readAhead`, the
    // source was already read whole from `offset`: its outcome stands for the open and the reads.
    void begin(const std::string& path, std::uint64_t offset, std::uint64_t size,
               const SourceReadAhead::Outcome* readAhead = nullptr);

    // Bytes still to come, up to the end of the last sector.
    std::uint64_t remaining() const { return total_ - done_; }
    bool skipped() const { return skipped_; }
    const std::string& path() const { return path_; }

    // Writes the next `length` bytes (at most remaining()); false when the source failed and
    // was not skipped.
    bool write(std::uint8_t* out, std::size_t length);

private:
    // Asks the error handler; false: the image fails.
    bool skipAfter(int systemError);
    // Opens the source, or takes the outcome of the open that read it ahead; false when it
    // could not be opened (the caller then asks the error handler).
    bool openSource(int& systemError);
    // Reads `length` bytes at `done_` from the file, or copies them from what was read ahead.
    SourceFile::ReadResult readNext(std::uint8_t* out, std::size_t length);

    SourceFiles& files_;
    SourceErrorHandler& errors_;
    std::string path_;
    std::unique_ptr<SourceFile> file_;
    const SourceReadAhead::Outcome* readAhead_ = nullptr;
    bool opened_ = false;
    bool skipped_ = false;
    std::uint64_t offset_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
};

} // namespace dw
