#pragma once
// Test doubles for the burn pipeline: a gate a thread stops at until the test opens it, a source
// of numbered sectors, a target that can stop or fail, source files that fail or stall, and the
// recorders of the engine's file-error callback (CompletionRecord.h has the completion's).

#include "CompletionRecord.h"
#include "engine/burn/ImageSource.h"
#include "engine/burn/ImageTarget.h"
#include "engine/image/PosixSourceFiles.h"
#include "engine/include/discwright.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A thread calling pass() stops there until the test opens the gate.
class Gate {
public:
    void pass();
    void waitUntilReached();
    void open();
    bool reached() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

// Sectors whose first bytes hold their number; reads files or not, as told.
class NumberedSource : public dw::ImageSource {
public:
    NumberedSource(std::uint64_t sectors, bool readsFiles)
        : sectors_(sectors), files_(readsFiles) {}

    std::uint64_t sectors() const override { return sectors_; }
    std::uint64_t produced() const override { return produced_; }
    bool fill(std::span<std::uint8_t> out) override;
    bool readsFiles() const override { return files_; }
    bool complete() const override { return completes && produced_ == sectors_; }
    std::string failedPath() const override { return {}; }

    bool completes = true;
    // The fill that reaches sector `stallAt` stops at `gate`; `leftGate` tells it went on.
    Gate* gate = nullptr;
    std::uint64_t stallAt = UINT64_MAX;
    std::atomic<bool> leftGate{false};

private:
    std::uint64_t sectors_;
    bool files_;
    std::uint64_t produced_ = 0;
};

// Records what it is given; can stop at begin or close, and fail its writes.
class RecordingTarget : public dw::ImageTarget {
public:
    bool begin() override;
    bool write(dw::Chunk& chunk) override;
    bool close() override;
    dw::PendingEngineError failure() const override {
        return {dw::EngineError::CannotCreateFile, "target"};
    }

    Gate* beginGate = nullptr;
    Gate* closeGate = nullptr;
    bool failWrites = false;
    std::vector<std::uint32_t> firstSectors; // the number in each chunk's first sector
};

// Real source files, except one path: its reads fail with `error` from byte `failAt` on, or
// stop at `gate` when they reach byte `stallAt`.
class ScriptedSourceFiles : public dw::SourceFiles {
public:
    std::unique_ptr<dw::SourceFile> open(const std::string& path, int& systemError) override;

    std::string path;
    std::uint64_t failAt = UINT64_MAX;
    int error = 0;
    std::uint64_t stallAt = UINT64_MAX;
    Gate* gate = nullptr;

private:
    dw::PosixSourceFiles real_;
};

// The file-error callback's calls.
struct FileErrorRecord {
    struct Call {
        int systemError;
        int userValue;
        std::string path;
    };
    std::vector<Call> calls;
    std::function<std::string()> pathDuring; // what do_GetFileError_Path says during the call
    std::function<void()> answer;            // e.g. do_SetFileError_Skip(0)
};
void useFileErrors(FileErrorRecord* record);
void onFileError(std::int32_t systemError, std::int32_t userValue);

} // namespace testing_support
