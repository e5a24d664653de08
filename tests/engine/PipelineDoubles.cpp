/*
 * Implements the pipeline doubles. Gate holds a passing thread on a condition variable until the
 * test opens it, and lets the test wait for the arrival. NumberedSource stamps each 2048-byte
 * sector with a running number and may stop at a gate during one fill. RecordingTarget keeps the
 * first number of each chunk. ScriptedSourceFiles wraps one path's file to stall or fail it.
 * `onFileError` appends to the record given by `useFileErrors`, which must be called first.
 */
#include "PipelineDoubles.h"

#include <cstring>

namespace testing_support {

// `reached_` is set and announced before the wait, so `waitUntilReached` returns while this thread
// is still held. `open_` is never reset, so after `open` every later pass goes straight through.
void Gate::pass() {
    std::unique_lock lock(mutex_);
    reached_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
}

void Gate::waitUntilReached() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return reached_; });
}

void Gate::open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
}

bool Gate::reached() const {
    std::lock_guard lock(mutex_);
    return reached_;
}

bool NumberedSource::fill(std::span<std::uint8_t> out) {
    // Passes the gate when `stallAt` falls within this fill's sectors. For example, 10 sectors
    // produced, a 4-sector span and `stallAt` 12 gives 10 <= 12 < 14.
    if (gate && produced_ <= stallAt && stallAt < produced_ + out.size() / 2048) {
        gate->pass();
        leftGate = true;
    }
    for (std::size_t at = 0; at < out.size(); at += 2048) {
        std::memset(out.data() + at, 0, 2048);
        const auto number = static_cast<std::uint32_t>(produced_++);
        std::memcpy(out.data() + at, &number, sizeof number);
    }
    return true;
}

bool RecordingTarget::begin() {
    if (beginGate)
        beginGate->pass();
    return true;
}

bool RecordingTarget::write(dw::Chunk& chunk) {
    if (failWrites)
        return false;
    std::uint32_t number = 0;
    std::memcpy(&number, chunk.data.get(), sizeof number);
    firstSectors.push_back(number);
    return true;
}

bool RecordingTarget::close() {
    if (closeGate)
        closeGate->pass();
    return true;
}

namespace {

class ScriptedFile : public dw::SourceFile {
public:
    ScriptedFile(std::unique_ptr<dw::SourceFile> real, const ScriptedSourceFiles& script)
        : real_(std::move(real)), script_(script) {}

    ReadResult read(std::uint8_t* out, std::size_t length, std::uint64_t offset) override {
        if (script_.gate && offset + length > script_.stallAt)
            script_.gate->pass();
        if (offset + length <= script_.failAt)
            return real_->read(out, length, offset);
        // A read ending at or before `failAt` passes through. Otherwise only the bytes before
        // `failAt` are read and the error is set. For example, `failAt` 5000 with offset 4096
        // gives 904 good bytes.
        const std::size_t good = offset < script_.failAt ? script_.failAt - offset : 0;
        ReadResult result = real_->read(out, good, offset);
        result.error = script_.error;
        return result;
    }

private:
    std::unique_ptr<dw::SourceFile> real_;
    const ScriptedSourceFiles& script_;
};

FileErrorRecord* fileErrors = nullptr;

} // namespace

std::unique_ptr<dw::SourceFile> ScriptedSourceFiles::open(const std::string& source,
                                                          int& systemError) {
    std::unique_ptr<dw::SourceFile> file = real_.open(source, systemError);
    if (file && source == path)
        return std::make_unique<ScriptedFile>(std::move(file), *this);
    return file;
}

void useFileErrors(FileErrorRecord* record) {
    fileErrors = record;
}

void onFileError(std::int32_t systemError, std::int32_t userValue) {
    // `pathDuring` is sampled inside the callback, so it shows what the engine reports while the
    // error is open.
    const std::string path = fileErrors->pathDuring ? fileErrors->pathDuring() : std::string();
    fileErrors->calls.push_back({systemError, userValue, path});
    if (fileErrors->answer)
        fileErrors->answer();
}

} // namespace testing_support
