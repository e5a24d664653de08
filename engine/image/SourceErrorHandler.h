#pragma once
// What happens when a source file cannot be opened or read while the image is produced.

#include <string>

namespace dw {

class SourceErrorHandler {
public:
    virtual ~SourceErrorHandler() = default;

    // `path` could not be opened or read (`systemError`: an errno value). True: the source is
    // skipped and its sectors are written as zeros; false: the image fails.
    virtual bool skipUnreadable(const std::string& path, int systemError) = 0;
};

} // namespace dw
