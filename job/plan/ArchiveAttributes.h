#pragma once
// The archive attribute of source files, which selects the files of a differential backup.

#include "base/FileStamp.h"

#include <string>

namespace job {

class ArchiveAttributes {
public:
    virtual ~ArchiveAttributes() = default;
    // True when the file changed since its last backup (or has no record of one). `stamp` is
    // what the listing's stat of the file found.
    virtual bool hasArchiveAttribute(const std::string& path, const base::FileStamp& stamp) = 0;
};

} // namespace job
