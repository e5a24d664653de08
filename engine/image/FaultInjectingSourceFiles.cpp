/*
 * Wraps a SourceFiles so that chosen paths fail to open, fail reads from a byte offset on, or are
 * changed on disk by the first read that reaches an offset. open finds the first fault whose path
 * matches exactly and wraps the real file in a failing or a changing reader. parse turns the
 * environment text into that fault list. Each fault owns a once_flag in changes_, at the fault's
 * index in faults_. The flag is shared by every open of that path, so a change fault modifies its
 * file once across all opens and threads.
 */
#include "engine/image/FaultInjectingSourceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace dw {

namespace {

// Reads of the real file that end with an error once they reach `failAt`.
class FailingSourceFile : public SourceFile {
public:
    FailingSourceFile(std::unique_ptr<SourceFile> real, std::uint64_t failAt)
        : real_(std::move(real)), failAt_(failAt) {}

    ReadResult read(std::uint8_t* out, std::size_t length, std::uint64_t offset) override {
        // A read starting at or beyond failAt fails without reading anything.
        if (offset >= failAt_)
            return {0, FaultInjectingSourceFiles::kReadError};
        // The read is cut at failAt and flagged as failing if it needed more. With failAt 1000,
        // offset 900 and length 200, only 100 bytes are read, and the result carries those 100
        // bytes plus kReadError.
        const auto allowed =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, failAt_ - offset));
        ReadResult result = real_->read(out, allowed, offset);
        if (result.bytes == allowed && allowed < length)
            result.error = FaultInjectingSourceFiles::kReadError;
        return result;
    }

private:
    std::unique_ptr<SourceFile> real_;
    std::uint64_t failAt_;
};

// Reads of the real file; the first read of the source whose bytes reach `changeAt` changes the
// file on disk before it reads.
class ChangingSourceFile : public SourceFile {
public:
    ChangingSourceFile(std::unique_ptr<SourceFile> real, std::string path, std::uint64_t changeAt,
                       std::once_flag& change)
        : real_(std::move(real)), path_(std::move(path)), changeAt_(changeAt), change_(change) {}

    ReadResult read(std::uint8_t* out, std::size_t length, std::uint64_t offset) override {
        // This tests whether the read covers byte changeAt, without computing offset + length,
        // which could overflow. With changeAt 4096, offset 4000 and length 100, 100 > 96, so the
        // change runs.
        if (length > 0 && (offset >= changeAt_ || length > changeAt_ - offset)) {
            int error = 0;
            // Concurrent readers block until the change is done. Only the thread that ran it sees
            // a nonzero error; the others go on to read the changed file.
            std::call_once(change_, [&] { error = FaultInjectingSourceFiles::changeFile(path_); });
            if (error != 0)
                return {0, error};
        }
        return real_->read(out, length, offset);
    }

private:
    std::unique_ptr<SourceFile> real_;
    std::string path_;
    std::uint64_t changeAt_;
    std::once_flag& change_;
};

// Replaces the byte at `at` by its bitwise inverse; 0, or the errno of the failed step.
int invertByte(int fd, off_t at) {
    std::uint8_t byte = 0;
    ssize_t n = 0;
    do {
        // Interrupted calls are retried.
        n = ::pread(fd, &byte, 1, at);
    } while (n < 0 && errno == EINTR);
    if (n != 1)
        return n < 0 ? errno : EIO;
    byte = static_cast<std::uint8_t>(~byte);
    do {
        n = ::pwrite(fd, &byte, 1, at);
    } while (n < 0 && errno == EINTR);
    if (n != 1)
        return n < 0 ? errno : EIO;
    return 0;
}

std::string_view nextWord(std::string_view& line) {
    const std::size_t end = line.find(' ');
    const std::string_view word = line.substr(0, end);
    // With no blank left, the whole rest is the word and the line becomes empty. This is why a
    // path may contain blanks when it is read last.
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    return word;
}

} // namespace

FaultInjectingSourceFiles::FaultInjectingSourceFiles(std::unique_ptr<SourceFiles> real,
                                                     std::vector<SourceFault> faults)
    : real_(std::move(real)), faults_(std::move(faults)),
      changes_(std::make_unique<std::once_flag[]>(faults_.size())) {}

std::optional<std::vector<SourceFault>> FaultInjectingSourceFiles::parse(std::string_view text) {
    std::vector<SourceFault> faults;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank lines, including the one after a trailing newline, are skipped.
        if (line.empty())
            continue;
        const std::string_view kind = nextWord(line);
        SourceFault fault;
        if (kind == "read" || kind == "change") {
            const std::string_view offset = nextWord(line);
            std::uint64_t value = 0;
            const auto [rest, error] =
                std::from_chars(offset.data(), offset.data() + offset.size(), value);
            // Rejects an empty offset, non-digits, trailing characters such as "12x", and values
            // that overflow 64 bits.
            if (error != std::errc() || rest != offset.data() + offset.size() || offset.empty())
                return std::nullopt;
            fault.from = value;
            fault.changesFile = kind == "change";
        } else if (kind != "open") {
            return std::nullopt;
        }
        // Every kind needs a path after it; "open" alone is malformed.
        if (line.empty())
            return std::nullopt;
        fault.path = std::string(line);
        faults.push_back(std::move(fault));
    }
    return faults;
}

std::unique_ptr<SourceFiles>
FaultInjectingSourceFiles::fromEnvironment(std::unique_ptr<SourceFiles> real) {
    const char* text = std::getenv(kSourceFaultsVariable);
    // An unset or empty variable, or a malformed list, leaves the real source files in use
    // unwrapped.
    if (text == nullptr || *text == '\0')
        return real;
    auto faults = parse(text);
    if (!faults)
        return real;
    return std::make_unique<FaultInjectingSourceFiles>(std::move(real), std::move(*faults));
}

std::unique_ptr<SourceFile> FaultInjectingSourceFiles::open(const std::string& path,
                                                            int& systemError) {
    // The first fault for a path wins; later faults with the same path are never used.
    const auto fault = std::find_if(faults_.begin(), faults_.end(),
                                    [&](const SourceFault& f) { return f.path == path; });
    // An open fault fails before the real open is tried.
    if (fault != faults_.end() && !fault->from) {
        systemError = kOpenError;
        return nullptr;
    }
    std::unique_ptr<SourceFile> file = real_->open(path, systemError);
    // A real open failure passes through with its own systemError.
    if (!file || fault == faults_.end())
        return file;
    if (fault->changesFile)
        return std::make_unique<ChangingSourceFile>(
            std::move(file), path, *fault->from,
            changes_[static_cast<std::size_t>(fault - faults_.begin())]);
    return std::make_unique<FailingSourceFile>(std::move(file), *fault->from);
}

int FaultInjectingSourceFiles::changeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    struct stat info {};
    int error = ::fstat(fd, &info) == 0 ? 0 : errno;
    // An empty file is left as it is; a one-byte file has only byte 0 inverted, so that byte is
    // not flipped back.
    if (error == 0 && info.st_size > 0)
        error = invertByte(fd, 0);
    if (error == 0 && info.st_size > 1)
        error = invertByte(fd, info.st_size - 1);
    ::close(fd);
    return error;
}

} // namespace dw
