/*
 * Decides for each unreadable source whether the burn skips it, asking the caller's callback,
 * which answers through setAnswer during the call.
 */
#include "engine/burn/FileErrorHandler.h"

#include "engine/burn/FileErrorLog.h"

namespace dw {

void FileErrorHandler::beginBurn(FileErrorCallback callback, std::int32_t userValue,
                                 std::string logPath) {
    callback_ = callback;
    userValue_ = userValue;
    logPath_ = std::move(logPath);
}

bool FileErrorHandler::skipUnreadable(const std::string& path, int systemError) {
    if (!skipFileOnError_)
        return false;
    // With skipping on but no callback, the file is skipped with no log line.
    if (callback_ == nullptr)
        return true;
    // Preset to skip, so a callback that never answers leaves the file skipped.
    answer_ = true;
    path_ = path;
    if (!logPath_.empty())
        appendFileErrorLine(logPath_, systemError, path);
    callback_(systemError, userValue_);
    return answer_;
}

} // namespace dw
