#pragma once
// What a burn does with a source file it cannot read: with skipping on, it names the file and
// asks the caller's file-error callback (which may answer "do not skip"), writes the file-error
// log line and goes on with zeros; otherwise the burn fails.

#include "engine/image/SourceErrorHandler.h"
#include "engine/include/discwright.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace dw {

class FileErrorHandler : public SourceErrorHandler {
public:
    // do_SetSkipFileOnError / do_GetSkipFileOnError (default on).
    void setSkipFileOnError(bool on) { skipFileOnError_ = on; }
    bool skipFileOnError() const { return skipFileOnError_; }

    // do_SetFileError_Skip / do_GetFileError_Skip: the callback's answer, set to 1 before each
    // callback.
    void setAnswer(bool skip) { answer_ = skip; }
    bool answer() const { return answer_; }

    // do_GetFileError_Path: the source that could not be read, valid during the callback.
    const char* path() const { return path_.c_str(); }

    // The callback, its user value and the log of the burn being started ("" for no log).
    void beginBurn(FileErrorCallback callback, std::int32_t userValue, std::string logPath);

    bool skipUnreadable(const std::string& path, int systemError) override;

private:
    std::atomic<bool> skipFileOnError_{true};
    std::atomic<bool> answer_{false};
    std::string path_;
    FileErrorCallback callback_ = nullptr;
    std::int32_t userValue_ = 0;
    std::string logPath_;
};

} // namespace dw
