#pragma once
// The archive attribute of source files, which selects the files of a differential backup.

#include <string>

namespace job {

class ArchiveAttributes {
public:
    virtual ~ArchiveAttributes() = default;
    // True when the file changed since its last backup (or has no record of one).
    virtual bool hasArchiveAttribute(const std::string& path) = 0;
};

} // namespace job
